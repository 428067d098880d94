/*
 * Turns and flips images by building new ones, leaving the source untouched. RotateImage copies
 * the pixels out, has rotateSquare rearrange them and wraps the result in an image;
 * turned_and_mirrored chains that with FlipTexture. In each new image, apply follows the last
 * pixel write.
 */
#include "framework/camera/image_rotator.h"

#include <cmath>

namespace tolvek {

using platform::Image;
using platform::Rgba32;

namespace {
// rotateSquare indexes this array as x + y * width.
std::vector<Rgba32> all_pixels(const Image& image) {
  return image.get_pixels32({0, 0, image.width(), image.height()});
}
std::shared_ptr<Image> image_of(int w, int h, const std::vector<Rgba32>& pixels) {
  auto out = std::make_shared<Image>(w, h);
  out->set_pixels32({0, 0, w, h}, pixels);
  out->apply();
  return out;
}
}  // namespace

// The factor is pi / 180, turning degrees into radians.
std::shared_ptr<Image> ImageRotator::RotateImage(const Image& originTexture, int angle) {
  const double phi = angle * 0.017453292519943295;
  return image_of(originTexture.width(), originTexture.height(),
                  rotateSquare(all_pixels(originTexture), phi, originTexture));
}

// Every step is its own double operation in this order, so the few results that land a hair below
// an integer (cos of 90 degrees is not exactly 0) truncate the same way everywhere; volatile keeps
// the compiler from fusing a multiply into an add.
std::vector<Rgba32> ImageRotator::rotateSquare(const std::vector<Rgba32>& arr, double phi,
                                               const Image& originTexture) {
  // Works backwards: for each output pixel it finds the source pixel to copy, so no holes appear
  // inside the picture. With a 4x4 image at 90 degrees, output row 1, column 2 has dy -1 and dx 0,
  // and reads source row 2, column 1.
  const double sn = std::sin(phi), cs = std::cos(phi);
  const int w = originTexture.width(), h = originTexture.height();
  const int xc = w / 2, yc = h / 2;
  std::vector<Rgba32> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Rgba32{0, 0, 0, 0});
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const double dy = r - yc, dx = c - xc;
      volatile double a = sn * dy, b = cs * dx, p = cs * dy, q = sn * dx;
      volatile double xs = a + b, ys = p - q;
      const int x = static_cast<int>(xs + xc), y = static_cast<int>(ys + yc);
      // A 640x480 frame turned by 90 degrees leaves about 160 columns at the sides transparent,
      // since their sources lie above or below the frame.
      if (x >= 0 && x < w && y >= 0 && y < h) {
        out[static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * w] =
            arr[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w];
      }
    }
  }
  return out;
}

std::shared_ptr<Image> FlipTexture(const Image& image) {
  const int w = image.width(), h = image.height();
  auto out = std::make_shared<Image>(w, h);
  for (int r = 0; r < h; ++r) out->set_pixels32({0, r, w, 1}, image.get_pixels32({0, h - 1 - r, w, 1}));
  out->apply();
  return out;
}

// The order matters: flipping before the quarter turn would give a picture half a turn away from
// this one. With both flags off the result is still a fresh copy, not the frame.
std::shared_ptr<Image> turned_and_mirrored(const Image& frame, bool rotation, bool mirror) {
  std::shared_ptr<Image> photo = rotation ? ImageRotator::RotateImage(frame, 90)
                                          : image_of(frame.width(), frame.height(), all_pixels(frame));
  return mirror ? FlipTexture(*photo) : photo;
}

}  // namespace tolvek
