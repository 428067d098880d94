/*
 * Holds the undo history and saved progress of the picture being coloured. open() restores
 * colours, canvas and step log from the saver or the disk; fills, strokes and resets then become
 * steps in log_, which undo, redo and replay apply backwards or forwards. A stroke is found by
 * comparing the canvas with committed_, a copy kept equal to the canvas as of the last finished
 * step, so an unfinished stroke or a running replay is settled before another step is taken.
 * update() drives the replay, the periodic saves and the buttons, while leave() sends the last
 * save before the visit is forgotten.
 */
#include "game/picture_history.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "game/apps.h"
#include "game/game_controls.h"
#include "game/paint_manager.h"
#include "game/picture_shelf.h"
#include "game/progress_blocks.h"
#include "game/progress_saver.h"
#include "game/progress_unit.h"
#include "platform/base/log.h"
#include "platform/image/png_codec.h"
#include "platform/interfaces/input.h"
#include "platform/store/data_folder.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace colouring {

using platform::Image;
using platform::IntRect;
using platform::KeyCode;
using platform::Rgba32;

namespace {

// White means "no colour yet": counting, the finished mark and saved tints rest on it, and a
// region that is null is recorded as white too.
constexpr Rgba32 kWhite{255, 255, 255, 255};
// A controller's shoulder buttons (the platform's controller button numbers), which the ten
// mapped buttons leave free.
constexpr KeyCode kPadUndo = platform::any_joystick_button(4);
constexpr KeyCode kPadRedo = platform::any_joystick_button(5);

// One preference entry per region: picture "cat" and region 3 give the prefix followed by "cat_3".
std::string tint_key(const std::string& picture, std::size_t region) {
  return std::string(tolvek::pref_keys::progress_tint_prefix) + picture + "_" + std::to_string(region);
}
std::string done_key(const std::string& picture) {
  return std::string(tolvek::pref_keys::progress_done_prefix) + picture;
}
std::string presses_key(const std::string& picture) {
  return std::string(tolvek::pref_keys::progress_presses_prefix) + picture;
}
// Red sits in the highest of the low four bytes: 0xFF8000FF gives 255, 128, 0, 255. Each cast
// keeps eight bits, so a negative stored value unpacks the same way.
Rgba32 colour_of(std::int64_t v) {
  return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

// Calls set_active only on a real change, since show_buttons() comes through here every frame; an
// empty reference is ignored.
void show(const platform::Ref<platform::UiObject>& obj, bool shown) {
  if (obj && obj->active_self() != shown) obj->set_active(shown);
}

// A killed write leaves its temporary file behind; nothing else would ever remove it.
void remove_unfinished_writes(const std::filesystem::path& progress) {
  // The error code keeps the filesystem calls from throwing. A missing folder ends the loop at
  // once, while a failed removal does not, because increment() overwrites the error.
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(progress, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error) && it->path().filename().string().starts_with(".partial-")) {
      std::filesystem::remove(it->path(), error);
    }
  }
}

}  // namespace

// Null when any link from the app to the texture is absent, so callers test the result before
// touching pixels.
platform::Image* Picture_History::canvas() const {
  Paint_Manager* paint = app ? app->paint.get() : nullptr;
  DrawOnImage* draw = paint ? paint->Draw.get() : nullptr;
  return draw ? draw->texture().get() : nullptr;
}

// Gives an empty key without a shelf or for an index beyond it, including the SIZE_MAX that index_
// holds while no picture is open.
std::string Picture_History::key_of(std::size_t index) const {
  const auto* shelf = object().get_component<Picture_Shelf>();
  return shelf && index < shelf->pictures().size() ? shelf->pictures()[index].key : std::string();
}

void Picture_History::load_saved() {
  const platform::DataFolder* data = scene().services().data;
  if (data && !data->root().empty()) {
    // The sweep comes before the new saver exists, so it cannot remove the temporary file of a
    // write that this saver has begun.
    remove_unfinished_writes(data->root() / "progress");
    saver_ = std::make_shared<Progress_Saver>(data->root());
  }
  // Both lists get their full size first, because read_saved() writes to slot i without checking
  // it.
  const std::size_t count = app ? app->pic.size() : 0;
  thumbnails_.assign(count, nullptr);
  finished_.assign(count, false);
  for (std::size_t i = 0; i < count; ++i) read_saved(i);
}

