#pragma once
// Refreshes one screen's labels when a language is applied: each label in `emp` shows the stored
// text under the key at the same position of `key`, and each image of List_img_change_icon_lang
// shows the current language's icon. A label whose key holds nothing keeps the text it shows.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ref.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek_lang_show : public platform::ComponentOf<Tolvek_lang_show> {
 public:
  std::vector<std::string> key;
  std::vector<platform::Ref<platform::TextLabel>> emp;
  std::vector<platform::Ref<platform::ImageWidget>> List_img_change_icon_lang;
  // Run after every refresh, for texts a screen composes itself ("Level 3") rather than shows
  // as they are stored.
  std::function<void()> on_refresh;

  // Pairs a label with its key (the scene's way of filling `key` and `emp` together).
  void add(const std::string& text_key, platform::TextLabel& label);

  void load_lang_emp();
  void load_lang_emp(platform::PictureRef sp_lang_cur);

  void visit_refs(platform::RefVisitor& v) override { v(emp, List_img_change_icon_lang); }
};

}  // namespace tolvek
