#pragma once
// The home screen: starts the framework hub, builds the thumbnail grid of the picture catalogue,
// shows the level, and opens pictures for painting.
#include <functional>
#include <vector>

#include "game/finish_window.h"
#include "game/pic.h"
#include "platform/interfaces/audio_source.h"
#include "platform/widgets/text_label.h"

namespace tolvek {
class Tolvek;
}

namespace colouring {

class Paint_Manager;
class Game_Controls;
class Picture_History;

class Apps : public platform::ComponentOf<Apps, platform::Behaviour> {
 public:
  platform::Ref<tolvek::Tolvek> tolvek;
  platform::Ref<Paint_Manager> paint;
  platform::Ref<Game_Controls> controls;  // the gamepads and the keyboard
  platform::Ref<Picture_History> history;  // undo, redo, replay and the saved progress
  platform::Ref<platform::UiObject> obj_pic;
  platform::Ref<platform::UiObject> tr_menu_lits_pic;
  platform::Ref<platform::UiObject> panel_home;
  platform::Ref<platform::UiObject> panel_play;
  platform::Ref<platform::TextLabel> txt_level;
  platform::Template thumb_menu_template;
  platform::Template my_pictures_template;   // the caption over the player's own pictures
  platform::Template add_picture_template;   // the "Add picture" tile at the grid's end
  platform::Template colour_photo_template;  // and the one opening the camera, when there is one
  platform::Template more_pictures_template;  // and the one listing the server's picture packs
  platform::Template pack_caption_template;   // the caption over a pack's pictures: a "text" label
  // Makes the stage's object of shelf picture `index` (set where the stage is authored).
  std::function<Pic*(std::size_t index)> make_picture_object;
  platform::Template finish_window_template;  // the celebration of a finished picture
  std::vector<platform::Ref<Pic>> pic;
  platform::Ref<platform::AudioSource> sound_bk;

  void start() override;
  void check_exit_app();
  void start_afresh();
  void create_list_menu_thumb();
  void btn_play(int index_pic);
  void btn_back_home();
  // The home screen's service buttons.
  void btn_rate();
  void btn_share();
  void btn_setting();
  void btn_user();
  void btn_top_player();
  void add_level();
  // The celebration of the picture just finished, with the new level.
  void show_finished();
  // Opens the picture after the open one (see next_picture), or goes home when there is none.
  void btn_next_picture();
  Finish_Window* finish_window() const { return finish_window_.get(); }
  // Shows pic[index_pic] on its thumbnail as the player coloured it (its avatar until then) with
  // the finished mark, or hides the thumbnail when the picture is gone (a picture whose art
  // cannot be drawn).
  void show_thumb(int index_pic);
  // A picture the player added is on the shelf at `index`: it gets its object and its thumbnail.
  void add_own_picture(std::size_t index);
  // The player's own picture `index` left the shelf: its thumbnail goes.
  void own_picture_removed(std::size_t index);
  // Pictures put on the shelf at once (a pack's), and pictures that left it.
  void add_pictures(const std::vector<std::size_t>& indices);
  void pictures_removed(const std::vector<std::size_t>& indices);
  int get_level() const { return level; }
  bool painting_shown() const;  // the painting screen is what the player sees

  void visit_refs(platform::RefVisitor& v) override {
    v(tolvek, paint, controls, history, obj_pic, tr_menu_lits_pic, panel_home, panel_play, txt_level, thumb_menu_template, pic,
      sound_bk);
    v(finish_window_template, finish_window_, my_pictures_template, add_picture_template, colour_photo_template, thumbs_);
    v(more_pictures_template, pack_caption_template);
  }

 private:
  void show_level();
  void forget_packs();  // their files went, or are going, with all data
  void show_ads_Interstitial();  // through the hub's ads control, when the scene placed one
  void close_finished();
  int level = 0;
  int open_index = -1;  // the picture on the painting screen
  platform::Ref<Finish_Window> finish_window_;
  std::vector<platform::Ref<Thumb_Item>> thumbs_;  // by picture index
};

}  // namespace colouring
