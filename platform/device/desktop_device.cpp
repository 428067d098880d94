/*
 * Answers the app's questions about the machine from files, the environment, the clock and the
 * hooks, and passes on its requests to print, vibrate, quit or open a URL. Hooks may be left
 * unset. Each URL opened starts a process whose pid stays in openers_ until reap_openers collects
 * it, which open_url and the destructor ask for.
 */
#include "platform/device/desktop_device.h"

#include <cstdio>
#include <ctime>

#include "platform/device/cups_printer.h"
#include "platform/device/device_id.h"
#include "platform/device/network_routes.h"
#include "platform/device/spawn_process.h"
#include "platform/base/log.h"

namespace platform {

namespace {
std::mt19937 seeded(const std::optional<std::uint32_t>& seed) {
  if (seed) return std::mt19937(*seed);
  std::random_device device;
  return std::mt19937(device());
}
}  // namespace

// options_ is declared first in the class, so it is set before device_id_ and random_ are worked
// out from it; the parameter has been moved from by then.
DesktopDevice::DesktopDevice(DesktopDeviceOptions options, DesktopDeviceHooks hooks)
    : options_(std::move(options)),
      hooks_(std::move(hooks)),
      device_id_(app_device_id(read_machine_id(options_.machine_id_file), options_.app_name)),
      random_(seeded(options_.random_seed)) {}

// Collects the openers that have ended, without waiting for one still running.
DesktopDevice::~DesktopDevice() { reap_openers(false); }

std::string DesktopDevice::system_language() const {
  return system_language_from_environment(options_.getenv_fn);
}

NetworkReachability DesktopDevice::reachability() const { return read_reachability(options_.route_file); }

ScreenSize DesktopDevice::screen_size() const { return hooks_.screen_size ? hooks_.screen_size() : ScreenSize{}; }

DeviceOrientation DesktopDevice::orientation() const {
  const ScreenSize s = screen_size();
  return s.width > s.height ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
}

LocalDateTime DesktopDevice::local_date_time() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int DesktopDevice::random_int(int min, int max) {
  // max itself is left out: random_int(0, 6) gives 0 to 5. An empty or reversed range gives min,
  // since the distribution needs its lower bound no higher than its upper.
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(random_);
}

void DesktopDevice::vibrate() {
  if (hooks_.vibrate) hooks_.vibrate();
}

std::string DesktopDevice::printer_name() const { return cups_printer_name(); }

bool DesktopDevice::print_pdf(const std::string& printer, const std::string& pdf_file, const std::string& title) {
  // An empty printer name fails here without asking CUPS.
  return !printer.empty() && cups_print_file(printer, pdf_file, title) != 0;
}

void DesktopDevice::open_url(std::string_view url) {
  reap_openers(false);
  if (url.empty() || url.front() == '-') {
    log_line("device: refusing to open the URL \"" + std::string(url) + "\"");
    return;
  }
  if (!options_.open_urls) {
    log_line("device: would open " + std::string(url));
    return;
  }
  std::vector<std::string> argv = options_.url_opener;
  argv.emplace_back(url);
  if (const auto pid = spawn_process(argv)) openers_.push_back(*pid);
}

std::size_t DesktopDevice::reap_openers(bool block) {
  // A pid leaves the list once wait_for_process gives a value for it; the others stay for the next
  // call.
  std::erase_if(openers_, [block](pid_t pid) { return wait_for_process(pid, block).has_value(); });
  return openers_.size();
}

void DesktopDevice::quit() {
  if (hooks_.quit) hooks_.quit();
}

void DesktopDevice::console_line(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

}  // namespace platform