void Picture_History::read_saved(std::size_t i) {
  const platform::DataFolder* data = scene().services().data;
  const auto* shelf = object().get_component<Picture_Shelf>();
  const std::string key = key_of(i);
  if (key.empty() || !data || !shelf) return;
  // A key that is not empty proves that i lies within the shelf's list. The max() keeps a negative
  // region count from turning into a huge unsigned one.
  adopt_old_progress(key, std::size_t(std::max(0, shelf->pictures()[i].entry.regions)));
  const auto saved = read_progress_summary(*data, key);
  if (!saved) return;
  // The finished mark is taken even when the thumbnail is absent or cannot be decoded; the
  // thumbnail slot then stays as it was.
  finished_[i] = saved->colours.done;
  if (auto image = saved->thumbnail ? platform::decode_png(*saved->thumbnail) : nullptr) {
    thumbnails_[i] = platform::make_picture(std::move(image));
  }
}

void Picture_History::picture_added(std::size_t index) {
  // The lists only grow here: with 3 entries and index 5 they become 6 long, slots 3 and 4 being
  // null and unfinished.
  if (thumbnails_.size() <= index) {
    thumbnails_.resize(index + 1);
    finished_.resize(index + 1);
  }
  read_saved(index);
}

void Picture_History::forget_saved(std::size_t index) {
  const platform::DataFolder* data = scene().services().data;
  const std::string key = key_of(index);
  // An empty key must stop here, since the path below would then name the progress folder of all
  // pictures.
  if (key.empty() || !data || data->root().empty()) return;
  flush();  // no save of it lands after the removal
  std::error_code error;
  // A folder that does not exist is no error for remove_all, so a picture without progress passes
  // quietly.
  std::filesystem::remove_all(data->root() / "progress" / key, error);
  if (error) platform::log_line("picture progress: cannot remove " + key + ": " + error.message());
  if (index < thumbnails_.size()) thumbnails_[index] = nullptr;
  if (index < finished_.size()) finished_[index] = false;
}

// Progress kept before it became one unit: the tints, presses and finished mark in the
// preference store, the step log, canvas and thumbnail directly in the picture's folder. They are
// moved into a unit once; until that unit is written they stay where they are.
void Picture_History::adopt_old_progress(const std::string& key, std::size_t regions) {
  const platform::DataFolder* data = scene().services().data;
  platform::PrefStore* prefs = scene().services().prefs;
  // An existing unit wins over old entries, which also makes later calls for the same picture
  // return here.
  if (!data || data->root().empty() || has_progress(*data, key)) return;
  const std::string folder = progress_folder(key) + "/";
  Progress_Files files;
  bool found = false;
  if (prefs && prefs->is_open()) {
    for (std::size_t i = 0; i < regions; ++i) {
      if (!prefs->has_key(tint_key(key, i))) continue;
      // The first stored tint sizes the list and fills it with white; later calls change nothing.
      // With 4 regions and only region 2 stored, the result is white, white, its colour, white.
      files.colours.tints.resize(regions, kWhite);
      files.colours.tints[i] = colour_of(prefs->get_int(tint_key(key, i)));
      found = true;
    }
    // The mere presence of these keys counts as old progress, even when the value stored is 0.
    for (const std::string& k : {done_key(key), presses_key(key)}) found = found || prefs->has_key(k);
    files.colours.done = prefs->get_int(done_key(key), 0) != 0;
    files.colours.presses = int(std::clamp<std::int64_t>(prefs->get_int(presses_key(key), 0), 0, std::int64_t(regions)));
  }
  if (auto steps = data->read(folder + std::string(kOldStepsFile))) {
    files.steps = std::move(*steps);
    found = true;
  }
  files.canvas = data->read(folder + std::string(kOldCanvasFile));
  files.thumbnail = data->read(folder + std::string(kOldThumbnailFile));
  if (!found && !files.canvas && !files.thumbnail) return;
  // A failed write returns before any old entry is deleted, so the next call can try the move
  // again.
  if (!write_progress(*data, key, files)) {
    tell_cannot_save();
    return;
  }
  platform::log_line("Progress: moved the saved progress of " + key + " into its folder");
  if (prefs && prefs->is_open()) {
    platform::PrefStore::Batch batch(*prefs);
    for (std::size_t i = 0; i < regions; ++i) prefs->delete_key(tint_key(key, i));
    prefs->delete_key(done_key(key));
    prefs->delete_key(presses_key(key));
  }
  for (std::string_view file : {kOldStepsFile, kOldCanvasFile, kOldThumbnailFile}) data->remove(folder + std::string(file));
}

