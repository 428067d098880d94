#pragma once
// Cameras: the list of devices and a live feed of RGBA8 frames from one of them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/image.h"

namespace platform {

struct CameraDevice {
  std::string name;
  bool is_front_facing = false;
  friend bool operator==(const CameraDevice&, const CameraDevice&) = default;
};

// What a running feed shows: its device's picture, nothing for a while (the device gives no
// frames), or nothing any more (the device went away).
enum class FeedState { Showing, NoPicture, Lost };

class CameraFeed {
 public:
  virtual ~CameraFeed() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual bool is_playing() const = 0;
  // The size of the current frame; a placeholder size until the feed has started, since the real
  // size is known only once it runs.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The current frame, never null. The feed keeps writing new frames into the same image while the
  // size stays the same, so a picture made from it shows the live feed; copy it to keep a frame.
  virtual std::shared_ptr<Image> current_frame() const = 0;
  virtual FeedState state() const = 0;
};

class Camera {
 public:
  virtual ~Camera() = default;
  virtual std::vector<CameraDevice> devices() const = 0;
  // A feed of the named device; "" names the default camera. Never null: a name with no device
  // gives a feed that shows nothing.
  virtual std::unique_ptr<CameraFeed> open_feed(std::string_view device_name) = 0;
};

}  // namespace platform
