/*
 * Prints the open picture in two halves: the frame loop asks the player, waits for the printer's
 * name and gathers a PageWork, and a std::async thread turns that into a PDF and prints or saves
 * it. Control runs from the question through the wait for the name to make_page, then to run on
 * the thread, and comes back through show_when_done to a message. The two halves meet only in
 * futures: printer_ carries the name and job_ the Outcome. An empty printer name means no printer
 * from end to end, and an Outcome with neither field set means failure.
 */
#include "game/picture_print.h"

#include <system_error>

#include "framework/hub/tolvek.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "game/apps.h"
#include "game/art_paths.h"
#include "game/done_msg.h"
#include "game/draw_on_image.h"
#include "game/paint_manager.h"
#include "game/picture_shelf.h"
#include "platform/base/log.h"
#include "platform/image/pdf_page.h"
#include "platform/store/file_write.h"
#include "platform/ui/scene.h"

namespace colouring {

namespace fs = std::filesystem;

namespace {

// The element of a picture's drawing that holds its lines.
constexpr std::string_view kLinesElement = "lines";

// What a page is made of, gathered on the frame loop; the thread reads nothing the game changes.
struct PageWork {
  std::optional<PictureLayers> colours;  // without the lines; none for a blank page
  platform::PictureRef lines;            // the lines' raster, for a picture without a drawing
  int width = 0, height = 0;
  // Empty when the picture has no drawing or is not on the shelf; page_pdf then falls back to the
  // raster in `lines`.
  fs::path art;  // the picture's SVG
  std::string title, stem, printer;
  std::vector<fs::path> folders;
  fs::path spool;
  // Borrowed, and used on the thread, so it has to outlive the job.
  platform::Device* device = nullptr;
};

// Stacks the page from up to two parts: the composed colours below, left out for a blank page, and
// the lines above. The page struct holds raw pointers to `under` and `svg`, so both locals must
// live until pdf_page returns.
std::vector<std::uint8_t> page_pdf(const PageWork& work) {
  std::shared_ptr<platform::Image> under = work.colours ? compose(*work.colours) : nullptr;
  std::optional<platform::SvgDocument> svg;
  if (const auto bytes = work.art.empty() ? std::nullopt : read_art_file(work.art)) svg = platform::SvgDocument::parse(*bytes);
  // A drawing without the lines element is let go here, which makes the next statement choose the
  // raster lines; otherwise the page would name an element that is not there.
  if (svg && !svg->has_element(kLinesElement)) svg.reset();
  platform::PdfPicture page{work.width, work.height, under.get(), svg ? &*svg : nullptr, kLinesElement,
                            svg || !work.lines ? nullptr : work.lines->image.get()};
  return platform::pdf_page(page, platform::paper_of_environment(), work.title);
}

// Hands the page to the printer through a spool file of its own, removed once it is handed over.
bool send_to_printer(const PageWork& work, const std::vector<std::uint8_t>& pdf) {
  // Leaving before anything touches the disk lets run go straight to saving the PDF.
  if (work.printer.empty() || !work.device) return false;
  std::error_code error;
  fs::create_directories(work.spool, error);
  const auto file = platform::write_new_file(work.spool, work.stem, ".pdf", pdf);
  if (!file) return false;
  const bool sent = work.device->print_pdf(work.printer, file->string(), work.title);
  // The spool file goes whether or not the device took the page, since a refused page is saved
  // afresh by run. The error_code overload keeps a failed removal from throwing.
  fs::remove(*file, error);
  return sent;
}

// Tries the printer first and the export folders second, so a printer that refuses the page still
// leaves the player a PDF. At most one field of the result is set: `printer` when it was sent,
// `file` when it was saved, neither when the PDF came out empty or could not be written.
Picture_Print::Outcome run(const PageWork& work) {
  const std::vector<std::uint8_t> pdf = page_pdf(work);
  if (pdf.empty()) return {};
  if (send_to_printer(work, pdf)) return {std::nullopt, work.printer};
  return {save_new_file(pdf, work.folders, work.stem, ".pdf"), {}};
}

}  // namespace

void Picture_Print::btn_print() {
  Paint_Manager* manager = paint.get();
  tolvek::Tolvek* hub = manager && manager->app ? manager->app->tolvek.get() : nullptr;
  if (!hub) return;
  hub->play_sound_click();
  platform::Device* device = scene().services().device;
  // Started before the question is shown, so the look-up uses the time the player takes to answer.
  // The lambda captures the device and not this component, and a null device yields an empty name.
  printer_ = std::async(std::launch::async, [device] { return device ? device->printer_name() : std::string(); }).share();
  tolvek::Tolvek_Window_Msg* msg =
      hub->show_msg(tolvek::localized(scene(), "game_print_title", "Print"),
                    tolvek::localized(scene(), "game_print_question", "Print a blank page to colour, or your picture as it is?"),
                    tolvek::Msg_Icon::Question);
  if (!msg) return;
  platform::Ref<tolvek::Tolvek_Window_Msg> window(msg);
  platform::Ref<Picture_Print> self(this);
  // The buttons may be pressed after the window or this component has gone, so both are held as
  // Refs and tested. The window closes first, because print may put up another one.
  auto choice = [window, self](bool coloured) {
    return [window, self, coloured] {
      if (window) window->close();
      if (self) self->print(coloured);
    };
  };
  msg->add_btn_msg(tolvek::localized(scene(), "game_print_blank", "Blank page"), choice(false));
  msg->add_btn_msg(tolvek::localized(scene(), "game_print_coloured", "As coloured"), choice(true));
  msg->update_btns_gamepad_console();
}

void Picture_Print::print(bool coloured) { tasks().start(print_when_printer_known(coloured)); }

platform::FrameTask Picture_Print::print_when_printer_known(bool coloured) {
  // The look-up started when the question opened; a print service that has not answered within
  // two seconds counts as none. The frame loop waits for it without stopping.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // An invalid future ends the wait at once: print called without the question before it finds no
  // printer and saves the PDF.
  co_await platform::wait_until([this, deadline] {
    return !printer_.valid() || printer_.wait_for(std::chrono::seconds(0)) == std::future_status::ready ||
           std::chrono::steady_clock::now() >= deadline;
  });
  std::string printer;
  // get() would block on a look-up still running, so it is called only when the result is ready.
  if (printer_.valid() && printer_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) printer = printer_.get();
  printer_ = {};
  // Looked up only now, after the wait, because the painting screen or the hub may have changed
  // over those frames.
  Paint_Manager* manager = paint.get();
  tolvek::Tolvek* hub = manager && manager->app ? manager->app->tolvek.get() : nullptr;
  if (!hub) co_return;
  if (printer.empty()) {
    make_page(coloured, printer);
    co_return;
  }
  platform::Ref<Picture_Print> self(this);
  hub->ask_grown_up([self, coloured, printer] {
    if (self) self->make_page(coloured, printer);
  });
}

// Runs on the frame loop and copies or moves what the page needs into a PageWork. Without an open
// picture, or without layers for it, it reports failure and starts no thread.
void Picture_Print::make_page(bool coloured, const std::string& printer) {
  Paint_Manager* manager = paint.get();
  const Pic* pic = manager ? manager->picture() : nullptr;
  auto layers = pic ? picture_layers(*pic, manager->mode(), manager->Draw.get()) : std::nullopt;
  if (!layers) return show_outcome({});
  PageWork work;
  work.width = layers->width;
  work.height = layers->height;
  // The lines must be taken before the pop, and the pop must come before the move: the colours
  // then hold no lines, which page_pdf draws separately on top.
  work.lines = layers->layers.back().picture;  // the lines lie on top
  layers->layers.pop_back();
  if (coloured) work.colours = std::move(layers);
  const auto* shelf = object().get_component<Picture_Shelf>();
  if (const Picture_Shelf::Shelved* shelved = shelf ? shelf->shelved_of(*pic) : nullptr) {
    work.art = shelf->art_file(*shelved);
    work.title = shelved->entry.title;
  }
  const platform::Device* clock = scene().services().device;
  work.stem = export_stem(picture_file_name(object(), *pic), clock ? clock->local_date_time() : platform::LocalDateTime{});
  work.printer = printer;
  work.folders = export_folders(places);
  work.spool = spool;
  work.device = scene().services().device;
  wait();  // one page at a time, so the messages come in the order of the presses
  // The lambda owns the PageWork, so the thread reads nothing from this component and the result
  // comes back only through the future.
  job_ = std::async(std::launch::async, [work = std::move(work)] { return run(work); }).share();
  tasks().start(show_when_done());
}

void Picture_Print::wait() const {
  if (job_.valid()) job_.wait();
}

platform::FrameTask Picture_Print::show_when_done() {
  co_await platform::wait_until(
      [this] { return !job_.valid() || job_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  if (!job_.valid()) co_return;
  // Copied, not bound to a reference: shared_future::get returns a reference into the shared
  // state, which the next line may free.
  const Outcome outcome = job_.get();
  job_ = {};
  show_outcome(outcome);
}

// Chooses the message by which field is set, the printer first, then the file, and failure when
// both are empty. Without a hub the outcome goes unreported.
void Picture_Print::show_outcome(const Outcome& outcome) {
  tolvek::Tolvek* hub = paint && paint->app ? paint->app->tolvek.get() : nullptr;
  if (!hub) return;
  if (!outcome.printer.empty()) {
    show_done_msg(*hub, tolvek::localized(scene(), "game_print_sent_title", "Sent to the printer"),
                  tolvek::localized(scene(), "game_print_sent", "The page is on its way to the printer:") + "\n" +
                      outcome.printer,
                  tolvek::Msg_Icon::Success);
  } else if (outcome.file) {
    show_done_msg(*hub, tolvek::localized(scene(), "game_print_saved_title", "Page saved"),
                  tolvek::localized(scene(), "game_print_saved", "No printer was found, so the page is saved as a PDF in:") +
                      "\n" + outcome.file->parent_path().string() + "\n" + outcome.file->filename().string(),
                  tolvek::Msg_Icon::Success);
  } else {
    show_done_msg(*hub, tolvek::localized(scene(), "game_print_failed_title", "Not printed"),
                  tolvek::localized(scene(), "game_print_failed", "The page could not be made. Is the disk full?"),
                  tolvek::Msg_Icon::Error);
  }
}

}  // namespace colouring