void Picture_History::tell_cannot_save() {
  if (app && app->tolvek) app->tolvek->show_msg_cannot_save();
}

void Picture_History::open(Pic& pic) {
  // The home screen leaves a picture before it opens another; one still open here cannot be
  // saved, since the canvas shows the new picture already.
  forget();
  if (!app) return;
  const auto at = std::find_if(app->pic.begin(), app->pic.end(), [&pic](const auto& p) { return p.get() == &pic; });
  if (at == app->pic.end()) return;
  // The position in app->pic is also used as the shelf index in key_of(), so both lists must keep
  // the same order.
  index_ = std::size_t(at - app->pic.begin());
  pic_ = &pic;
  const std::string key = key_of(index_);
  if (saver_) saver_->flush();  // the files of the last visit are whole
  const platform::DataFolder* data = scene().services().data;
  adopt_old_progress(key, pic.sp_renderer.size());
  // What could not be written yet is newer than what the disk holds.
  Picture_Colours colours;
  std::shared_ptr<const Image> saved_canvas;
  std::optional<Step_Log> saved_log;
  std::optional<Unit_Layout> layout;
  std::vector<std::uint8_t> blocks;
  Image* board = canvas();
  if (auto unsaved = saver_ ? saver_->unsaved(index_) : std::nullopt) {
    colours = std::move(unsaved->colours);
    saved_canvas = std::move(unsaved->canvas);
    saved_log = std::move(unsaved->log);
  } else if (auto files = data && !key.empty() ? read_progress(*data, key) : std::nullopt) {
    colours = std::move(files->colours);
    if (files->canvas) saved_canvas = platform::decode_png(*files->canvas);
    // The log is decoded against the canvas width, so without a canvas it is not read and the
    // history starts empty.
    if (board) saved_log = Step_Log::decode(files->steps, board->width());
    layout = std::move(files->layout);
    if (!saved_log) layout->steps.reset();  // written anew by the next save
    blocks = std::move(files->blocks);
  }
  const int regions = int(pic.sp_renderer.size());
  // Counts the regions that are not white after loading. With 8 regions, 5 of them coloured and 2
  // presses saved, presses_ becomes 5; with 12 saved it is cut to 8.
  int coloured = 0;
  for (std::size_t i = 0; i < pic.sp_renderer.size(); ++i) {
    if (!pic.sp_renderer[i]) continue;
    // The saved list may be shorter than the region list; regions past its end keep the colour
    // they have.
    if (i < colours.tints.size()) pic.sp_renderer[i]->color = platform::to_rgbaf(colours.tints[i]);
    if (platform::to_rgba32(pic.sp_renderer[i]->color) != kWhite) ++coloured;
  }
  // Never fewer than the regions that hold a colour: progress saved before presses were kept,
  // or a reset undone, has only its colours to go by.
  presses_ = std::clamp(std::max(colours.presses, coloured), 0, regions);
  canvas_kept_ = false;
  // The pixels are copied as one run, so a saved canvas of another size is passed over.
  if (board && saved_canvas && saved_canvas->width() == board->width() && saved_canvas->height() == board->height()) {
    std::copy_n(saved_canvas->pixels(), std::size_t(board->width()) * std::size_t(board->height()), board->mutable_pixels());
    canvas_kept_ = true;
  }
  if (board && !blocks.empty()) {
    // Blocks go over the whole canvas copied above, so they must come second. If they do not fit,
    // the layout is dropped.
    if (lay_blocks(blocks, *board)) {
      canvas_kept_ = true;
    } else if (layout) {
      platform::log_line("Progress: the canvas blocks of " + key + " do not fit; the next save writes the canvas whole");
      layout.reset();
    }
  }
  // canvas_kept_ can be true here only with a board, which in turn proves that app->paint and its
  // Draw exist.
  if (canvas_kept_) app->paint->Draw->show_changes();
  log_ = saved_log.value_or(Step_Log());
  // Taken after the restore: a copy from before it would give the first stroke's patch wrong
  // "before" pixels. The saver gets a separate copy, as committed_ changes with every step.
  committed_ = board ? platform::copy_of(*board) : nullptr;
  if (saver_ && board) saver_->opened(key, std::move(layout), log_, platform::copy_of(*board));
}

