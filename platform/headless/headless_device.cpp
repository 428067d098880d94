/*
 * Draws random integers from min up to but excluding max, unless scripted values are waiting to be
 * used first.
 */
#include "platform/headless/headless_device.h"

namespace platform {

int HeadlessDevice::random_int(int min, int max) {
  if (!scripted_.empty()) {
    const int value = scripted_.front();
    scripted_.pop_front();
    return value;
  }
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(generator_);
}

}  // namespace platform
