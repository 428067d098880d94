#pragma once
// The moment a picture is finished: confetti falls over it with a cheer, and a card shows the new
// level with the ways on, to the next picture or home; its close button leaves the player with the
// finished picture. A window on the hub's stack, so the focus ring of a gamepad or the keyboard
// takes its buttons; the back key closes it as its close button does.
#include <cstddef>
#include <optional>
#include <vector>

#include "framework/hub/tolvek_ui.h"
#include "platform/interfaces/audio_source.h"
#include "platform/widgets/text_label.h"

namespace colouring {

class Finish_Window : public platform::ComponentOf<Finish_Window, platform::Behaviour> {
 public:
  platform::Ref<tolvek::Tolvek_UI> UI;
  platform::Ref<platform::TextLabel> txt_level;
  platform::Ref<platform::UiObject> obj_confetti;  // its children are the pieces that fall
  platform::Ref<platform::AudioSource> sound_cheer;
  float confetti_seconds = 2.5f;

  // Shows `level`, plays the cheer (with the sound on) and lets the confetti fall.
  void load(int level);
  void btn_next();
  void btn_home();
  void btn_close();  // the card's close button: the painting screen stays
  void close();

  void update(float dt) override;
  void visit_refs(platform::RefVisitor& v) override { v(UI, txt_level, obj_confetti, sound_cheer); }

 private:
  void place_confetti(float t);
  float clock_ = -1;  // seconds since the confetti began; negative once it has fallen
};

// The picture that "next" opens after picture `current` of `count`: the first one after it, round
// past the end to the start, that can be opened and is not finished; when every other one is
// finished, the one after it that can be opened. Nothing when no other picture can be opened.
std::optional<std::size_t> next_picture(std::size_t current, const std::vector<bool>& can_open,
                                        const std::vector<bool>& finished);

}  // namespace colouring
