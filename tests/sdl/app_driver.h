#pragma once
// Driving the app of an AppProcess as a player would: find what is shown, wait for it, tap it.
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/json.h"
#include "tests/sdl/app_process.h"

namespace testsupport {

struct AppDriver {
  AppProcess& app;
  std::string last_error;

  platform::Json ask(const platform::Json& request) { return app.ask(request); }
  void advance(double seconds) { ask({{"cmd", "advance"}, {"seconds", seconds}}); }

  // The shown nodes whose path ends with `suffix`.
  std::vector<std::string> shown(const std::string& suffix) {
    std::vector<std::string> out;
    const platform::Json tree = ask({{"cmd", "tree"}});
    for (const platform::Json& node : tree["nodes"]) {
      const std::string path = node.value("path", "");
      if (node.value("shown", false) && path.ends_with(suffix)) out.push_back(path);
    }
    return out;
  }

  // Waits until a node ending with `suffix` is shown: the replies come over real loopback, and the
  // server hashes passwords, so game time moves on and the clock too.
  std::string wait_for(const std::string& suffix) {
    for (int i = 0; i < 200; ++i) {
      if (auto found = shown(suffix); !found.empty()) return found.front();
      advance(0.1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }

  // Taps an input field and types the text into it.
  bool type_into(const std::string& field, const std::string& text) {
    return tap(field) && ask({{"cmd", "text"}, {"text", text}})["ok"] == true;
  }

  // The edit row of the open account form that shows that title, or "".
  std::string edit_row(const std::string& title) {
    for (const std::string& label : shown("/title/title")) {
      if (label.find("field_update") == std::string::npos) continue;
      if (label_text(ask({{"cmd", "tree"}, {"path", label}}), label) == title)
        return label.substr(0, label.size() - std::string("/title/title").size());
    }
    return "";
  }

  // Types the number the grown-up gate spells out; false when no gate is shown.
  bool pass_grown_up_gate() {
    const std::string tip_path = wait_for("/card/body/tip/tip");
    if (tip_path.empty()) return false;
    const std::string window = tip_path.substr(0, tip_path.size() - std::string_view("/card/body/tip/tip").size());
    const std::string tip = label_text(ask({{"cmd", "tree"}, {"path", window}}), tip_path);
    static const char* const kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    std::string digits;
    for (std::size_t at = tip.find(':'); at != std::string::npos && at < tip.size();) {
      const std::size_t from = tip.find_first_not_of(" ,:", at);
      if (from == std::string::npos) break;
      const std::size_t to = tip.find_first_of(" ,", from);
      const std::string word = tip.substr(from, to == std::string::npos ? std::string::npos : to - from);
      for (int d = 0; d < 10; ++d)
        if (word == kWords[d]) digits += char('0' + d);
      at = to;
    }
    if (digits.size() != 3) return false;
    return tap(window + "/card/body/field") && ask({{"cmd", "text"}, {"text", digits}})["ok"] == true &&
           tap(window + "/card/body/buttons/done");
  }

  // Taps the node, scrolling the top box's list up until the pointer reaches it.
  bool tap(const std::string& path) {
    for (int i = 0; i < 12; ++i) {
      const platform::Json answer = ask({{"cmd", "tap"}, {"at", path}});
      if (answer["ok"] == true) return true;
      last_error = answer.dump();
      const auto views = shown("/list/view");
      if (views.empty()) return false;
      ask({{"cmd", "drag"}, {"from", {640, 200}}, {"to", {640, 500}}, {"steps", 6}});
    }
    return false;
  }
};

}  // namespace testsupport
