#pragma once
// How faithfully the import finds a drawing's regions: one of the game's own SVGs has its line
// layer drawn alone onto white as a PNG, the PNG goes through the import as a player's file does,
// and the regions found are laid over the SVG's own regions.
//
// An authored region is found when one region found covers it with an intersection over union of
// at least 0.9. Some authored regions are several areas apart in the drawing (the sky on both
// sides of a branch, the ground behind a figure) that no reading of the lines can join, so the
// same is also counted for every area of an authored region on its own (each connected part at
// least a tap large). A region found is one the SVG does not have when no authored region holds 90% of
// it; the outside (the region found at the picture's corner, outside the card the art is drawn on)
// is the import's own and is not counted.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace colouring::import {

struct Faithfulness {
  int authored = 0;         // regions of the SVG
  int found = 0;            // regions the import made, the outside included
  int matched = 0;          // authored regions found with IoU >= 0.9
  int parts = 0;            // the authored regions' separate areas
  int matched_parts = 0;    // those found with IoU >= 0.9
  int foreign = 0;          // regions found that the SVG does not have, larger than 1% of the picture
  double largest_foreign = 0;  // the largest of any size, as a share of the picture
};

// Nothing when the SVG cannot be drawn or the import refuses its lines.
std::optional<Faithfulness> measure_faithfulness(std::span<const std::uint8_t> svg, int size);

}  // namespace colouring::import
