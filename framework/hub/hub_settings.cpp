// The settings box: one row per setting or service, built in a fixed order, the
// app's own rows first. Rows toggle sound and vibration in place or open the
// service's own window.
#include "framework/gamepad/tolvek_game.h"
#include "framework/gamepad/key_labels.h"
#include "framework/gamepad/tolvek_gamepad.h"
#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/localized.h"
#include "framework/lang/tolvek_lang.h"
#include "framework/user/tolvek_user.h"
#include "platform/interfaces/audio_source.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

namespace {

// Create_Setting looks for this file to decide whether the music row gets a delete button.
constexpr const char* kMusicFile = "music_bk";

// A text key with its English default.
struct KeyedText {
  // Also handed to the row, which reads its text again by this key after a language change. Both
  // fields are plain pointers, so they need text that outlives the struct, such as literals.
  const char* key;
  const char* english;
};
KeyedText keyed_text(const char* key, const char* english) { return {key, english}; }

// A toggle row's tip: whether it is on now.
KeyedText on_off(bool is_on) { return is_on ? keyed_text("state_on", "On") : keyed_text("state_off", "Off"); }

// The key is replaced along with the text; with the old key left in place, a later language change
// would bring back the previous state's word.
void show_on_off(Tolvek_Box_Item& row, bool is_on) {
  const KeyedText state = on_off(is_on);
  row.set_tip(localized(row.scene(), state.key, state.english));
  row.set_key_lang_tip(state.key);
}

}  // namespace

Tolvek_Box* Tolvek::Create_Setting() { return Create_Setting({}); }

