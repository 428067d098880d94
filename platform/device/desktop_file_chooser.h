#pragma once
// The desktop's file chooser: the XDG desktop portal's FileChooser over D-Bus where the session
// has the portal, else zenity or kdialog when one is installed. Each runs on a thread of its own
// (the portal's answer is a D-Bus signal, the programs' their standard output), started without a
// shell. With none of them, start() says so and the app asks for a path itself.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/interfaces/file_chooser.h"

namespace platform {

class DesktopFileChooser : public FileChooser {
 public:
  DesktopFileChooser() = default;
  ~DesktopFileChooser() override;

  bool start(const std::string& title) override;
  std::optional<std::filesystem::path> take() override;

 private:
  void finish(std::filesystem::path chosen);

  std::thread thread_;
  std::mutex mutex_;
  std::optional<std::filesystem::path> answer_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
};

// A file:// URI as a path (percent-escapes undone); nothing for any other URI.
std::optional<std::filesystem::path> path_of_file_uri(std::string_view uri);

}  // namespace platform
