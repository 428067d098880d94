/*
 * Carries a picture pack from the tap on the tile to the pictures on the grid. The server's list,
 * or the stored one, fills a box whose buttons start a download or a removal. A download passes
 * from the fetch_pack coroutine to downloaded(), whose job checks and stores the pack on the
 * worker; update() then runs the job's result, which ends in added() or refused(). busy_ stays set
 * from the start of a download to that end or the player's cancel, and keeps another download,
 * list request or removal from starting meanwhile.
 */
#include "game/packs/picture_packs.h"

#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_loading.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "game/apps.h"
#include "game/import/import_worker.h"
#include "game/picture_history.h"
#include "game/picture_shelf.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/net/http_client.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace colouring::packs {

namespace {

// A download that gets no byte for this long (game time) is given up.
constexpr double kStallSeconds = 10.0;

std::string title_text(const platform::Scene& scene) { return tolvek::localized(scene, "packs_title", "More pictures"); }

}  // namespace

void Picture_Packs::visit_refs(platform::RefVisitor& v) { v(tolvek, app, box_); }

std::string Picture_Packs::lang() const {
  const platform::PrefStore* prefs = scene().services().prefs;
  return prefs ? prefs->get_string(tolvek::pref_keys::lang, "en") : "en";
}

void Picture_Packs::load_installed() {
  const auto* shelf = object().get_component<Picture_Shelf>();
  installed_ = shelf ? list_installed_packs(shelf->own_pictures_root()) : std::vector<InstalledPack>();
}

bool Picture_Packs::installed(const std::string& key) const {
  for (const InstalledPack& pack : installed_)
    if (pack.key == key) return true;
  return false;
}

std::string Picture_Packs::pack_name(const std::string& key) const {
  for (const InstalledPack& pack : installed_)
    if (pack.key == key) return text_in(pack.name, lang());
  return {};
}

void Picture_Packs::btn_more_pictures() {
  if (busy_ || !tolvek) return;
  tolvek->play_sound_click();
  const auto* shelf = object().get_component<Picture_Shelf>();
  // The root is captured by value, so the reply callbacks can read and store the list without
  // asking the shelf again. With no shelf it stays empty, and the stored list then reads as empty.
  const std::filesystem::path root = shelf ? shelf->own_pictures_root() : std::filesystem::path();
  platform::Ref<Picture_Packs> self(this);
  tolvek->send(
      tolvek->frm_act("list_picture_pack"),
      [self, root](const std::string& text) {
        if (!self) return;
        auto list = parse_pack_list(text);
        if (!list) {
          platform::log_line("picture packs: the server's list is no list of packs");
          self->show_box(read_stored_list(root));
          return;
        }
        // Stored once it has parsed, so a broken reply does not replace the last good list.
        store_list(root, text);
        self->show_box(std::move(*list));
      },
      [self, root](const std::string&) {
        if (self) self->show_box(read_stored_list(root));  // under the hub's message saying why
      });
}

void Picture_Packs::show_box(std::vector<PackListing> list) {
  listed_ = std::move(list);
  if (box_) box_->close();
  box_ = nullptr;
  if (!tolvek) return;
  if (listed_.empty()) {
    tolvek->show_msg(title_text(scene()),
                     tolvek::localized(scene(), "packs_none",
                                       "No picture packs can be had now. Try again when the game is online."),
                     tolvek::Msg_Icon::Alert);
    return;
  }
  tolvek::Tolvek_Box* box = tolvek->Create_Box(title_text(scene()), icon_packs);
  if (!box) return;
  box->object().set_name("Window Picture Packs");
  box_ = box;
  const std::string pictures_word = tolvek::localized(scene(), "packs_pictures", "pictures");
  platform::Ref<Picture_Packs> self(this);
  for (const PackListing& pack : listed_) {
    tolvek::Tolvek_Box_Item* row = box->create_item("pack_" + pack.key);
    if (!row) continue;
    row->set_title(pack.name);
    // A tip "Farm animals" with 12 pictures reads "Farm animals (12 pictures)".
    row->set_tip(pack.tip + " (" + std::to_string(pack.count) + " " + pictures_word + ")");
    row->set_icon(icon_packs);
    tolvek->get_img(pack.icon, row->img_icon);
    // The callbacks outlive this loop, so they hold their own copy of the key rather than a
    // reference into listed_, which the next list replaces.
    const std::string key = pack.key;
    row->set_act([self, key] {
      if (self) self->download(key);
    });
    if (tolvek::Tolvek_Box_Btn_Item* btn = row->create_item()) {
      btn->object().set_name("btn_download");
      btn->set_icon(icon_download);
      btn->set_color(tolvek->color_highlight);
      btn->set_act([self, key] {
        if (self) self->download(key);
      });
    }
    // An installed pack keeps its download button, so it can be fetched again in place of the
    // older copy; the remove button alone depends on being installed.
    if (!installed(key)) continue;
    if (tolvek::Tolvek_Box_Btn_Item* btn = row->create_item()) {
      btn->object().set_name("btn_remove");
      btn->set_icon(icon_remove);
      btn->set_color(tolvek->color_highlight);
      btn->set_act([self, key] {
        if (self) self->ask_remove(key);
      });
    }
  }
  box->update_gamepad_cosonle_control();
}

