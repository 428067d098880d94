/*
 * Leads a picture from a chosen, typed or dropped file, or a camera photo, through a preview into
 * the player's shelf. begin() has the worker read the source and draw its first lines, and the
 * result opens the preview window. Slider moves redraw the lines through preview_detail(); Add
 * goes to confirm(), which builds and stores the picture on the worker. Jobs work on captured
 * values, while members change in the functions they return, which update() runs on the frame
 * loop. busy_ spans the whole path, preview included, and is released by a failed read, a window
 * that does not open, cancelling or a completed add.
 */
#include "game/import/picture_import.h"

#include "framework/camera/tolvek_camera.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/tolvek_ui.h"
#include "framework/hub/window_input.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "framework/user/window_user_login.h"
#include "game/apps.h"
#include "game/art_paths.h"
#include "game/import/line_art.h"
#include "game/import/own_pictures.h"
#include "game/import/picture_builder.h"
#include "game/picture_history.h"
#include "game/picture_shelf.h"
#include "platform/base/log.h"
#include "platform/image/png_codec.h"
#include "platform/interfaces/file_chooser.h"
#include "platform/interfaces/input.h"
#include "platform/ui/scene.h"

namespace colouring::import {

namespace fs = std::filesystem;

namespace {

// The key looks up the translation and also names the failure in the log; the English text is
// handed to the lookup beside it.
struct FailureText {
  const char* key;
  const char* english;
};

FailureText failure_text(ImportFailure failure) {
  switch (failure) {
    case ImportFailure::unreadable:
      return {"import_error_unreadable", "This file cannot be read."};
    case ImportFailure::not_an_image:
      return {"import_error_not_image", "This file is not a picture the game can open. Choose a PNG, JPEG or SVG file."};
    case ImportFailure::too_many_bytes:
      return {"import_error_too_large",
              "This file is too large. A PNG or JPEG may have up to 64 MB, an SVG up to 4 MB."};
    case ImportFailure::too_many_pixels:
      return {"import_error_too_many_pixels",
              "This picture is too large. It may have up to 50 megapixels and 16384 pixels a side."};
    case ImportFailure::unsafe_svg:
      return {"import_error_unsafe_svg",
              "This SVG refers to other files, holds a script or has impossible sizes, so it is not opened."};
    case ImportFailure::no_closed_region:
      return {"import_error_no_region",
              "The lines of this picture close no area to colour. Try more lines, or a drawing with closed shapes."};
    case ImportFailure::cannot_store:
      return {"import_error_store", "The picture cannot be kept: the game's data folder cannot be written."};
  }
  // Reached only by a value outside the cases above. The switch has no default, so a compiler can
  // warn when a new failure lacks its text.
  return {"import_error_unreadable", "This file cannot be read."};
}

// Runs on the worker. It uses the same find_lines() as build_picture(), so the preview at a given
// detail shows the lines that will be stored.
std::shared_ptr<platform::Image> lines_at(const ImportSource& source, float detail) {
  return line_layer(find_lines(source, detail));
}

std::string text_of(const platform::Scene& scene, const char* key, const char* english) {
  return tolvek::localized(scene, key, english);
}

}  // namespace

void Picture_Import::visit_refs(platform::RefVisitor& v) { v(tolvek, app, window_preview_template, preview_); }

void Picture_Import::btn_add_picture() {
  if (busy_ || !tolvek) return;
  tolvek->play_sound_click();
  const std::string title = text_of(scene(), "import_title", "Add picture");
  // start() only opens the chooser; the chosen path arrives later, when update() calls take().
  if (platform::FileChooser* chooser = scene().services().file_chooser; chooser && chooser->start(title)) return;
  // No chooser on this desktop: the player types the file's path.
  tolvek::Tolvek_Window_Input* input =
      tolvek->show_input(title, text_of(scene(), "import_path_tip", "The path of a PNG, JPEG or SVG file"), "");
  if (!input) return;
  input->set_act_done([this](const std::string& path) {
    if (!path.empty()) import_file(path);
  });
}

void Picture_Import::btn_camera() {
  if (busy_ || !tolvek) return;
  // The cast gives null both when there is no camera and when it is of another type, and the
  // button then does nothing.
  if (auto* camera = dynamic_cast<tolvek::Tolvek_camera*>(tolvek->camera_pro.get())) camera->show_camera();
}

void Picture_Import::import_file(const fs::path& file) {
  // The file name without its extension becomes the title: "cat.png" is stored as "cat".
  std::string title = file.stem().string();
  if (title.empty()) title = text_of(scene(), "import_default_title", "My picture");
  const int size = picture_size;
  // Filled by the read job and read again by confirm()'s job. Both run on the one worker thread in
  // posting order, so the vector needs no lock.
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  begin(
      [file, size, bytes]() -> SourceResult {
        // Every result other than success or excess size is reported as unreadable.
        switch (read_whole_file(file, kMaxImportBytes, *bytes)) {
          case FileRead::ok:
            return source_from_bytes(*bytes, size);
          case FileRead::too_large:
            return ImportFailure::too_many_bytes;
          default:
            return ImportFailure::unreadable;
        }
      },
      std::move(title));
  source_bytes_ = bytes;
}

void Picture_Import::import_photo(const platform::Image& photo) {
  const int size = picture_size;
  // The job runs after this call has returned, when the caller's image may be gone, so it works on
  // a copy.
  auto copy = std::make_shared<platform::Image>(photo);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  // A photo has no file of its own, so its PNG encoding takes the place of the source bytes that
  // are stored with the picture.
  begin(
      [copy, size, bytes]() -> SourceResult {
        *bytes = platform::encode_png(*copy);
        return source_from_image(*copy, size);
      },
      text_of(scene(), "import_photo_title", "Photo"));
  source_bytes_ = bytes;
}

// The first import creates the worker, and later ones reuse it. The read function runs on the
// worker's thread and must not touch members of this object.
void Picture_Import::begin(std::function<SourceResult()> read, std::string title) {
  if (busy_) return;
  if (!worker_) worker_ = std::make_shared<Import_Worker>();
  busy_ = true;
  title_ = std::move(title);
  if (tolvek) tolvek->show_loading();
  worker_->post([this, read = std::move(read)]() -> Import_Worker::Done {
    SourceResult result = read();
    std::shared_ptr<platform::Image> lines;
    // Stays null after a failed read, where the function below returns before using it.
    if (auto* source = std::get_if<ImportSource>(&result)) lines = lines_at(*source, kDefaultDetail);
    return [this, result = std::move(result), lines]() mutable {
      if (tolvek) tolvek->hide_loading();
      if (auto* failure = std::get_if<ImportFailure>(&result)) {
        busy_ = false;
        show_failure(*failure);
        return;
      }
      // Shared and const, so a job still running keeps the image alive after cancel() has reset
      // source_, and no job can alter it for another.
      source_ = std::make_shared<const ImportSource>(std::move(std::get<ImportSource>(result)));
      show_preview(lines);
    };
  });
}

// Leaves busy_ to the caller: a failed read releases it first, while a failed confirm() keeps it
// because the preview is still open.
void Picture_Import::show_failure(ImportFailure failure) {
  const FailureText text = failure_text(failure);
  platform::log_line(std::string("picture import: refused (") + text.key + ")");
  if (tolvek) tolvek->show_msg(text_of(scene(), "import_title", "Add picture"), text_of(scene(), text.key, text.english),
                               tolvek::Msg_Icon::Error);
}

void Picture_Import::show_preview(std::shared_ptr<platform::Image> lines) {
  auto* window = tolvek ? tolvek::open_window<Import_Preview>(*tolvek, window_preview_template, "import preview") : nullptr;
  if (!window) {
    busy_ = false;
    return;
  }
  window->object().set_name("Window Import Preview");
  window->owner = this;
  preview_ = window;
  window->show_lines(std::move(lines));
  if (window->slider_detail) {
    // The lines shown were drawn at kDefaultDetail in begin(), so the slider has to start at that
    // value to match them.
    window->slider_detail->set_value_without_notify(kDefaultDetail);
    window->slider_detail->on_value_changed = [this](float v) { preview_detail(v); };
  }
  tolvek::hand_window_to_console(*tolvek, window->UI.get());
}

// Keeps at most one redraw in flight and remembers just the newest value asked for meanwhile. If
// the slider passes 0.6, 0.7 and 0.8 while 0.6 is being drawn, 0.7 is overwritten and 0.8 is drawn
// next, so a long drag builds up no queue.
void Picture_Import::preview_detail(float detail) {
  // A value still waiting when the preview was cancelled ends here, because source_ is then empty.
  if (!source_ || !worker_) return;
  if (previewing_) {
    wanted_detail_ = detail;
    return;
  }
  previewing_ = true;
  worker_->post([this, source = source_, detail]() -> Import_Worker::Done {
    auto lines = lines_at(*source, detail);
    return [this, lines] {
      // Must be cleared before preview_detail() is called below, which would otherwise store the
      // value again and post nothing.
      previewing_ = false;
      // The window may have closed while the lines were being drawn.
      if (Import_Preview* window = preview_.get()) window->show_lines(lines);
      if (wanted_detail_) {
        const float next = *wanted_detail_;
        wanted_detail_.reset();
        preview_detail(next);
      }
    };
  });
}

void Picture_Import::confirm(float detail) {
  auto* shelf = object().get_component<Picture_Shelf>();
  if (!source_ || !worker_ || !shelf) return;
  if (tolvek) tolvek->show_loading();
  // The shelf is asked here, on the frame loop, so that the job needs only plain copies of its
  // answers.
  const fs::path root = shelf->own_pictures_root();
  const int thumbnail = shelf->thumbnail_size();
  worker_->post([this, source = source_, bytes = source_bytes_, title = title_, detail, root,
                 thumbnail]() -> Import_Worker::Done {
    auto built = build_picture(*source, detail, thumbnail);
    std::optional<OwnPicture> stored;
    // Holds for a picture that was built but not stored; a failed build replaces it with its own
    // reason.
    ImportFailure failure = ImportFailure::cannot_store;
    if (auto* picture = std::get_if<BuiltPicture>(&built)) {
      stored = store_own_picture(root, bytes ? *bytes : std::vector<std::uint8_t>(), title, *picture);
    } else {
      failure = std::get<ImportFailure>(built);
    }
    return [this, stored, failure] {
      if (tolvek) tolvek->hide_loading();
      if (!stored) {
        show_failure(failure);  // the preview stays, for another number of lines
        return;
      }
      // Looked up afresh, since frames have passed since the job was posted.
      auto* shelf = object().get_component<Picture_Shelf>();
      // Closes the window's UI directly; Import_Preview::close() would call cancel() on an import
      // that has succeeded.
      if (Import_Preview* window = preview_.get()) window->object().get_component<tolvek::Tolvek_UI>()->close();
      preview_ = nullptr;
      source_.reset();
      busy_ = false;
      if (shelf) added(shelf->add_own(*stored));
    };
  });
}

// Leaves a painting that is open before the new picture is added and started. The index is the one
// the shelf gave the picture, used for both calls.
void Picture_Import::added(std::size_t index) {
  Apps* home = app.get();
  if (!home) return;
  if (home->painting_shown()) home->btn_back_home();
  home->add_own_picture(index);
  home->btn_play(int(index));
}

// Withdraws no job: one already posted finishes on its own reference to the source.
void Picture_Import::cancel() {
  preview_ = nullptr;
  source_.reset();
  source_bytes_.reset();
  busy_ = false;
}

void Picture_Import::ask_remove(std::size_t index) {
  if (!tolvek) return;
  // Three steps, each inside the callback of the one before: the grown-up check, the question,
  // then the removal.
  tolvek->ask_grown_up([this, index] {
    tolvek->show_msg(text_of(scene(), "import_remove_title", "Remove picture"),
                     text_of(scene(), "import_remove_question", "Remove this picture and its colouring?"),
                     [this, index] {
                       // Fetched when the question is answered, which may be long after it was
                       // asked.
                       auto* shelf = object().get_component<Picture_Shelf>();
                       Apps* home = app.get();
                       if (!shelf || !home) return;
                       if (home->history) home->history->forget_saved(index);
                       // The home screen is told only when the shelf reports the picture removed.
                       if (shelf->remove_own(index)) home->own_picture_removed(index);
                     },
                     [] {});
  });
}

void Picture_Import::update(float) {

  platform::Services& services = scene().services();
  if (!services.dropped_files.empty()) {
    // The list is emptied even during an import, so files dropped then are discarded rather than
    // opened later.
    auto dropped = std::exchange(services.dropped_files, {});
    if (!busy_) import_file(dropped.front());  // one picture at a time
  }
  if (services.file_chooser) {
    if (auto chosen = services.file_chooser->take(); chosen && !chosen->empty()) import_file(*chosen);
  }
  if (worker_) {
    // The finished functions run without the worker's mutex held, so one may post the next job, as
    // a preview redraw does.
    for (auto& done : worker_->take_done()) done();
  }
}

// --- the preview window ----------------------------------------------------------------------

void Import_Preview::show_lines(std::shared_ptr<platform::Image> lines) {
  // Null lines leave the picture already shown in place.
  if (img_lines && lines) img_lines->picture = platform::make_picture(std::move(lines));
}

// Without a slider this is the detail the first preview was drawn at.
float Import_Preview::detail() const { return slider_detail ? slider_detail->value() : kDefaultDetail; }

void Import_Preview::btn_add() {
  // Passes the slider's present value, so Add need not wait for a redraw still under way.
  if (Picture_Import* import = owner.get()) import->confirm(detail());
}

void Import_Preview::close() {
  if (Picture_Import* import = owner.get()) import->cancel();
  // With owner empty, a later Add or Return does nothing.
  owner = nullptr;
  if (UI) UI->close();
}

// With the game's console, Return presses the focused button, which the window starts on its Add
// button; without one, Return adds here.
void Import_Preview::update(float) {
  // Null once close() has cleared the owner, which ends the update below.
  tolvek::Tolvek* hub = owner ? owner->tolvek.get() : nullptr;
  if (!hub || hub->game) return;
  const platform::Input* input = scene().services().input;
  if (!input || !(input->get_key_down(platform::KeyCode::Return) || input->get_key_down(platform::KeyCode::KeypadEnter)))
    return;
  // Only while it is the window on top (not under a message it raised).
  if (hub->window_count() > 0 && hub->window_at(hub->window_count() - 1) == &object()) btn_add();
}

}  // namespace colouring::import
