#pragma once
// Device facts on a Linux desktop, and what the app asks of the desktop.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/interfaces/device.h"
#include "platform/device/locale_language.h"

namespace platform {

struct DesktopDeviceOptions {
  std::string app_name;
  std::filesystem::path machine_id_file = "/etc/machine-id";
  std::filesystem::path route_file = "/proc/net/route";
  // The program that opens URLs, with any leading arguments; the URL is added as one more.
  std::vector<std::string> url_opener{"xdg-open"};
  // False: open_url only logs (a headless run opens nothing on the desktop).
  bool open_urls = true;
  std::optional<std::uint32_t> random_seed;  // nothing: seeded from the system
  EnvironmentReader getenv_fn = [](const char* name) -> const char* { return std::getenv(name); };
};

// What the device needs from the rest of the backend: the current screen size, a rumble, and
// the request to quit.
struct DesktopDeviceHooks {
  std::function<ScreenSize()> screen_size;
  std::function<void()> vibrate;
  std::function<void()> quit;
};

class DesktopDevice final : public Device {
 public:
  DesktopDevice(DesktopDeviceOptions options, DesktopDeviceHooks hooks);
  ~DesktopDevice() override;

  std::string device_id() const override { return device_id_; }
  std::string system_language() const override;
  NetworkReachability reachability() const override;
  ScreenSize screen_size() const override;
  // Landscape when wider than tall; a square screen counts as portrait.
  DeviceOrientation orientation() const override;
  LocalDateTime local_date_time() const override;
  int random_int(int min, int max) override;

  void vibrate() override;
  // Refuses an empty URL and one that starts with "-" (the opener would read it as an option).
  void open_url(std::string_view url) override;
  std::string printer_name() const override;
  bool print_pdf(const std::string& printer, const std::string& pdf_file, const std::string& title) override;
  void quit() override;
  void console_line(std::string_view line) override;

  // Collects URL openers that have ended; with `block`, waits for all of them. How many remain.
  std::size_t reap_openers(bool block);

 private:
  DesktopDeviceOptions options_;
  DesktopDeviceHooks hooks_;
  std::string device_id_;
  std::mt19937 random_;
  std::vector<pid_t> openers_;
};

}  // namespace platform