void Picture_History::leave() {
  if (!pic_) return;
  // Both calls may alter the picture or log a step, so they precede the test of dirty_. forget()
  // comes last because saving needs pic_ and index_.
  finish_replay();
  end_stroke();
  // A visit that has already saved ends with another save marked as leaving, even if nothing
  // changed since.
  if (dirty_ || saved_this_visit_) {
    save_now(true);
  } else if (saver_) {
    saver_->left(key_of(index_));
  }
  forget();
}

void Picture_History::store_presses(int presses) {
  // Kept within 0 and the number of regions; an unchanged count does not ask for a save.
  const int kept = pic_ ? std::clamp(presses, 0, int(pic_->sp_renderer.size())) : 0;
  if (!pic_ || kept == presses_) return;
  presses_ = kept;
  dirty_ = true;
}

void Picture_History::drop_unsaved() {
  forget();
  if (saver_) saver_->discard();
}

void Picture_History::forget() {
  pic_ = nullptr;
  presses_ = 0;
  // An index no list can reach, so key_of() gives an empty key and finished() gives false until
  // the next open().
  index_ = SIZE_MAX;
  log_.clear();
  committed_.reset();
  stroke_.reset();
  stroke_released_ = false;
  replay_.reset();
  dirty_ = false;
  canvas_changed_.reset();
  saved_this_visit_ = false;
}

void Picture_History::push(Step step) {
  log_.push(std::move(step));
  dirty_ = true;
}

// The region must already wear its new colour, because note_finished() reads the colours from the
// regions and not from the step.
void Picture_History::record_fill(int region, Rgba32 before, Rgba32 after) {
  if (!pic_ || before == after) return;  // a press that changes nothing is no step to undo
  finish_replay();
  // A stroke still pending was painted before this fill, so it has to enter the log first.
  end_stroke();
  Step step;
  step.kind = Step::Kind::fill;
  step.tints.push_back({region, before, after});
  note_finished();
  push(std::move(step));
}

// Must run before the brush touches the canvas; otherwise the remaining replay patches would be
// laid over the fresh paint.
void Picture_History::before_paint() { finish_replay(); }

void Picture_History::painted(IntRect block) {
  if (!pic_ || block.empty()) return;
  // Grows one rectangle around the stroke: 20 by 20 blocks at (10, 10) and (50, 10) give 60 by 20
  // at (10, 10). stroke_ is emptied when the stroke ends, canvas_changed_ when a save takes it.
  stroke_ = stroke_ ? stroke_->united(block) : block;
  canvas_changed(block);
}

void Picture_History::canvas_changed(IntRect block) {
  canvas_changed_ = canvas_changed_ ? canvas_changed_->united(block) : block;
}

// Only sets a mark; the next update() ends the stroke, and blocks reported before then still
// belong to it.
void Picture_History::release_stroke() { stroke_released_ = true; }

void Picture_History::end_stroke() {
  stroke_released_ = false;
  // The rectangle is taken out before the checks, so a stroke that cannot be recorded is not
  // carried into the next one.
  const std::optional<IntRect> rect = std::exchange(stroke_, std::nullopt);
  Image* board = canvas();
  if (!rect || !board || !committed_ || committed_->width() != board->width()) return;
  Step step;
  step.kind = Step::Kind::stroke;
  // The patch needs the old pixels from committed_ and the new ones from the board, so it is made
  // before committed_ catches up.
  step.patch = make_patch(*committed_, *board, *rect);
  const auto pixels = board->get_pixels32(*rect);
  committed_->set_pixels32(*rect, pixels);
  canvas_kept_ = true;
  if (step.patch) push(std::move(step));
}

