#pragma once
// A headless app with the framework's hub on the object "Tolvek", a "Canvas" UI root and small
// window templates carrying the fields the windows use. Tests of every framework service build on it.
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_input.h"
#include "framework/hub/window_loading.h"
#include "framework/hub/window_msg.h"
#include "platform/widgets/button.h"
#include "tests/support/headless_app.h"

namespace testsupport {

struct HubScene {
  explicit HubScene(HeadlessApp& app);

  platform::UiObject* canvas;
  platform::UiObject* templates;
  tolvek::Tolvek* hub;
  // Taken off the hub's object when an app that is no game starts.
  platform::Ref<tolvek::Tolvek_game> game;
  platform::PictureRef icon_error, icon_success, icon_question, icon_template;

  // A window template with a Tolvek_UI, a button area holding `buttons` buttons, and a theme image.
  platform::UiObject& plain_window_template(const std::string& name, int buttons = 1);
};

// Every button of a window's message-button panel, in order.
std::vector<platform::Button*> buttons_under(platform::UiObject& obj);

}  // namespace testsupport
