#pragma once
// The automation channel: one JSON object per line in, one JSON line out. docs/automation.md
// describes the commands. Commands that deliver input run one frame so the input takes effect
// before the answer; "advance" and "frames" run more. Every frame is `frame_dt` seconds long.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/automation/automation_target.h"
#include "platform/base/json.h"

namespace platform {

class AutomationChannel {
 public:
  explicit AutomationChannel(AutomationTarget& target, double frame_dt = 1.0 / 60.0);

  // The answer to one request line (without the newline); a line longer than kMaxLineBytes is
  // refused without being parsed.
  std::string handle(std::string_view line);
  // A "quit" command was answered.
  bool quit_requested() const { return quit_requested_; }

 private:
  using Command = Json (AutomationChannel::*)(const Json& request);

  Json tree(const Json& request);
  Json tap(const Json& request);
  Json press(const Json& request);
  Json release(const Json& request);
  Json drag(const Json& request);
  Json key(const Json& request);
  Json text(const Json& request);
  Json advance(const Json& request);
  Json frames(const Json& request);
  Json screenshot(const Json& request);
  Json pref(const Json& request);
  Json window(const Json& request);
  Json resize(const Json& request);
  Json drop(const Json& request);
  Json quit(const Json& request);

  void run_frames(int count);
  Json stepped();  // the success answer of a command that ran frames
  Json screen_json();

  AutomationTarget& target_;
  double frame_dt_;
  std::map<std::string, Command, std::less<>> commands_;
  Vec2 pointer_{0, 0};  // where the last pointer command left the pointer
  bool pointer_down_ = false;
  bool quit_requested_ = false;
};

}  // namespace platform