void Picture_History::before_reset() {
  // With replay and stroke settled, committed_ and the tints noted here describe the same moment,
  // which after_reset() compares against.
  finish_replay();
  end_stroke();
  tints_before_reset_.clear();
  if (!pic_) return;
  for (const auto& region : pic_->sp_renderer) {
    tints_before_reset_.push_back(region ? platform::to_rgba32(region->color) : kWhite);
  }
}

void Picture_History::after_reset() {
  if (!pic_) return;
  Step step;
  step.kind = Step::Kind::reset;
  // Only regions that differ are noted: red, white, blue reset to white gives changes for regions
  // 0 and 2.
  for (std::size_t i = 0; i < pic_->sp_renderer.size() && i < tints_before_reset_.size(); ++i) {
    const Rgba32 now = pic_->sp_renderer[i] ? platform::to_rgba32(pic_->sp_renderer[i]->color) : kWhite;
    if (now != tints_before_reset_[i]) step.tints.push_back({int(i), tints_before_reset_[i], now});
  }
  Image* board = canvas();
  if (board && committed_ && committed_->width() == board->width()) {
    // A reset reports no painted block, so the changed rectangle is found by comparing whole
    // canvases. Tints and patch share one step, and a single undo brings both back.
    step.patch = make_patch(*committed_, *board, changed_block(*committed_, *board));
    if (step.patch) canvas_changed(step.patch->rect);
    committed_ = platform::copy_of(*board);
  }
  // Resetting a picture that was already blank adds nothing to undo.
  if (step.tints.empty() && !step.patch) return;
  note_finished();
  push(std::move(step));
}

// A pour picture is finished while every region holds a colour.
void Picture_History::note_finished() {
  if (!pic_ || index_ >= finished_.size()) return;
  // The test for an empty list is needed because all_of is true for no regions at all. A null
  // region keeps the picture unfinished.
  finished_[index_] = !pic_->sp_renderer.empty() &&
                      std::all_of(pic_->sp_renderer.begin(), pic_->sp_renderer.end(), [](const auto& region) {
                        return region && platform::to_rgba32(region->color) != kWhite;
                      });
}

void Picture_History::apply(const Step& step, bool after) {
  if (!pic_) return;
  for (const TintChange& t : step.tints) {
    // Steps can come from a saved log, so a region number is checked against the open picture
    // before use.
    if (t.region >= 0 && std::size_t(t.region) < pic_->sp_renderer.size() && pic_->sp_renderer[std::size_t(t.region)]) {
      pic_->sp_renderer[std::size_t(t.region)]->color = platform::to_rgbaf(after ? t.after : t.before);
    }
  }
  Image* board = canvas();
  if (step.patch && board && put_patch(*step.patch, after, *board)) {
    app->paint->Draw->show_changes();
    canvas_changed(step.patch->rect);
    // committed_ gets the same patch as the board; otherwise the next stroke over that spot would
    // record pixels from before this step as its "before".
    if (committed_) put_patch(*step.patch, after, *committed_);
  }
}

// A pour picture shows the tool whose work the step changes, so the player sees it change.
void Picture_History::show_mode_of(const Step& step) {
  Paint_Manager* paint = app ? app->paint.get() : nullptr;
  if (!paint || !pic_ || pic_->type != pic_type::pour) return;
  // A step with both tints and a patch, as a reset can make, matches neither case and leaves the
  // tool alone.
  const bool canvas_step = step.patch && step.tints.empty();
  const bool tints_step = !step.tints.empty() && !step.patch;
  if (canvas_step && paint->mode() != pic_type::paint) paint->btn_paint_brush();
  if (tints_step && paint->mode() != pic_type::pour) paint->btn_pain_bucket();
}

void Picture_History::btn_undo() { walk(false); }
void Picture_History::btn_redo() { walk(true); }

