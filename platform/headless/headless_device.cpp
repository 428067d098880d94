/*
 * Supplies random numbers, scripted ones first, and a recording printer. The printer's name and
 * its jobs are shared between threads, so they are touched only under printing_; the random state
 * has no lock.
 */
#include "platform/headless/headless_device.h"

#include <fstream>
#include <iterator>

namespace platform {

int HeadlessDevice::random_int(int min, int max) {
  if (!scripted_.empty()) {
    const int value = scripted_.front();
    scripted_.pop_front();
    return value;
  }
  // max is exclusive: (0, 3) yields 0, 1 or 2. An empty range returns min, since the distribution
  // needs min <= max - 1.
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(generator_);
}

void HeadlessDevice::set_printer(std::string name) {
  std::lock_guard lock(printing_);
  printer_ = std::move(name);
}

std::string HeadlessDevice::printer_name() const {
  std::lock_guard lock(printing_);
  return printer_;
}

bool HeadlessDevice::print_pdf(const std::string& printer, const std::string& pdf_file, const std::string& title) {
  std::ifstream in(pdf_file, std::ios::binary);
  // Read before locking, so file access doesn't hold up other threads. A file that cannot be
  // opened yields no bytes and is refused below.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::lock_guard lock(printing_);
  if (printer.empty() || printer != printer_ || bytes.empty()) return false;
  print_jobs_.push_back({printer, title, std::move(bytes)});
  return true;
}

std::vector<HeadlessDevice::PrintJob> HeadlessDevice::print_jobs() const {
  std::lock_guard lock(printing_);
  return print_jobs_;
}

}  // namespace platform
