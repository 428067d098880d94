/*
 * Lets the user pick a file through the desktop portal, zenity or kdialog, and turns the answer
 * into a path. start() takes the first of these that is present and runs it on thread_, which
 * hands the result to finish(); the app then collects it with take(), which gives nothing until an
 * answer is there. An empty path means that no file was chosen or that the dialog failed. The
 * destructor sets stopping_, which the waiting loops look at between polls, and joins the thread.
 */
#include "platform/device/desktop_file_chooser.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/base/log.h"

extern char** environ;

namespace platform {
namespace {

constexpr int kPollMs = 200;
// Tested before each read of up to 1024 bytes, so the text can reach 16383 + 1024 = 17407 bytes.
constexpr std::size_t kMaxAnswerBytes = 16384;

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::filesystem::path dir(std::string(rest.substr(0, colon)));
    // An empty entry in PATH is passed over, not taken as the current directory.
    if (!dir.empty() && ::access((dir / program).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

// Runs the program (no shell) and returns its first line of standard output; empty when it ends
// without one (cancelled) or `stopping` is set, when it is ended.
std::string first_line_of(const std::vector<std::string>& argv, const std::atomic<bool>& stopping) {
  int out[2];
  // Close-on-exec keeps both ends out of the child; the copy that dup2 puts on its standard output
  // does not carry the flag.
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    log_line("file chooser: cannot start " + argv[0]);
    return {};
  }
  std::string text;
  char buffer[1024];
  while (!stopping && text.size() < kMaxAnswerBytes) {
    pollfd p{out[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, kPollMs);
    if (ready < 0) break;
    if (ready == 0) continue;
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    // 0 is the end of the output, which can come only because the parent closed its own copy of
    // the write end above.
    if (got <= 0) break;
    text.append(buffer, std::size_t(got));
  }
  ::close(out[0]);
  // Must come before waitpid, which would otherwise wait until the user closes the dialog.
  if (stopping) ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A non-zero exit code counts as no choice, even if something was printed.
  if (stopping || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return text.substr(0, text.find('\n'));
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The portal: OpenFile on org.freedesktop.portal.FileChooser, then the Response signal of the
// request it names. Nothing when the session has no portal; an empty path when cancelled.
class Portal {
 public:
  Portal() {
    DBusError error;
    dbus_error_init(&error);
    // A private connection, so closing it in the destructor leaves any shared session connection
    // alone.
    connection_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    // libdbus would otherwise end the whole process when the bus goes away.
    if (connection_) dbus_connection_set_exit_on_disconnect(connection_, false);
  }
  ~Portal() {
    if (!connection_) return;
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
  }
  bool present() {
    if (!connection_) return false;
    DBusError error;
    dbus_error_init(&error);
    const bool owned = dbus_bus_name_has_owner(connection_, "org.freedesktop.portal.Desktop", &error);
    dbus_error_free(&error);
    return owned;
  }

  std::optional<std::filesystem::path> open_file(const std::string& title, const std::atomic<bool>& stopping) {
    DBusError error;
    dbus_error_init(&error);
    // Subscribed before the call, so a Response that comes quickly is not missed. The rule lets in
    // the Response of any request, which is why the path is compared below.
    dbus_bus_add_match(connection_, "type='signal',interface='org.freedesktop.portal.Request',member='Response'", &error);
    dbus_error_free(&error);
    DBusMessage* call = dbus_message_new_method_call("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                                     "org.freedesktop.portal.FileChooser", "OpenFile");
    if (!call) return std::nullopt;
    const char* parent = "";
    const char* title_text = title.c_str();
    DBusMessageIter args, options;
    dbus_message_iter_init_append(call, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &parent);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title_text);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
    dbus_message_iter_close_container(&args, &options);
    // Waits up to 5 seconds for the reply, which only names the request; the user's choice comes
    // later in the signal.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, call, 5000, &error);
    dbus_message_unref(call);
    const char* handle = nullptr;
    if (!reply || !dbus_message_get_args(reply, &error, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID)) {
      dbus_error_free(&error);
      if (reply) dbus_message_unref(reply);
      return std::nullopt;
    }
    // handle points into reply, so it is copied before reply is released.
    const std::string request(handle);
    dbus_message_unref(reply);
    // Also ends when the connection drops, which then counts as cancelled.
    while (!stopping && dbus_connection_read_write(connection_, kPollMs)) {
      while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        std::optional<std::filesystem::path> answer;
        const char* path = dbus_message_get_path(message);
        if (dbus_message_is_signal(message, "org.freedesktop.portal.Request", "Response") && path && request == path)
          answer = response(message);
        dbus_message_unref(message);
        // A cancelled request gives an answer holding an empty path, which is still set and so
        // ends the wait.
        if (answer) return answer;
      }
    }
    return std::filesystem::path();
  }

 private:
  // Response (u code, a{sv} results): the first of results["uris"] when the code is 0.
  static std::filesystem::path response(DBusMessage* message) {
    DBusMessageIter args, results;
    dbus_uint32_t code = 1;
    if (!dbus_message_iter_init(message, &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32) return {};
    dbus_message_iter_get_basic(&args, &code);
    if (code != 0 || !dbus_message_iter_next(&args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY) return {};
    dbus_message_iter_recurse(&args, &results);
    for (; dbus_message_iter_get_arg_type(&results) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&results)) {
      DBusMessageIter entry, variant, uris;
      dbus_message_iter_recurse(&results, &entry);
      const char* key = nullptr;
      dbus_message_iter_get_basic(&entry, &key);
      if (!key || std::string_view(key) != "uris" || !dbus_message_iter_next(&entry)) continue;
      dbus_message_iter_recurse(&entry, &variant);
      if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY) continue;
      dbus_message_iter_recurse(&variant, &uris);
      if (dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING) continue;
      const char* uri = nullptr;
      dbus_message_iter_get_basic(&uris, &uri);
      if (auto path = uri ? path_of_file_uri(uri) : std::nullopt) return *path;
    }
    return {};
  }

  DBusConnection* connection_ = nullptr;
};

}  // namespace

std::optional<std::filesystem::path> path_of_file_uri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (!uri.starts_with(kScheme)) return std::nullopt;
  uri.remove_prefix(kScheme.size());
  if (!uri.starts_with('/')) return std::nullopt;  // file://host/... names another machine
  std::string path;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    // Both characters after the % must exist and be hex digits: %41 gives 4 * 16 + 1 = 65, 'A'. A
    // malformed or cut-off escape stays as written, so /a%2 keeps its %.
    if (uri[i] == '%' && i + 2 < uri.size() + 0 && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
      const char c = char(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
      // The system reads a path only up to its first zero byte, so the rest would be lost.
      if (c == '\0') return std::nullopt;
      path += c;
      i += 2;
    } else {
      path += uri[i];
    }
  }
  return std::filesystem::path(path);
}

DesktopFileChooser::~DesktopFileChooser() {
  // Set before the join, which could otherwise last until the user answers.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

bool DesktopFileChooser::start(const std::string& title) {
  if (running_) return true;  // the one open answers
  // A thread that has finished is still joinable, and assigning over it would end the program.
  if (thread_.joinable()) thread_.join();
  const bool portal = Portal().present();
  const bool zenity = !portal && on_path("zenity");
  const bool kdialog = !portal && !zenity && on_path("kdialog");
  if (!portal && !zenity && !kdialog) return false;
  // Set before the thread starts, since finish() may clear it at once; set afterwards, it could
  // stay true for good and start() would open nothing more.
  running_ = true;
  // title is copied, since the caller's string may be gone while the dialog is open.
  thread_ = std::thread([this, title, portal, zenity] {
    if (portal) {
      Portal p;
      finish(p.open_file(title, stopping_).value_or(std::filesystem::path()));
    } else if (zenity) {
      finish(first_line_of({"zenity", "--file-selection", "--title=" + title,
                            "--file-filter=*.png *.jpg *.jpeg *.svg", "--file-filter=*"},
                           stopping_));
    } else {
      finish(first_line_of({"kdialog", "--title", title, "--getopenfilename", ".", "*.png *.jpg *.jpeg *.svg"},
                           stopping_));
    }
  });
  return true;
}

void DesktopFileChooser::finish(std::filesystem::path chosen) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(chosen);
  running_ = false;
}

std::optional<std::filesystem::path> DesktopFileChooser::take() {
  std::lock_guard lock(mutex_);
  auto answer = std::move(answer_);
  // A moved-from optional still holds a value, so without the reset the next take() would report
  // an answer again.
  answer_.reset();
  return answer;
}

}  // namespace platform