void Picture_History::walk(bool forward) {
  finish_replay();
  // A stroke in progress becomes a step first, so undo takes back that stroke and not the one
  // before it.
  end_stroke();
  const Step* step = forward ? log_.redo() : log_.undo();
  if (app && app->tolvek) app->tolvek->play_sound_click();
  if (!step) return;
  show_mode_of(*step);
  apply(*step, forward);
  note_finished();
  // The log's position changed along with the picture, and both go into the save.
  dirty_ = true;
}

// Back to the state before the first step shown, at once; update() then redoes them in order.
void Picture_History::btn_replay() {
  if (app && app->tolvek) app->tolvek->play_sound_click();
  if (replay_) {
    finish_replay();
  } else {
    end_stroke();
    // Copies the steps, so the replay does not depend on the log's own storage while it runs.
    const std::span<const Step> steps = log_.replay();
    Replay replay{{steps.begin(), steps.end()}, 0, 0};
    // Undoes newest first, because a step's "before" values fit only once the later steps are
    // gone: of three steps, the third, the second, then the first.
    for (auto it = replay.steps.rbegin(); it != replay.steps.rend(); ++it) apply(*it, false);
    if (!replay.steps.empty()) replay_ = std::move(replay);
  }
  // The button turns at once, whichever part of the frame pressed it.
  if (app) show_buttons();
}

void Picture_History::finish_replay() {
  if (!replay_) return;
  // Takes the replay out, then applies what was not yet shown: with 4 of 10 steps shown, indices 4
  // to 9 follow at once. The picture then matches the log again.
  Replay replay = std::move(*replay_);
  replay_.reset();
  for (std::size_t i = replay.shown; i < replay.steps.size(); ++i) apply(replay.steps[i], true);
}

platform::PictureRef Picture_History::thumbnail(std::size_t index) const {
  return index < thumbnails_.size() ? thumbnails_[index] : nullptr;
}

bool Picture_History::finished(std::size_t index) const { return index < finished_.size() && finished_[index]; }

void Picture_History::flush() {
  if (saver_) saver_->flush();
}

void Picture_History::save_now(bool leaving) {
  // Both are set before the checks below, so a call that cannot save is not repeated every frame.
  dirty_ = false;
  last_save_ = scene().time();
  Image* board = canvas();
  const auto* shelf = object().get_component<Picture_Shelf>();
  if (!saver_ || !pic_ || !board || !shelf) return;
  saved_this_visit_ = true;
  Progress_Saver::Job job;
  job.picture = index_;
  job.key = key_of(index_);
  // One entry per region, null ones included, so a tint's place in the list is its region number.
  for (const auto& region : pic_->sp_renderer) job.colours.tints.push_back(region ? platform::to_rgba32(region->color) : kWhite);
  job.colours.presses = presses_;
  job.colours.done = finished(index_);
  job.log = log_;
  job.canvas_kept = canvas_kept_;
  // Only what changed leaves the frame loop; the saver keeps the rest of the canvas.
  if (const auto changed = std::exchange(canvas_changed_, std::nullopt)) {
    // The copy starts at (0, 0) in its own image, while *changed keeps its place on the canvas: 60
    // by 20 pixels at (10, 10) become a 60 by 20 image.
    auto block = std::make_shared<Image>(changed->w, changed->h);
    block->set_pixels32({0, 0, changed->w, changed->h}, board->get_pixels32(*changed));
    job.blocks.push_back({std::move(block), *changed});
  }
  job.leaving = leaving;
  job.coloured.size = board->width();
  // A paint picture's thumbnail comes from the canvas; any other is put together from its tinted
  // regions and line drawing.
  if (pic_->type == pic_type::paint) {
    job.thumbnail_of_canvas = true;
  } else {
    for (const auto& region : pic_->sp_renderer) {
      if (!region || !region->picture || !region->picture->image) continue;
      const platform::RectTransform& t = region->object().rect_transform();
      // The width scales both axes, so the canvas is taken to be square. At width 1024, an anchor
      // of (0.25, 0.5) puts the lower-left corner at (256, 512); the size comes from the region's
      // own image.
      const float n = float(board->width());
      const IntRect rect{int(std::lround(t.anchor_min.x * n)), int(std::lround(t.anchor_min.y * n)),
                         region->picture->image->width(), region->picture->image->height()};
      job.coloured.regions.push_back({region->picture->image, rect, platform::to_rgba32(region->color)});
    }
  }
  if (pic_->sp_sketch) job.coloured.lines = pic_->sp_sketch->image;
  job.thumbnail_size = shelf->thumbnail_size();
  saver_->save(std::move(job));
}

