#pragma once
// An SVG from outside is read as text before librsvg sees it, and refused when it could reach
// beyond itself or make the rasteriser work without bound: entity declarations, scripts and
// event handlers, foreign objects, XInclude, style sheets that import, any reference that is not
// to the document itself (an embedded PNG or JPEG excepted), a viewBox or size that is not a sane
// positive box, and a stroke wider than the drawing. Nothing in it is ever fetched or run.
#include <cstdint>
#include <span>
#include <string>

namespace colouring::import {

// Empty when the SVG may be drawn; otherwise what is wrong with it, for the log.
std::string svg_refusal(std::span<const std::uint8_t> svg);

}  // namespace colouring::import
