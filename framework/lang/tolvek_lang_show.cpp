/*
 * Keeps one screen's keys and labels paired by position and refreshes the labels from the
 * preference store. The overload with a picture refreshes the texts first, on_refresh included,
 * and then sets the language images.
 */
#include "framework/lang/tolvek_lang_show.h"

#include "framework/lang/localized.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

void Tolvek_lang_show::add(const std::string& text_key, platform::TextLabel& label) {
  key.push_back(text_key);
  emp.emplace_back(&label);
}

void Tolvek_lang_show::load_lang_emp() {
  refresh_labels(scene().services().prefs, key, emp);
  if (on_refresh) on_refresh();
}

void Tolvek_lang_show::load_lang_emp(platform::PictureRef sp_lang_cur) {
  load_lang_emp();
  for (auto& image : List_img_change_icon_lang)
    if (image) image->picture = sp_lang_cur;
}

}  // namespace tolvek
