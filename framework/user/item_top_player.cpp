/*
 * Opens the profile for the row's stored user id and language.
 */
#include "framework/user/item_top_player.h"

#include "framework/user/tolvek_user.h"

namespace tolvek {

void Tolvek_Item_top_player::click() {
  if (Tolvek_User* user = find_user(scene())) user->show_user_by_id(user_id, user_lang);
}

}  // namespace tolvek