namespace {

// The pack's reply, with the loading window's bar following the transfer.
platform::FrameTask fetch_pack(platform::Ref<tolvek::Tolvek> hub, platform::Ref<Picture_Packs> self, std::string key,
                               std::shared_ptr<bool> ended,
                               std::function<void(std::string, std::vector<std::uint8_t>)> done,
                               std::function<void(std::string)> fail) {
  // Taken once at the start, so a loading window opened later by something else is neither moved
  // nor closed by this transfer.
  platform::Ref<tolvek::Tolvek_Window_Loading> own_loading = hub ? hub->get_loading_cur() : nullptr;
  platform::HttpClient* http = hub ? hub->scene().services().http : nullptr;
  platform::HttpResult result;
  if (http) {
    platform::PostForm form = hub->frm_act("download_picture_pack");
    form.add_field("key", key);
    // A little over the limit, so a pack over it is told apart from a transfer that failed.
    auto request = http->post(hub->get_url(), form, kMaxPackBytes + 1);
    const platform::Clock& clock = hub->scene().game_clock();
    std::size_t received = 0;
    double last_byte = clock.now();
    while (!request->done()) {
      if (tolvek::Tolvek_Window_Loading* l = own_loading.get(); l && l->slider_loading)
        l->slider_loading->set_value(float(request->progress()));
      // A change in the byte count restarts the wait: with the last byte at 100 s, the transfer is
      // aborted on the first frame after 110 s. A slow transfer that keeps moving is not given up.
      if (request->bytes_received() != received) {
        received = request->bytes_received();
        last_byte = clock.now();
      } else if (clock.now() - last_byte > kStallSeconds) {
        request->abort();  // a server that stopped sending keeps no one waiting
        break;
      }
      co_await platform::next_frame();
    }
    result = request->result();
    // The loop's abort and other failures arrive here alike, so the time since the last byte
    // decides whether the message names the stall.
    if (!result.success && clock.now() - last_byte > kStallSeconds) result.error = "the server stopped sending";
    if (hub) hub->note_server_answer(result);
  } else {
    result.error = "no HTTP client on this platform";
  }
  *ended = true;
  // ended is set before the window closes, so a cancel action running from here on leaves busy_ to
  // the steps that follow.
  if (own_loading) own_loading->close();
  if (!self) co_return;
  if (result.success) done(std::move(key), std::move(result.body));
  else fail(result.error);
}

}  // namespace

void Picture_Packs::download(const std::string& key) {
  if (busy_ || !tolvek || !is_pack_key(key)) return;
  busy_ = true;
  platform::Ref<Picture_Packs> self(this);
  auto ended = std::make_shared<bool>(false);
  tolvek::Tolvek_Window_Loading* loading = tolvek->show_loading_with_process_bar(fetch_pack(
      tolvek, self, key, ended,
      [self](std::string k, std::vector<std::uint8_t> reply) {
        if (self) self->downloaded(std::move(k), std::move(reply));
      },
      [self](std::string error) {
        if (!self) return;
        self->refused("the download failed: " + error);
      }));
  if (!loading) {
    busy_ = false;
    return;
  }
  // A download stopped by the player (the window's cancel) changes nothing either.
  loading->set_act_cancel_session([self, ended] {
    // Once the transfer is over, the reply is being checked or refused and busy_ is released
    // there; releasing it here too would let a second download start in the middle.
    if (self && !*ended) self->busy_ = false;
  });
}

