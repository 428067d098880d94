/*
 * Handles a click on a language row by finding the language service in the scene and passing it
 * this row; without a service the click is only logged.
 */
#include "framework/lang/tolvek_item_lang.h"

#include "framework/lang/tolvek_lang.h"
#include "platform/base/log.h"
#include "platform/ui/scene.h"

namespace tolvek {

void Tolvek_item_lang::click() {
  const platform::UiObject* hub_obj = scene().find("Tolvek");
  Tolvek_lang* lang = hub_obj ? hub_obj->get_component<Tolvek_lang>() : nullptr;
  if (!lang) {
    platform::log_line("language row: the scene has no language service on \"Tolvek\"");
    return;
  }
  lang->load_data_lang(*this);
}

}  // namespace tolvek
