#pragma once
// A device whose facts the test sets and which records what it was asked to do.
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/interfaces/device.h"

namespace platform {

class HeadlessDevice final : public Device {
 public:
  std::string device_id() const override { return device_id_; }
  std::string system_language() const override { return language_; }
  NetworkReachability reachability() const override { return reachability_; }
  ScreenSize screen_size() const override { return screen_; }
  DeviceOrientation orientation() const override { return orientation_; }
  LocalDateTime local_date_time() const override { return date_time_; }
  // The next scripted value if any (as given, even outside the range), else the seeded generator.
  int random_int(int min, int max) override;

  void vibrate() override { ++vibrations_; }
  void open_url(std::string_view url) override { opened_urls_.emplace_back(url); }
  // A printer of the test's naming; what it takes is recorded. From any thread.
  std::string printer_name() const override;
  bool print_pdf(const std::string& printer, const std::string& pdf_file, const std::string& title) override;
  void quit() override { quit_requested_ = true; }
  void console_line(std::string_view line) override { console_lines_.emplace_back(line); }

  // Facts.
  void set_device_id(std::string id) { device_id_ = std::move(id); }
  void set_system_language(std::string name) { language_ = std::move(name); }
  void set_reachability(NetworkReachability r) { reachability_ = r; }
  void set_screen_size(ScreenSize size) { screen_ = size; }
  void set_orientation(DeviceOrientation o) { orientation_ = o; }
  void set_local_date_time(LocalDateTime t) { date_time_ = t; }
  void seed_random(std::uint32_t seed) { generator_.seed(seed); }
  void script_random(std::vector<int> values) { scripted_.assign(values.begin(), values.end()); }
  // No name: no printer.
  void set_printer(std::string name);

  struct PrintJob {
    std::string printer, title, pdf;  // the file's bytes as it was handed over
  };
  std::vector<PrintJob> print_jobs() const;

  // Records.
  int vibrations() const { return vibrations_; }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }
  const std::vector<std::string>& console_lines() const { return console_lines_; }
  bool quit_requested() const { return quit_requested_; }

 private:
  std::string device_id_ = "headless-device";
  std::string language_ = "English";
  NetworkReachability reachability_ = NetworkReachability::ViaLocalAreaNetwork;
  ScreenSize screen_{1080, 1920};
  DeviceOrientation orientation_ = DeviceOrientation::Portrait;
  // Stands still until set again; it does not follow any clock.
  LocalDateTime date_time_{2024, 1, 1, 12, 0, 0};
  // The fixed seed makes runs repeatable without a call to seed_random().
  std::mt19937 generator_{0};
  std::deque<int> scripted_;

  int vibrations_ = 0;
  std::vector<std::string> opened_urls_;
  std::vector<std::string> console_lines_;
  bool quit_requested_ = false;
  mutable std::mutex printing_;
  std::string printer_;
  std::vector<PrintJob> print_jobs_;
};

}  // namespace platform
