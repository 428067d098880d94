#pragma once
// One row of the language box: a language's name, icon, and its offline and suggested markers.
#include <string>

#include "platform/ui/ref.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek_item_lang : public platform::ComponentOf<Tolvek_item_lang> {
 public:
  platform::Ref<platform::TextLabel> txt_name;
  platform::Ref<platform::ImageWidget> img_icon;
  platform::Ref<platform::UiObject> obj_data_offline;  // shown when the language's pack is stored
  platform::Ref<platform::UiObject> obj_suggestions;   // shown for a suggested language
  std::string s_key_lang;
  int index = 0;

  // Applies this row's language through the language service on the scene's "Tolvek" object.
  void click();

  void visit_refs(platform::RefVisitor& v) override { v(txt_name, img_icon, obj_data_offline, obj_suggestions); }
};

}  // namespace tolvek
