#pragma once
// The pixel loops that draw into a frame in memory (ARGB8888, the software renderer's), with
// SSE2 where the build has it, AVX2 where the processor has it, and the same bytes every way.
#include <cstdint>

#include "platform/base/color.h"

struct SDL_Surface;

namespace platform {

// Row `y` of the frame.
std::uint32_t* frame_row(SDL_Surface* frame, int y);

// `count` pixels of `target` set to `pixel`, through the cache (the drawing that follows reads them
// back).
void fill_row(std::uint32_t* target, int count, std::uint32_t pixel);

// `source` blended over `target`, pixel by pixel, as SDL blends an ARGB8888 texture onto an
// ARGB8888 surface: alpha 0 keeps the target, 255 takes the source, else each channel is
// (s * a >> 8) + (t * (255 - a) >> 8) and the alpha (255 * a >> 8) + (t_a * (255 - a) >> 8).
void blend_pixels(const std::uint32_t* source, std::uint32_t* target, int count);

// A colour of alpha a blended over `target`: each channel (t * (255 - a) + c * a) / 255, rounded down;
// the result is opaque.
void blend_color(std::uint32_t* target, int count, Rgba32 color);

// Whether the loops may use the widest vectors the processor has (they do unless told not to);
// else they use SSE2. For tests, which check that both give the same bytes.
void allow_widest_pixel_vectors(bool allowed);

}  // namespace platform