Tolvek_Box* Tolvek::Create_Setting(const std::vector<platform::Template>& array_item_customer) {
  play_sound_click();
  Tolvek_Box* box = Create_Box(localized(scene(), "setting", "Settings"), sp_icon_setting);
  if (!box) return nullptr;
  // Remembered so that reload_setting can replace this box and change_lang_in_setting can refresh
  // its texts.
  box_setting = box;
  box->object().set_name("Box Setting");
  for (const platform::Template& row : array_item_customer) box->add_item(row);

  // The row callbacks run long after this method returns, so they hold a Ref to the hub and test
  // it instead of using this.
  platform::Ref<Tolvek> self(this);
  // A standard row: its icon, its texts read now, and the keys that refresh them later.
  auto add_row = [&](const char* id, platform::PictureRef icon, KeyedText title, KeyedText tip, Action press) {
    // A failed row comes back as null, and callers that go on to use the row must test for that.
    Tolvek_Box_Item* row = box->create_item(id);
    if (!row) return row;
    row->set_icon(std::move(icon));
    row->set_title(localized(scene(), title.key, title.english));
    row->set_tip(localized(scene(), tip.key, tip.english));
    // The keys are stored beside the texts so that change_lang_in_setting can have the row read
    // them again.
    row->set_lang_data(title.key, tip.key);
    row->set_act(std::move(press));
    return row;
  };
  // An extension button at the end of a row, on the highlight colour.
  auto add_extension = [this](Tolvek_Box_Item& row, platform::PictureRef icon, Action press) {
    Tolvek_Box_Btn_Item* btn = row.create_item();
    if (!btn) return btn;
    btn->set_icon(std::move(icon));
    btn->set_color(color_highlight);
    btn->set_act(std::move(press));
    return btn;
  };

  auto* language = dynamic_cast<Tolvek_lang*>(lang.get());
  // The row needs a Tolvek_lang, whose current icon and name it shows; with any other kind of
  // language object it is left out.
  if (setting_lang == Setting_Option::Show && language) {
    Tolvek_Box_Item* row = add_row("lang", nullptr, keyed_text("sel_lang_app", "Language"),
                                   KeyedText{"sel_lang_app_tip", ""}, [self] {
                                     if (self)
                                       self->show_list_lang([self](const std::string& s) {
                                         if (self) self->change_lang_in_setting(s);
                                       });
                                   });
    if (row) {
      // These replace the empty icon and tip that add_row was given, so the row shows the language
      // now in use.
      row->set_icon_white(language->get_sp_lang_cur());
      row->set_tip(language->get_name_lang());
    }
    // Kept for change_lang_in_setting, which updates this row's icon and tip after a choice.
    item_setting_lang = row;
  }

  if (Tolvek_User* account = user.get(); setting_login == Setting_Option::Show && account) {
    // An empty id means nobody is logged in. That decides the title and the tip, and whether the
    // register and lost-password buttons are added.
    const bool logged_in = !account->get_id_user_login().empty();
    const KeyedText title = logged_in ? keyed_text("acc_info", "Tolvek account") : keyed_text("login", "Log in");
    const KeyedText tip = logged_in ? keyed_text("acc_edit_tip", "Change your profile picture or e-mail address")
                                    : keyed_text("login_tip",
                                                 "Log in to your Tolvek account to join the ranking and write reviews");
    platform::Ref<Tolvek_User> account_ref(account);
    Tolvek_Box_Item* row = add_row("setting_login", nullptr, title, tip, [self, account_ref] {
      // The box is rebuilt through the login callback, because the row's texts and buttons depend
      // on the login state.
      if (self && account_ref)
        account_ref->show_login([self] {
          if (self) self->reload_setting();
        });
    });
    if (row) {
      account->load_avatar_user_login(row->img_icon.get());
      if (!logged_in) {
        add_extension(*row, account->icon_user_register, [account_ref] {
          if (account_ref) account_ref->show_user_register();
        });
        add_extension(*row, account->icon_user_change_password, [account_ref] {
          if (account_ref) account_ref->show_window_lost_password();
        });
      }
    }
  }

  // A row whose press toggles a flag of the hub in place, on the row itself.
  auto toggles = [self](Tolvek_Box_Item* item, void (Tolvek::*toggle)(Tolvek_Box_Item&)) {
    // The handler needs the row it belongs to, which exists only after add_row returns. The toggle
    // rows are therefore created with a null press, and the real one is set here.
    if (!item) return;
    platform::Ref<Tolvek_Box_Item> row(item);
    item->set_act([self, row, toggle] {
      if (self && row) (self.get()->*toggle)(*row);
    });
  };
  toggles(add_row("sound", is_sound ? sp_icon_sound_on : sp_icon_sound_off, keyed_text("sound_app", "Sound"),
                  on_off(is_sound), nullptr),
          &Tolvek::change_status_sound);

  // Null for an app that is not a game, which leaves out the music row and the gamepad rows
  // together.
  Tolvek_game* game_services = type_app == TypeApp::Game ? game.get() : nullptr;
  if (game_services) {
    platform::Ref<Tolvek_game> game_ref(game_services);
    Tolvek_Box_Item* music = add_row("list_bk_music", sp_icon_bk_music, keyed_text("list_bk_music", "Background music"),
                                     keyed_text("list_bk_music_tip", "Choose the music that plays while you colour"), nullptr);
    if (music) {
      platform::Ref<Tolvek_Box_Item> row(music);
      music->set_act([game_ref, row] {
        if (game_ref) game_ref->show_list_music_game(row.get());
      });
      // Only a music file that exists can be deleted. The press rebuilds the box afterwards, so
      // the button goes when the file is gone.
      if (tool.check_file_exist(kMusicFile)) {
        add_extension(*music, sp_icon_del_data, [self, game_ref] {
          if (game_ref) game_ref->delete_bk_music();
          if (self) self->reload_setting();
        });
      }
    }
    if (type_control != TypeControl::None) {
      const auto& pads = game_services->get_list_gamepad();
      const platform::PictureRef pad_icon =
          type_control == TypeControl::D_pad ? icon_tolvek_d_pad : icon_tolvek_gamepad;
      // Walks the list backwards, so the gamepad added last gets the first row.
      for (auto it = pads.rbegin(); it != pads.rend(); ++it) {
        Tolvek_Gamepad* pad = it->get();
        if (!pad) continue;
        platform::Ref<Tolvek_Gamepad> pad_ref(pad);
        // Built without add_row because the title joins a localized text with the gamepad's own
        // name, which a single text key cannot give.
        Tolvek_Box_Item* row = box->create_item("gamepad_control");
        if (!row) continue;
        row->set_icon(pad_icon);
        row->set_title(localized(scene(), "gamepad_customise", "Customise controls") + " (" + gamepad_name(scene(), pad->get_id_gamepad()) + ")");
        row->set_tip(localized(scene(), "gamepad_customise_tip", "Choose which key or button does what"));
        row->set_act([pad_ref] {
          if (pad_ref) pad_ref->show_setting_gamepad();
        });
        // The icon shows what a press will do, so a gamepad in use gets the off icon. The press is
        // null at first, since its handler needs the button that this call returns.
        Tolvek_Box_Btn_Item* use = add_extension(
            *row, pad->get_status_use_gampead() ? icon_tolvek_gamepad_off : icon_tolvek_gamepad_on, nullptr);
        if (use) {
          platform::Ref<Tolvek_Box_Btn_Item> btn(use);
          use->set_act([pad_ref, btn] {
            if (pad_ref && btn) pad_ref->change_status_use_gamepad(*btn);
          });
        }
      }
    }
  }

  if (setting_vibrate == Setting_Option::Show) {
    toggles(add_row("vibrate", is_vibrate ? sp_icon_vibrate_on : sp_icon_vibrate_off,
                    keyed_text("vibrate_app", "Vibration"), on_off(is_vibrate), nullptr),
            &Tolvek::change_status_vibrate);
  }

  // Unlike sound and vibration, this row's tip explains the setting instead of saying on or off;
  // the icon alone shows the state.
  if (setting_grown_up_gate == Setting_Option::Show) {
    toggles(add_row("grown_up_gate", get_status_grown_up_gate() ? sp_icon_gate_on : sp_icon_gate_off,
                    keyed_text("gate_setting", "Ask a grown-up"),
                    keyed_text("gate_setting_tip", "Before opening a link outside the app or erasing all data"),
                    nullptr),
            &Tolvek::change_status_grown_up_gate);
  }

  add_row("rate", sp_icon_rate, keyed_text("rate", "Rate this app"),
          keyed_text("rate_tip", "Please take a moment to rate this app."), [self] {
            if (self) self->show_rate();
          });
  add_row("share", sp_icon_share, keyed_text("share", "Share"),
          keyed_text("share_tip",
                     "Choose where to share this app with your friends"),
          [self] {
            if (self) self->show_share();
          });
  add_row("Item_Box", sp_icon_more_app, keyed_text("list_app_tolvek", "Our other apps"),
          keyed_text("exit_app_other", "You might also like our other apps"), [self] {
            if (self) self->show_list_tolvek_app();
          });
  // The log row appears only in the development model, so a published app does not offer it here.
  if (model_app == ModelApp::Develope) {
    add_row("Item_Box", icon_tolvek_bug, keyed_text("tolvek_bug", "Activity log"),
            keyed_text("tolvek_bug_tip", "Everything the app has logged since it started"), [self] {
              if (self) self->show_log();
            });
  }
  add_row("Item_Box", sp_icon_del_data, keyed_text("delete_all_data", "Erase all data"),
          keyed_text("delete_all_data_tip", "Erase your level, your colouring and your settings, and start afresh"), [self] {
            if (self) self->delete_all_data();
          });
  // Both calls come after the last row is added, so they work on the complete box.
  box->update_color_table_row();
  box->update_gamepad_cosonle_control();
  return box;
}