void Picture_History::shortcut_keys() {
  // Uses app without a check, as update() has returned already when it is empty. Keys do nothing
  // while the hub has a window open.
  const platform::Input* input = scene().services().input;
  tolvek::Tolvek* hub = app->tolvek.get();
  if (!input || (hub && hub->window_count() > 0)) return;
  const bool ctrl = input->get_key(KeyCode::LeftControl) || input->get_key(KeyCode::RightControl);
  const bool shift = input->get_key(KeyCode::LeftShift) || input->get_key(KeyCode::RightShift);
  // A shoulder button the player mapped to one of the ten buttons does that instead.
  auto free_pad_key = [&](KeyCode code) {
    const tolvek::Tolvek_Gamepad* pad = app->controls ? app->controls->pad() : nullptr;
    for (int b = 0; pad && b < 10; ++b) {
      if (pad->key_of(tolvek::Gamepad_Button(b)) == code) return false;
    }
    return input->get_key_down(code);
  };
  // Undo demands that Shift is up, since Ctrl+Shift+Z means redo, as does Ctrl+Y.
  if ((ctrl && !shift && input->get_key_down(KeyCode::Z)) || free_pad_key(kPadUndo)) {
    btn_undo();
  } else if ((ctrl && (input->get_key_down(KeyCode::Y) || (shift && input->get_key_down(KeyCode::Z)))) ||
             free_pad_key(kPadRedo)) {
    btn_redo();
  }
}

void Picture_History::show_buttons() {
  const Paint_Manager* paint = app->paint.get();
  show(panel_history, pic_ && !(paint && paint->toolbars_hidden()));
  // A stroke still being drawn can be undone, because walk() ends it first, but it hides redo.
  show(obj_btn_undo, log_.can_undo() || stroke_.has_value());
  show(obj_btn_redo, log_.can_redo() && !stroke_);
  // Stays visible during a replay, when the same button stops it.
  show(obj_btn_replay, !log_.replay().empty() || replay_);
  if (platform::ImageWidget* glyph = img_icon_replay.get()) {
    if (const platform::PictureRef& icon = replay_ ? sp_icon_stop : sp_icon_replay) glyph->picture = icon;
  }
}

void Picture_History::update(float dt) {
  if (!app) return;
  if (saver_) {
    // Finished saves are collected before the test of pic_, since a thumbnail may arrive after its
    // picture was left.
    for (auto& done : saver_->take_done()) {
      if (done.picture >= thumbnails_.size() || !done.thumbnail) continue;
      thumbnails_[done.picture] = platform::make_picture(std::move(done.thumbnail));
      app->show_thumb(int(done.picture));
    }
    if (saver_->take_failed()) tell_cannot_save();
  }
  if (!pic_) return;
  // Ends the released stroke before the keys are read and before a save, so both see it as a step.
  if (stroke_released_) end_stroke();
  if (app->painting_shown()) shortcut_keys();
  if (replay_) {
    replay_->clock += dt;
    const std::size_t n = replay_->steps.size();
    // Time sets how many steps should be visible: with replay_seconds 4 and 10 steps, a clock of 1
    // gives 2.5, so 2 are due. A long frame applies several, and a length of 0 shows all at once.
    const float share = replay_seconds > 0 ? std::min(1.0f, replay_->clock / replay_seconds) : 1.0f;
    const auto due = std::min(n, std::size_t(std::floor(share * float(n))));
    while (replay_ && replay_->shown < due) apply(replay_->steps[replay_->shown++], true);
    if (replay_ && replay_->shown == n) replay_.reset();
  }
  // No periodic save during a replay, when the picture shows an older state than its log.
  if (dirty_ && !replay_ && scene().time() - last_save_ >= save_period) save_now();
  show_buttons();
}

}  // namespace colouring
