// Any bytes as what the automation channel reads on its standard input: split into lines by the
// real line reader and answered one by one by the real channel, as the headless app does, until
// the input ends or a command quits. Each input drives a fresh headless app showing the widget
// demo scene, so a finding replays from its input alone. Every answer must be one line, a JSON
// object whose first member "ok" says whether the command went well.
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/automation/automation_channel.h"
#include "platform/automation/line_reader.h"
#include "platform/widgets/text_entry.h"
#include "tests/sdl/demo_scene.h"
#include "tests/support/headless_app.h"

namespace {

using namespace platform;

// The headless platform as the channel's target. It has no renderer, so screenshots fail.
class HeadlessTarget final : public AutomationTarget {
 public:
  explicit HeadlessTarget(testsupport::HeadlessApp& app) : app_(app) {
    // Typing and the editing keys reach the focused field in the input phase, as on the desktop.
    app_.driver.loop().add_input_hook([this] {
      auto events = std::move(queued_);
      queued_.clear();
      for (auto& event : events) event();
    });
  }

  Scene& scene() override { return app_.scene; }
  void step(double dt) override { app_.driver.step(dt); }
  void queue_pointer(PointerAction action, Vec2 screen) override {
    switch (action) {
      case PointerAction::Press: app_.driver.press(screen); break;
      case PointerAction::Move: app_.driver.move(screen); break;
      case PointerAction::Release: app_.driver.release(screen); break;
    }
    // The primary mouse button goes down and up with the pointer, as a real mouse's does.
    if (action != PointerAction::Move) queue_key(KeyCode::Mouse0, action == PointerAction::Press);
  }
  void queue_key(KeyCode code, bool down) override {
    if (down) {
      app_.platform.input.press(code);
      queued_.push_back([this, code] { edit_key(app_.scene, code); });
    } else {
      app_.platform.input.release(code);
    }
  }
  void queue_text(std::string utf8) override {
    queued_.push_back([this, text = std::move(utf8)] { type_text(app_.scene, text); });
  }
  bool save_screenshot(const std::filesystem::path&) override { return false; }

 private:
  testsupport::HeadlessApp& app_;
  std::vector<std::function<void()>> queued_;
};

// The input as a descriptor the line reader can wait on; it reads from memory, so it is never slow.
int input_descriptor(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("automation-input", MFD_CLOEXEC);
  fuzz::expect(fd >= 0, "memfd_create failed");
  for (std::size_t written = 0; written < size;) {
    const ssize_t n = write(fd, data + written, size - written);
    fuzz::expect(n > 0, "cannot write the input to its descriptor");
    written += std::size_t(n);
  }
  fuzz::expect(lseek(fd, 0, SEEK_SET) == 0, "cannot rewind the input");
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testsupport::HeadlessApp app;
  testsupport::build_demo_scene(app.scene);
  HeadlessTarget target(app);
  AutomationChannel channel(target);

  const int fd = input_descriptor(data, size);
  LineReader input(fd);
  while (!channel.quit_requested() && !app.platform.device.quit_requested()) {
    const auto line = input.next(-1);
    if (!line) break;
    const std::string answer = channel.handle(*line);
    fuzz::expect(answer.starts_with(R"({"ok":true)") || answer.starts_with(R"({"ok":false)"),
                 "an answer does not start with its \"ok\" member");
    fuzz::expect(answer.find('\n') == std::string::npos, "an answer takes more than one line");
  }
  close(fd);
  return 0;
}
