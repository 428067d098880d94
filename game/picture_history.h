#pragma once
// The open picture's colouring history and every picture's saved progress.
//
// Each fill, brush stroke and reset of the open picture becomes a step of its log (Step_Log):
// the undo and redo buttons (Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y; a controller's left and right
// shoulder buttons) walk it, and the replay button plays the steps since the last reset again
// as a short time-lapse. A brush stroke is the dabs from a press (or a held A) to its release.
//
// Progress is kept across restarts as one unit per picture in the data folder (progress_unit.h):
// the regions' tints, the presses, the step log, the brush canvas and a coloured thumbnail,
// written by a Progress_Saver thread at most once every save_period seconds of painting and on
// leaving the picture. A save while painting hands the saver only the block of the canvas changed
// since the one before and the steps; a stroke's blocks are compressed on the saver's thread. When it cannot be written the player is told once, the picture keeps what
// it shows (also when opened again) and the saver tries again. The home screen shows the coloured
// thumbnails and marks the finished pictures.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/pic.h"
#include "game/step_log.h"
#include "platform/image/image.h"
#include "platform/ui/component.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"

namespace colouring {

class Apps;
class Progress_Saver;

class Picture_History : public platform::ComponentOf<Picture_History, platform::Behaviour> {
 public:
  platform::Ref<Apps> app;
  platform::Ref<platform::UiObject> panel_history;  // the bar of the three buttons
  platform::Ref<platform::UiObject> obj_btn_undo;
  platform::Ref<platform::UiObject> obj_btn_redo;
  platform::Ref<platform::UiObject> obj_btn_replay;
  // The replay button's glyph: the replay icon, or the stop icon while a replay runs, when the
  // same button stops it.
  platform::Ref<platform::ImageWidget> img_icon_replay;
  platform::PictureRef sp_icon_replay;
  platform::PictureRef sp_icon_stop;
  float save_period = 1;     // seconds of game time between two saves while painting
  float replay_seconds = 5;  // how long a replay takes, whatever the number of steps

  // Reads every picture's finished mark and coloured thumbnail; from the home screen's start,
  // once the pictures are on the shelf.
  void load_saved();
  // Picture `index` was just put on the shelf (one the player added): its saved state is read.
  void picture_added(std::size_t index);
  // Removes picture `index`'s saved progress (the picture itself is going).
  void forget_saved(std::size_t index);
  // The open picture's saved state onto its regions and its canvas, which the painting screen
  // has just set up from the base image.
  void open(Pic& pic);
  // Saves the open picture and lets its log go.
  void leave();
  // All data is about to be erased: the open picture is let go unsaved, and no save waiting or
  // failed is written after the erase.
  void drop_unsaved();

  // The presses counted toward finishing the open picture since its last reset, as kept from
  // earlier visits, never fewer than its coloured regions: a finished picture opens finished, so
  // it raises the level again only after a reset.
  int saved_presses() const { return presses_; }
  // Keeps the open picture's count of presses (up to its number of regions, which is finished).
  void store_presses(int presses);

  // Called by the painting screen around what it changes.
  void record_fill(int region, platform::Rgba32 before, platform::Rgba32 after);
  void before_paint();  // a dab is about to be painted
  void painted(platform::IntRect block);
  void release_stroke();  // the stroke ends with this frame
  void end_stroke();
  void before_reset();
  void after_reset();

  void btn_undo();
  void btn_redo();
  // Starts a replay, or stops the one that runs, leaving the picture as it was before it.
  void btn_replay();
  bool replaying() const { return replay_.has_value(); }
  // Applies what is left of a replay at once.
  void finish_replay();

  // The home screen's view of picture `index`: its coloured thumbnail (null before it was
  // coloured) and whether it is finished (a pour picture whose every region holds a colour).
  platform::PictureRef thumbnail(std::size_t index) const;
  bool finished(std::size_t index) const;

  const Step_Log& log() const { return log_; }
  // Waits until every save asked for is on disk.
  void flush();

  void update(float dt) override;
  void visit_refs(platform::RefVisitor& v) override {
    v(app, panel_history, obj_btn_undo, obj_btn_redo, obj_btn_replay, img_icon_replay, pic_);
  }

 private:
  struct Replay {
    std::vector<Step> steps;
    std::size_t shown = 0;
    float clock = 0;
  };
  platform::Image* canvas() const;
  std::string key_of(std::size_t index) const;
  void forget();  // the open picture, without saving it
  void walk(bool forward);  // one step back (undo) or forward (redo)
  void apply(const Step& step, bool after);
  void show_mode_of(const Step& step);
  void note_finished();
  void read_saved(std::size_t index);
  void adopt_old_progress(const std::string& key, std::size_t regions);
  void tell_cannot_save();
  void push(Step step);
  void save_now(bool leaving = false);
  void canvas_changed(platform::IntRect block);
  void shortcut_keys();
  void show_buttons();

  std::shared_ptr<Progress_Saver> saver_;
  std::vector<platform::PictureRef> thumbnails_;
  std::vector<bool> finished_;
  platform::Ref<Pic> pic_;
  std::size_t index_ = SIZE_MAX;
  Step_Log log_;
  std::shared_ptr<platform::Image> committed_;  // the canvas as of the last step
  std::optional<platform::IntRect> stroke_;
  bool stroke_released_ = false;
  std::vector<platform::Rgba32> tints_before_reset_;
  std::optional<Replay> replay_;
  bool canvas_kept_ = false;  // the canvas has a file of its own
  std::optional<platform::IntRect> canvas_changed_;  // the block of the canvas changed since the last save
  bool saved_this_visit_ = false;
  bool dirty_ = false;
  double last_save_ = -1e9;
  int presses_ = 0;
};

}  // namespace colouring
