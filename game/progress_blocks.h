#pragma once
// The brush canvas between two whole PNGs of it: the blocks the player changed, each as it was
// when saved, in the order they were saved. Saves append to it; reading lays every block over the
// last whole canvas in turn.
//
//   "TVKBLK1" 0, then per block: u64 length | a pixel pack (pixel_pack.h) of the one block
#include <cstdint>
#include <span>
#include <vector>

#include "game/pixel_pack.h"
#include "platform/image/image.h"

namespace colouring {

std::vector<std::uint8_t> blocks_file_start();
void append_block(const PlacedImage& block, std::vector<std::uint8_t>& out);
// Lays the file's blocks over `canvas` (square) in order; false, with the canvas as it was, when
// the file is damaged or a block does not fit it.
bool lay_blocks(std::span<const std::uint8_t> file, platform::Image& canvas);

}  // namespace colouring
