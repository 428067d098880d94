#pragma once
// Video capture devices through V4L2. libv4l2 converts whatever the device delivers (YUYV, MJPEG,
// ...) to RGB24 and offers read() even on devices that only stream, so a frame is one read.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace platform {

struct V4l2Device {
  std::filesystem::path path;  // /dev/videoN
  std::string card;            // the driver's name for the device
};

// The video capture nodes under `dev_dir` (video0, video1, ...), in number order; metadata and
// output nodes are left out.
std::vector<V4l2Device> list_v4l2_devices(const std::filesystem::path& dev_dir = "/dev");

// One open device delivering frames. Nothing blocks: read_frame() takes a frame when the device
// has one; wait() waits a while for one.
class V4l2Stream {
 public:
  static constexpr int kWantedWidth = 640, kWantedHeight = 480;

  // Opens the device and agrees on an RGB24 format; nullptr (logged) when it cannot.
  static std::unique_ptr<V4l2Stream> open(const std::filesystem::path& device);
  ~V4l2Stream();
  V4l2Stream(const V4l2Stream&) = delete;
  V4l2Stream& operator=(const V4l2Stream&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  enum class Read { Frame, NotYet, Gone };
  // Reads a frame if one is ready into `pixels` (width * height, bottom row first). Gone: the
  // device failed or went away, and gives nothing more.
  Read read_frame(std::vector<Rgba32>& pixels);
  // Waits up to `timeout_ms` for the device to have something to read.
  void wait(int timeout_ms) const;

 private:
  V4l2Stream(int fd, int width, int height, std::uint32_t bytes_per_line, std::uint32_t image_size);
  int fd_;
  int width_, height_;
  std::uint32_t bytes_per_line_;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace platform
