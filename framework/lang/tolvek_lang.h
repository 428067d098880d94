#pragma once
// The language service: the language catalogue box, the download, storage and application of
// language packs, the current language and its icon. It sits on the hub's object and the hub
// loads it at start-up.
//
// A pack's two text tables ("lang_framework", "lang_app") are unpacked into the preference store,
// one text per key, where every screen reads its texts (localized()). A pack may only write texts:
// keys the system owns (pref_keys.h) are refused, and a pack is applied in one batch, whole or not
// at all.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "framework/hub/tolvek_service.h"
#include "framework/lang/tolvek_item_lang.h"
#include "platform/base/json.h"
#include "platform/image/image.h"
#include "platform/ui/ref.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek;
class Tolvek_Box;
using TextCallback = std::function<void(const std::string&)>;

// A "download_lang" or "dowwnload_lang_by_key" reply, its two text tables still as text.
struct LanguagePack {
  std::string key;       // "key"
  std::string lang_key;  // "lang_key"
  std::string lang_framework, lang_app;
  bool tables_are_text = true;  // false when a table came as something other than a text
};
// nullopt (logged) when the reply is not a JSON object.
std::optional<LanguagePack> read_language_pack(std::string_view reply);

// Pack keys longer than this, and texts longer than kMaxTextBytes, are refused.
inline constexpr std::size_t kMaxTextKeyBytes = 128;
inline constexpr std::size_t kMaxTextBytes = 64 * 1024;

class Tolvek_lang : public platform::ComponentOf<Tolvek_lang, Tolvek_service> {
 public:
  platform::PictureRef icon;                // icon of the language box
  platform::PictureRef sp_lang_default_en;  // the current language's icon while none is stored
  platform::Ref<Tolvek> tolvek;
  std::string s_lang_name = "English";
  std::string s_lang_key = "en";
  platform::Template item_lang_template;
  std::vector<std::string> key;                       // paired by position with emp_val
  std::vector<platform::Ref<platform::TextLabel>> emp_val;
  TextCallback act_after_selecting_lang;
  bool is_ready_list_lang_cache = false;
  std::vector<bool> list_cache_item_list_lang;
  platform::Ref<Tolvek_item_lang> item_lang_temp;
  platform::Ref<Tolvek_Box> box_lang;

  void load(Tolvek& hub) override;

  void show_list_lang();
  void show_list_lang(TextCallback fnc_after_sel_lang);
  void act_list_lang(const std::string& data);
  void act_show_list_fail(const std::string& s_error);
  void show_list_lang_cache();

  void load_data_lang(Tolvek_item_lang& item_lang);
  void act_load_data_lang(const std::string& s_data);
  void act_load_data_fail(const std::string& s_error);
  void act_load_data_lang_cache(const std::string& s_key);
  // Applies a pack; false (logged, nothing written) when it is not a pack or cannot be stored.
  bool load_data_for_app_and_framword(const LanguagePack& data_lang, const std::string& s_data);
  // Unpacks one text table; false (logged, nothing written) when it is not a table of texts.
  bool save_data_lang(const std::string& s_data_lang_app);
  // After a login: the account's language becomes the current one, as a pick would make it.
  void dowwnload_lang_by_key(const std::string& s_key_lang);

  void load_icon_lang();
  platform::PictureRef get_sp_lang_cur() const;
  // The service's own labels, the hub's main-screen labels, and every screen's Tolvek_lang_show.
  void load_lang_emp();
  const std::string& get_name_lang() const { return s_lang_name; }
  const std::string& get_key_lang() const { return s_lang_key; }

  void visit_refs(platform::RefVisitor& v) override {
    v(tolvek, item_lang_template, emp_val, item_lang_temp, box_lang);
  }

 private:
  enum class Catalogue { Downloaded, Stored };
  void build_box(const std::string& catalogue_text, Catalogue source);
  void add_row(const platform::Json& language, int index, Catalogue source);
  // Writes the texts of the tables, after "lang" and "lang_name" when `current` is given, in one
  // batch: all of it, or (logged) nothing when a table is not a table of texts or a write fails.
  struct Current {
    std::string key, name;
  };
  bool write_texts(std::initializer_list<std::string_view> tables, const Current* current, const std::string& about);
  // The account's language after a login: its pack applied as the current language, with its name.
  bool apply_lang_by_key(const std::string& s_key, const std::string& s_name, const LanguagePack& pack);
  void apply_stored_lang_by_key(const std::string& s_key);
  // The language's name in the stored catalogue; the key itself when it is not there.
  std::string name_in_catalogue(const std::string& s_key) const;
};

}  // namespace tolvek
