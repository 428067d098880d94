#pragma once
// The platform services an app runs on, as the framework and the game reach them: through the
// scene (`scene().services()`). A backend (desktop or headless) owns them and fills this in.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Audio;
class Camera;
class CredentialStore;
class DataFolder;
class Device;
class FileChooser;
class HttpClient;
class Input;
class MobileAdsSdk;
class PrefStore;
class VideoAdsSdk;

struct Services {
  Device* device = nullptr;
  Input* input = nullptr;
  Audio* audio = nullptr;
  Camera* camera = nullptr;
  HttpClient* http = nullptr;
  PrefStore* prefs = nullptr;
  DataFolder* data = nullptr;
  CredentialStore* credentials = nullptr;
  MobileAdsSdk* mobile_ads = nullptr;
  VideoAdsSdk* video_ads = nullptr;
  // Saves what is on screen as a PNG file of that name in the data folder; false when it cannot.
  std::function<bool(const std::string& file_name)> capture_screen;
  // The desktop's file chooser; unset where there is none (headless).
  FileChooser* file_chooser = nullptr;
  // Files dropped onto the window, oldest first, until the app takes them (at most kMaxDroppedFiles).
  std::vector<std::filesystem::path> dropped_files;
  static constexpr std::size_t kMaxDroppedFiles = 16;
  void drop_file(std::filesystem::path file) {
    if (dropped_files.size() < kMaxDroppedFiles) dropped_files.push_back(std::move(file));
  }
  // Removes the backend's own stored files (the kept window placement); unset when it has none.
  std::function<bool()> forget_window_placement;
};

}  // namespace platform
