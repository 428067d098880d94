/*
 * Simulates cameras whose picture and state are set by hand. Each device is one Source held by
 * shared pointer by the camera and by the feeds opened on it, so a new frame or state reaches
 * running feeds with no notification. A feed reads through to its source while playing and falls
 * back to a picture of its own otherwise. The count of running feeds is shared the same way, which
 * lets a feed outlive the camera and still update it.
 */
#include "platform/headless/headless_camera.h"

#include <algorithm>

#include "platform/base/log.h"

namespace platform {

struct HeadlessCamera::Source {
  CameraDevice device;
  std::shared_ptr<Image> frame;
  FeedState state = FeedState::Showing;
};

namespace {

std::shared_ptr<Image> make_blank_frame() {
  return std::make_shared<Image>(kPlaceholderFrameSize, kPlaceholderFrameSize);
}

// Shows its source's frame while playing, the frame it had when stopped otherwise.
class HeadlessCameraFeed final : public CameraFeed {
 public:
  HeadlessCameraFeed(std::shared_ptr<HeadlessCamera::Source> source,
                     std::shared_ptr<int> playing_feeds)
      : source_(std::move(source)), playing_feeds_(std::move(playing_feeds)) {}
  // A feed destroyed while running has to leave the shared count; for a stopped one this does
  // nothing.
  ~HeadlessCameraFeed() override { stop(); }

  void start() override {
    // A repeated start() must not count the feed twice, since stop() takes off only one.
    if (playing_) return;
    playing_ = true;
    ++*playing_feeds_;
  }
  void stop() override {
    if (!playing_) return;
    // Has to come before playing_ is cleared, because current_frame() would then return the old
    // shown_ instead of the source's frame.
    shown_ = current_frame();
    playing_ = false;
    --*playing_feeds_;
  }
  bool is_playing() const override { return playing_; }
  int width() const override { return current_frame()->width(); }
  int height() const override { return current_frame()->height(); }
  std::shared_ptr<Image> current_frame() const override {
    return playing_ && source_ ? source_->frame : shown_;
  }
  // A feed with no device behind it never has a picture.
  FeedState state() const override {
    if (!source_) return FeedState::NoPicture;
    return playing_ ? source_->state : FeedState::Showing;
  }

 private:
  std::shared_ptr<HeadlessCamera::Source> source_;  // null: no device behind this feed
  std::shared_ptr<int> playing_feeds_;
  std::shared_ptr<Image> shown_ = make_blank_frame();
  bool playing_ = false;
};

// Spreads 0..255 over size steps, both ends included: size 5 gives 0, 63, 127, 191, 255. Size 1
// gives 0, which avoids dividing by zero.
std::uint8_t ramp(int i, int size) { return std::uint8_t(size > 1 ? i * 255 / (size - 1) : 0); }

}  // namespace

std::shared_ptr<Image> make_test_pattern(int width, int height) {
  auto image = std::make_shared<Image>(width, height);
  for (int y = 0; y < image->height(); ++y) {
    for (int x = 0; x < image->width(); ++x) {
      image->set_pixel32(x, y, {ramp(x, width), ramp(y, height), 128, 255});
    }
  }
  image->apply();
  return image;
}

HeadlessCamera::HeadlessCamera() : playing_feeds_(std::make_shared<int>(0)) {}
HeadlessCamera::~HeadlessCamera() = default;

std::vector<CameraDevice> HeadlessCamera::devices() const {
  std::vector<CameraDevice> out;
  for (const auto& source : sources_) out.push_back(source->device);
  return out;
}

// When two devices share a name, the one added first is found.
std::shared_ptr<HeadlessCamera::Source> HeadlessCamera::find(std::string_view device_name) const {
  for (const auto& source : sources_) {
    if (source->device.name == device_name) return source;
  }
  return nullptr;
}

std::unique_ptr<CameraFeed> HeadlessCamera::open_feed(std::string_view device_name) {
  // Recorded before the lookup, so names that match no device are listed too.
  opened_names_.emplace_back(device_name);
  auto source = device_name.empty() && !sources_.empty() ? sources_.front() : find(device_name);
  if (!source) {
    log_line(device_name.empty() ? std::string("camera: no camera device; the feed stays blank")
                                 : "camera: no device named \"" + std::string(device_name) +
                                       "\"; the feed stays blank");
  }
  // The caller gets a feed even when source is null; it can be started and counted, but reports
  // NoPicture and stays blank.
  return std::make_unique<HeadlessCameraFeed>(std::move(source), playing_feeds_);
}

void HeadlessCamera::add_device(CameraDevice device, int frame_width, int frame_height) {
  sources_.push_back(std::make_shared<Source>(
      Source{std::move(device), make_test_pattern(frame_width, frame_height), FeedState::Showing}));
}

void HeadlessCamera::supply_frame(std::string_view device_name, const Image& frame) {
  const auto source = find(device_name);
  if (!source) {
    log_line("camera: no device named \"" + std::string(device_name) + "\" to supply a frame to");
    return;
  }
  Image& current = *source->frame;
  if (current.width() != frame.width() || current.height() != frame.height()) {
    // Running feeds pick up the new image on their next current_frame() call, as they read it
    // through the source.
    source->frame = std::make_shared<Image>(frame);
    return;
  }
  // The sizes are equal here, so the copy fits exactly. mutable_pixels() marks the whole image as
  // written and apply() then publishes it.
  std::copy_n(frame.pixels(), std::size_t(frame.width()) * std::size_t(frame.height()),
              current.mutable_pixels());
  current.apply();
}

void HeadlessCamera::set_state(std::string_view device_name, FeedState state) {
  // Unlike supply_frame(), an unknown name is ignored without a log line.
  if (const auto source = find(device_name)) source->state = state;
}

int HeadlessCamera::playing_feeds() const { return *playing_feeds_; }

}  // namespace platform