void Picture_Packs::downloaded(std::string key, std::vector<std::uint8_t> reply) {
  auto* shelf = object().get_component<Picture_Shelf>();
  // busy_ is still set from download(), so this early way out has to release it.
  if (!shelf || !tolvek) {
    busy_ = false;
    return;
  }
  if (!worker_) worker_ = std::make_shared<import::Import_Worker>();
  tolvek->show_loading();
  const std::filesystem::path root = shelf->own_pictures_root();
  // Checking up to 4 MiB and writing the files would hold up the frames, so both happen in the
  // job. What it returns is run by update(), and the hub, the grid and the fields are left until
  // then.
  worker_->post([this, key = std::move(key), reply = std::move(reply), root]() -> import::Import_Worker::Done {
    auto checked = check_pack(reply, key);
    std::string why;
    std::optional<InstalledPack> stored;
    if (auto* pack = std::get_if<Pack>(&checked)) {
      stored = store_pack(root, *pack);
      if (!stored) why = "the data folder cannot take it";
    } else {
      why = std::get<std::string>(checked);
    }
    return [this, stored = std::move(stored), why] {
      if (tolvek) tolvek->hide_loading();
      if (stored) added(std::move(*stored));
      else refused(why);
    };
  });
}

// Serves a failed transfer as well as a pack that failed its check or could not be stored: the
// exact reason goes to the log, the player gets one general text.
void Picture_Packs::refused(const std::string& why) {
  busy_ = false;
  platform::log_line("picture packs: refused (" + why + ")");
  if (tolvek)
    tolvek->show_msg(title_text(scene()),
                     tolvek::localized(scene(), "packs_refused",
                                       "This picture pack could not be downloaded or is damaged, so nothing was changed."),
                     tolvek::Msg_Icon::Error);
}

void Picture_Packs::added(InstalledPack pack) {
  busy_ = false;
  auto* shelf = object().get_component<Picture_Shelf>();
  Apps* home = app.get();
  if (!shelf || !home) return;
  // A newer version of an installed pack takes the older one's place.
  home->pictures_removed(shelf->forget_pack(pack.key));
  std::erase_if(installed_, [&pack](const InstalledPack& p) { return p.key == pack.key; });
  // add_pack needs the pack whole, so it comes before the move into installed_. The earlier copy
  // was erased above, which keeps one entry per key.
  const std::vector<std::size_t> indices = shelf->add_pack(pack);
  installed_.push_back(std::move(pack));
  if (box_) box_->close();
  box_ = nullptr;
  if (home->painting_shown()) home->btn_back_home();
  home->add_pictures(indices);
  if (!indices.empty()) home->btn_play(int(indices.front()));
}

void Picture_Packs::ask_remove(const std::string& key) {
  if (!tolvek || busy_) return;
  platform::Ref<Picture_Packs> self(this);
  tolvek->ask_grown_up([self, key] {
    if (!self || !self->tolvek) return;
    self->tolvek->show_msg(
        tolvek::localized(self->scene(), "packs_remove_title", "Remove picture pack"),
        tolvek::localized(self->scene(), "packs_remove_question", "Remove this picture pack and its colouring?"),
        [self, key] {
          // The gate and the question each wait for the player, so the shelf, the home screen and
          // the pack are looked up afresh; the pack may have gone meanwhile.
          if (!self) return;
          auto* shelf = self->object().get_component<Picture_Shelf>();
          Apps* home = self->app.get();
          auto it = std::find_if(self->installed_.begin(), self->installed_.end(),
                                 [&key](const InstalledPack& p) { return p.key == key; });
          if (!shelf || !home || it == self->installed_.end()) return;
          // The picture being painted may belong to this pack, so the painting screen is left
          // before its pictures are forgotten.
          if (home->painting_shown()) home->btn_back_home();
          const std::vector<std::size_t> indices = shelf->forget_pack(key);
          for (std::size_t i : indices)
            if (home->history) home->history->forget_saved(i);
          // remove_pack reads the folder from *it, so it must run before erase makes the iterator
          // invalid.
          remove_pack(*it);
          self->installed_.erase(it);
          home->pictures_removed(indices);
          if (self->box_) self->box_->close();
          self->box_ = nullptr;
        },
        [] {});
  });
}

void Picture_Packs::update(float) {
  if (!worker_) return;
  for (auto& done : worker_->take_done()) done();
}

}  // namespace colouring::packs
