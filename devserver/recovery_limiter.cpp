#include "devserver/recovery_limiter.h"

namespace devserver {
namespace {

// Keys kept per kind: enough for every account and address a development server sees; when full,
// recovery waits until windows end rather than forget counts.
constexpr std::size_t kMaxKeys = 10'000;

}  // namespace

RecoveryLimiter::Window* RecoveryLimiter::window(Windows& windows, std::string_view key,
                                                 Clock::time_point now) {
  const std::string text(key);
  auto it = windows.find(text);
  if (it == windows.end()) {
    if (windows.size() >= kMaxKeys) {
      std::erase_if(windows, [&](const auto& entry) { return now - entry.second.start >= kRecoveryWindow; });
    }
    if (windows.size() >= kMaxKeys) return nullptr;
    it = windows.emplace(text, Window{now, 0}).first;
  }
  if (now - it->second.start >= kRecoveryWindow) it->second = Window{now, 0};
  return &it->second;
}

bool RecoveryLimiter::allow(std::string_view account, std::string_view address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Window* by_account = window(accounts_, account, now);
  Window* by_address = window(addresses_, address, now);
  if (!by_account || !by_address || by_account->count >= kRecoveriesPerAccount ||
      by_address->count >= kRecoveriesPerAddress) {
    return false;
  }
  ++by_account->count;
  ++by_address->count;
  return true;
}

}  // namespace devserver
