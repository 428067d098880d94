#pragma once
// The seed's pictures, drawn from a description in the seed catalogue:
//   {"kind": "stripes", "direction": "horizontal"|"vertical", "colors": [...], "weights": [...]}
//   {"kind": "star_flag", "background": "#RRGGBB", "color": "#RRGGBB"}
//   {"kind": "union_flag"}
//   {"kind": "badge", "shape": "circle"|"rounded", "letter": "AB", "background": "#RRGGBB"}
// The same description always gives the same PNG bytes.
#include <cstdint>
#include <vector>

#include "platform/base/json.h"

namespace devserver {

// The PNG bytes, or nothing (logged) for an unknown kind.
std::vector<std::uint8_t> draw_picture(const platform::Json& description);

}  // namespace devserver
