#pragma once
// The desktop's own window for picking a file to open. It runs beside the frame loop: start()
// opens it, and take() hands over the answer once the player has picked or cancelled.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Opens the chooser for pictures (PNG, JPEG, SVG); false when the desktop has none, when the
  // caller asks for a path itself.
  virtual bool start(const std::string& title) = 0;
  // Nothing while the chooser is open (or none was started); then once the answer: the file
  // picked, or an empty path when the player cancelled.
  virtual std::optional<std::filesystem::path> take() = 0;
};

}  // namespace platform