// Replaces the settings box with a fresh one, so that rows depending on login or on files match
// the present state, and carries over the old box's closing callback.
void Tolvek::reload_setting() {
  Action plain;
  ChangedRowsCallback with_changes;
  if (Tolvek_Box* old = box_setting.get()) {
    // Read before the old box is closed, while it can still be asked for them.
    plain = old->get_act_before_closing();
    with_changes = old->get_act_before_closing_change();
    // The player may have closed the box already; only one still on the window stack is closed
    // here.
    if (is_on_stack(old->object())) old->close();
  }
  Tolvek_Box* box = Create_Setting({});
  if (!box) return;
  // One callback at most is carried over, and the plain one wins if both are set.
  if (plain) {
    box->set_act_before_closing(std::move(plain));
  } else if (with_changes) {
    box->set_act_before_closing(std::move(with_changes));
  }
}

// Relies on set_status_sound to update is_sound, which the tip at the end reads. The background
// music is touched only in a game.
void Tolvek::change_status_sound(Tolvek_Box_Item& item_status_sound) {
  item_status_sound.set_change_status(true);
  platform::AudioSource* music = type_app == TypeApp::Game && game ? game->get_audio_source_bk() : nullptr;
  if (is_sound) {
    item_status_sound.set_icon(sp_icon_sound_off);
    set_status_sound(false);
    if (music) music->stop();
  } else {
    item_status_sound.set_icon(sp_icon_sound_on);
    set_status_sound(true);
    // The click comes after sound is switched on, so that it can be heard; switching off plays
    // none.
    play_sound_click();
    if (music) music->play();
  }
  show_on_off(item_status_sound, is_sound);
}

void Tolvek::change_status_vibrate(Tolvek_Box_Item& item_status_vibrate) {
  play_sound_click();
  item_status_vibrate.set_change_status(true);
  platform::PrefStore* prefs = scene().services().prefs;
  is_vibrate = !is_vibrate;
  // Stored inverted, 0 for on and 1 for off, so a reader must flip it back.
  if (prefs) prefs->set_int(pref_keys::is_vibrate, is_vibrate ? 0 : 1);
  item_status_vibrate.set_icon(is_vibrate ? sp_icon_vibrate_on : sp_icon_vibrate_off);
  show_on_off(item_status_vibrate, is_vibrate);
}

// The argument is not used: the name and the icon come from the language object, so it must
// already hold the new language when this runs.
void Tolvek::change_lang_in_setting(const std::string&) {
  if (Tolvek_Box_Item* row = item_setting_lang.get()) {
    if (auto* language = dynamic_cast<Tolvek_lang*>(lang.get())) {
      row->set_tip(language->get_name_lang());
      row->set_icon_white(language->get_sp_lang_cur());
    }
    row->set_change_status(true);
  }
  Tolvek_Box* box = box_setting.get();
  // The language can change while no settings box exists; then there are no texts to refresh.
  if (!box) return;
  box->set_title(localized(scene(), "setting", "Settings"));
  if (platform::UiObject* area = box->area_all_item.get()) {
    for (platform::UiObject* child : area->children()) {
      // Children without a Tolvek_Box_Item are skipped, since the area may hold other objects as
      // well, such as rows the app supplied.
      if (auto* row = child->get_component<Tolvek_Box_Item>()) row->load_lang_data();
    }
  }
}

}  // namespace tolvek
