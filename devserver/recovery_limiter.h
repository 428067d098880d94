#pragma once
// How often account recovery may be asked for: per account name as typed and per client address,
// each at most so many times in a window that starts with its first request. A request counts
// against both only when both allow it.
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace devserver {

inline constexpr int kRecoveriesPerAccount = 3;
inline constexpr int kRecoveriesPerAddress = 10;
inline constexpr std::chrono::seconds kRecoveryWindow{3600};

class RecoveryLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // True, and counted, when both `account` and `address` are within their limits.
  bool allow(std::string_view account, std::string_view address, Clock::time_point now);

 private:
  struct Window {
    Clock::time_point start;
    int count = 0;
  };
  using Windows = std::unordered_map<std::string, Window>;
  // The key's window, made or restarted as needed; null when `windows` is full of live windows.
  Window* window(Windows& windows, std::string_view key, Clock::time_point now);

  std::mutex mutex_;
  Windows accounts_, addresses_;
};

}  // namespace devserver
