#pragma once
// The turn and the mirror a photo takes from the camera window: a quarter turn about the centre on
// a canvas of the same size, and a top-to-bottom flip. Both make new images.
#include <memory>
#include <vector>

#include "platform/image/image.h"

namespace tolvek {

class ImageRotator {
 public:
  // A new image of the same size holding `originTexture` turned by `angle` degrees.
  static std::shared_ptr<platform::Image> RotateImage(const platform::Image& originTexture, int angle);
  // Nearest-pixel rotation by `phi` radians; pixels falling outside the canvas stay transparent.
  static std::vector<platform::Rgba32> rotateSquare(const std::vector<platform::Rgba32>& arr, double phi,
                                                    const platform::Image& originTexture);
};

// A new image whose row r is row (height - 1 - r) of `image`.
std::shared_ptr<platform::Image> FlipTexture(const platform::Image& image);

// The photo as stored: turned by 90 degrees first when `rotation`, then flipped when `mirror`.
std::shared_ptr<platform::Image> turned_and_mirrored(const platform::Image& frame, bool rotation, bool mirror);

}  // namespace tolvek
