/*
 * Runs the app as a child process and talks to it over two pipes, one JSON line out and one line
 * back for each request. The constructor sets up the pipes, the environment and the spawn; ask and
 * ask_line then use the pipes, while stderr goes to a file that errors reads. The child is reaped
 * once, by wait_exit, kill or the destructor, and exited_ records that for the other two. The free
 * functions pick nodes and label texts out of a "tree" answer.
 */
#include "tests/sdl/app_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/image/png_codec.h"

extern char** environ;

namespace testsupport {

using platform::Json;

// When a pipe or the spawn fails, pid_ stays -1 and started() tells the caller.
AppProcess::AppProcess(const std::filesystem::path& dir, std::vector<std::string> options,
                       std::vector<std::string_view> unset, std::vector<std::string> env, std::string program)
    : errors_file_(dir / "stderr.log") {
  signal(SIGPIPE, SIG_IGN);  // an app that died makes a write fail, not end the test
  int to_app[2], from_app[2];
  // Close-on-exec keeps these ends out of other programs the test starts; the copies that dup2
  // makes in the app do not carry the flag.
  if (pipe2(to_app, O_CLOEXEC) != 0 || pipe2(from_app, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_app[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_app[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // File actions run in the order they were added: stderr.log is opened before the change of
  // folder, so a relative dir still resolves from the test's own.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // Nothing else of the test's: a server socket the test opened (its development server's) would
  // otherwise stay open in the app after the test stops that server.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // Added before the names are gathered, so an inherited XDG_DATA_HOME is dropped like any other
  // name that env sets.
  env.push_back("XDG_DATA_HOME=" + dir.string());
  std::vector<std::string> given;  // the names `env` sets
  for (const std::string& e : env) given.push_back(e.substr(0, e.find('=')));
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    if (std::find(unset.begin(), unset.end(), name) == unset.end() &&
        std::find(given.begin(), given.end(), name) == given.end()) {
      env.emplace_back(entry);
    }
  }
  // envp and argv point into the strings of env and options, so neither vector may change between
  // here and the spawn.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  options.insert(options.begin(), program);
  std::vector<char*> argv;
  for (std::string& o : options) argv.push_back(o.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  // The app has its own copies of these ends. If the test kept the writing end open, reading would
  // not see the end of the output when the app dies.
  close(to_app[0]);
  close(from_app[1]);
  in_ = to_app[1];
  out_ = from_app[0];
  reader_ = std::make_unique<platform::LineReader>(out_);
}

// An app still running is killed and waited for, so no process outlives the test; one already
// reaped is left alone, as its pid may belong to another process.
AppProcess::~AppProcess() {
  if (in_ >= 0) close(in_);
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

Json AppProcess::ask(const Json& request) { return ask_line(platform::to_json_text(request)); }

// A failed write, a timeout and an answer that is not JSON all come back as null.
Json AppProcess::ask_line(std::string_view request) {
  const std::string line = std::string(request) + "\n";
  if (write(in_, line.data(), line.size()) != ssize_t(line.size())) return Json();
  const auto answer = reader_->next(kAnswerTimeoutMs);
  if (!answer) return Json();
  return platform::parse_json(*answer).value_or(Json());
}

std::string AppProcess::errors() const {
  std::ifstream in(errors_file_);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits without a limit, so the app must be ending already. The result is the raw wait status: 0
// is a clean exit, but exit code 1 reads as 256 on Linux.
int AppProcess::wait_exit() {
  int status = -1;
  waitpid(pid_, &status, 0);
  exited_ = true;
  return status;
}

void AppProcess::kill() {
  if (pid_ <= 0 || exited_) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  exited_ = true;
}

// The pointer leads into tree and is valid only as long as that answer lives.
const Json* node_at(const Json& tree, std::string_view path) {
  for (const Json& node : tree["nodes"]) {
    if (node["path"] == path) return &node;
  }
  return nullptr;
}

std::string label_text(const Json& tree, std::string_view path) {
  const Json* node = node_at(tree, path);
  if (!node) return "(no node)";
  for (const Json& c : (*node)["components"]) {
    if (c["type"] == "TextLabel") return c["text"].get<std::string>();
  }
  return "(no label)";
}

// A missing file reads as no bytes and gives null, just like an empty one.
std::shared_ptr<platform::Image> png_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return bytes.empty() ? nullptr : platform::decode_png(bytes);
}

}  // namespace testsupport
