#pragma once
// A row of the player ranking: avatar, rank badge, name and score. Pressed, it opens that
// player's profile.
#include <string>

#include "platform/ui/ref.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek_Item_top_player : public platform::ComponentOf<Tolvek_Item_top_player> {
 public:
  platform::Ref<platform::ImageWidget> img_user;
  platform::Ref<platform::ImageWidget> img_rank;
  platform::Ref<platform::TextLabel> txt_user_name;
  platform::Ref<platform::TextLabel> txt_user_scores;
  std::string user_id;
  std::string user_lang;

  void click();

  void visit_refs(platform::RefVisitor& v) override { v(img_user, img_rank, txt_user_name, txt_user_scores); }
};

}  // namespace tolvek
