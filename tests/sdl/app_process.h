#pragma once
// The built app (TOLVEK_APP_PATH) or another build of it, started as a process of its own and driven through its stdin and
// stdout, and helpers to read the answers of its automation channel.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/line_reader.h"
#include "platform/base/json.h"
#include "platform/image/image.h"

namespace testsupport {

// Its data folder and working folder are the test's folder, so it never touches the user's; what it
// writes to stderr goes to a file there. `program` is the built app unless another is named.
class AppProcess {
 public:
  // `env` holds "NAME=value" entries that the app gets in place of the test's own.
  explicit AppProcess(const std::filesystem::path& dir,
                      std::vector<std::string> options = {"--automation", "--headless"},
                      std::vector<std::string_view> unset = {}, std::vector<std::string> env = {},
                      std::string program = TOLVEK_APP_PATH);
  ~AppProcess();
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // Sends one request and returns the answer (null when none came).
  platform::Json ask(const platform::Json& request);
  // The same for a request line as it stands (without its newline).
  platform::Json ask_line(std::string_view line);
  // What the app wrote to stderr so far.
  std::string errors() const;
  // The exit status once the app has ended by itself.
  int wait_exit();
  // Ends the app at once with SIGKILL, as a crash or a power cut would, and waits for it.
  void kill();

 private:
  static constexpr int kAnswerTimeoutMs = 120'000;  // a slow sanitizer build, not a timing check
  std::filesystem::path errors_file_;
  int pid_ = -1;
  int in_ = -1, out_ = -1;
  bool exited_ = false;
  std::unique_ptr<platform::LineReader> reader_;
};

// The node of a "tree" answer with that path, or null.
const platform::Json* node_at(const platform::Json& tree, std::string_view path);
// The text of the node's TextLabel, or "(no node)" / "(no label)".
std::string label_text(const platform::Json& tree, std::string_view path);
// The picture of a PNG file the app wrote (a screenshot, a saved photo), or null.
std::shared_ptr<platform::Image> png_file(const std::filesystem::path& path);

}  // namespace testsupport
