/*
 * Finds V4L2 capture nodes and reads frames from one of them as RGBA pixels. Listing opens each
 * node just long enough to query its capabilities, while a stream goes through libv4l2 to get
 * RGB24. V4l2Stream::open() settles the size and line length that read_frame() relies on from then
 * on. The descriptor is non-blocking, so a caller alternates read_frame() with wait().
 */
#include "platform/camera/v4l2_camera.h"

#include <errno.h>
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <string.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "platform/base/log.h"

namespace platform {

namespace {

// The N of "videoN", or -1.
int video_number(const std::string& name) {
  constexpr std::string_view kPrefix = "video";
  if (!name.starts_with(kPrefix) || name.size() == kPrefix.size()) return -1;
  int n = -1;
  const char* first = name.data() + kPrefix.size();
  const auto [end, error] = std::from_chars(first, name.data() + name.size(), n);
  // The digits must run to the end of the name: "video10" gives 10, "video1a" gives -1.
  return error == std::errc() && end == name.data() + name.size() ? n : -1;
}

bool is_capture_node(const v4l2_capability& caps) {
  // When V4L2_CAP_DEVICE_CAPS is set, capabilities covers the whole physical device and
  // device_caps just this node; without the distinction a webcam's metadata node would pass as a
  // capture node.
  const std::uint32_t node = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
  return (node & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

}  // namespace

std::vector<V4l2Device> list_v4l2_devices(const std::filesystem::path& dev_dir) {
  std::vector<std::pair<int, std::filesystem::path>> nodes;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dev_dir, ec)) {
    const int n = video_number(entry.path().filename().string());
    if (n >= 0) nodes.emplace_back(n, entry.path());
  }
  // Directory order is unspecified, and sorting by number puts video2 before video10, which
  // sorting by path would not.
  std::sort(nodes.begin(), nodes.end());
  std::vector<V4l2Device> out;
  for (const auto& [n, path] : nodes) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    v4l2_capability caps{};
    if (ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0 && is_capture_node(caps)) {
      out.push_back({path, reinterpret_cast<const char*>(caps.card)});
    }
    ::close(fd);
  }
  return out;
}

std::unique_ptr<V4l2Stream> V4l2Stream::open(const std::filesystem::path& device) {
  const int fd = v4l2_open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    log_line("camera: cannot open " + device.string() + ": " + strerror(errno));
    return nullptr;
  }
  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.width = kWantedWidth;
  format.fmt.pix.height = kWantedHeight;
  format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
  format.fmt.pix.field = V4L2_FIELD_ANY;
  // VIDIOC_S_FMT can succeed and still change the request, so the format is checked again and the
  // returned size is used instead of the wanted one.
  if (v4l2_ioctl(fd, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 ||
      format.fmt.pix.width == 0 || format.fmt.pix.height == 0) {
    log_line("camera: " + device.string() + " gives no RGB frames");
    v4l2_close(fd);
    return nullptr;
  }
  // Lines may be padded. The maxima ensure room for three bytes a pixel on every line: at 640x480,
  // at least 1920 bytes a line and 921600 in all.
  const std::uint32_t line = std::max(format.fmt.pix.bytesperline, format.fmt.pix.width * 3);
  const std::uint32_t size = std::max(format.fmt.pix.sizeimage, line * format.fmt.pix.height);
  return std::unique_ptr<V4l2Stream>(
      new V4l2Stream(fd, int(format.fmt.pix.width), int(format.fmt.pix.height), line, size));
}

V4l2Stream::V4l2Stream(int fd, int width, int height, std::uint32_t bytes_per_line, std::uint32_t image_size)
    : fd_(fd), width_(width), height_(height), bytes_per_line_(bytes_per_line), buffer_(image_size) {}

V4l2Stream::~V4l2Stream() { v4l2_close(fd_); }

V4l2Stream::Read V4l2Stream::read_frame(std::vector<Rgba32>& pixels) {
  const ssize_t got = v4l2_read(fd_, buffer_.data(), buffer_.size());
  // No frame ready, or a signal during the read: both pass, so the stream goes on.
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return Read::NotYet;
  if (got < 0) {
    log_line(std::string("camera: read failed: ") + strerror(errno));
    return Read::Gone;
  }
  // The loop below reads bytes_per_line_ * height_ bytes, so a shorter frame is dropped.
  if (got < ssize_t(std::size_t(bytes_per_line_) * std::size_t(height_))) return Read::NotYet;
  pixels.resize(std::size_t(width_) * std::size_t(height_));
  for (int row = 0; row < height_; ++row) {
    // Frames arrive top row first; images keep the bottom row first.
    const std::uint8_t* src = buffer_.data() + std::size_t(row) * bytes_per_line_;
    // With a height of 480, source row 0 lands in row 479.
    Rgba32* dst = pixels.data() + std::size_t(height_ - 1 - row) * std::size_t(width_);
    for (int x = 0; x < width_; ++x) dst[x] = {src[3 * x], src[3 * x + 1], src[3 * x + 2], 255};
  }
  return Read::Frame;
}

// Returning does not promise a frame, since a timeout or a signal ends the wait too.
void V4l2Stream::wait(int timeout_ms) const {
  pollfd p{fd_, POLLIN, 0};
  ::poll(&p, 1, timeout_ms);
}

}  // namespace platform
