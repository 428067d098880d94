// Any bytes as the server's reply to the ranking ("list_top_player"), the music catalogue
// ("list_music_game"), the app catalogue ("list_app_tolvek", as a category's list fills the open
// box) and the house ad ("load_ads"), handed to the handlers the hub calls with a reply, in a
// headless app with the framework's hub. Each list opens its box with at most one row per entry of
// the reply; a house ad is read only from an object that has its four members.
// Avatars and icons named in a reply are fetched through a proxy on a closed loopback port, so no
// request leaves this machine.
#include <cstdlib>
#include <string>

#include "framework/ads/house_ad.h"
#include "framework/hub/box.h"
#include "framework/outreach/tolvek_list_app.h"
#include "framework/user/item_top_player.h"
#include "fuzz/fuzz_support.h"
#include "platform/base/json.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/top_window.h"

namespace {

using namespace tolvek;

struct Hub {
  Hub() {
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
      setenv(name, "http://127.0.0.1:9", 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    hub.type_app = TypeApp::Game;
    platform::Scene& s = app->scene;
    platform::UiObject& row = s.create("ranking row", scene.templates);
    auto& item = row.add_component<Tolvek_Item_top_player>();
    item.txt_user_name = &s.create("name", &row).add_component<platform::TextLabel>();
    item.txt_user_scores = &s.create("scores", &row).add_component<platform::TextLabel>();
    item.img_rank = &s.create("rank", &row).add_component<platform::ImageWidget>();
    item.img_user = &s.create("avatar", &row).add_component<platform::ImageWidget>();
    scene.game->item_top_player_template = &row;
    platform::UiObject& app_row = s.create("app row", scene.templates);
    auto& app_item = app_row.add_component<Tolvek_item_app>();
    app_item.txt_name = &s.create("name", &app_row).add_component<platform::TextLabel>();
    app_item.img_icon = &s.create("icon", &app_row).add_component<platform::ImageWidget>();
    hub.item_app_template = &app_row;
    hub.make_list_app = [](Tolvek& h) { return std::make_unique<Tolvek_list_app>(h); };
    hub.Load_Tolvek();
    catalogue = dynamic_cast<Tolvek_list_app*>(hub.get_list_app());
  }

  std::unique_ptr<testsupport::HeadlessApp> app = std::make_unique<testsupport::HeadlessApp>();
  testsupport::HubScene scene{*app};
  Tolvek& hub = *scene.hub;
  Tolvek_list_app* catalogue = nullptr;
};

// The size of the reply's list when it is one, else 0.
std::size_t entries(const std::string& reply) {
  const auto list = platform::parse_json_quietly(reply);
  return list && list->is_array() ? list->size() : 0;
}

std::size_t rows_of(Tolvek_Box& box) { return box.area_all_item ? box.area_all_item->children().size() : 0; }

void close_boxes(Hub& h) {
  h.app->driver.step();
  while (Tolvek_Box* box = testsupport::top_window<Tolvek_Box>(h.hub)) {
    box->close();
    h.app->driver.step();
  }
  h.app->driver.step();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Hub h;
  const std::string reply(reinterpret_cast<const char*>(data), size);
  const std::size_t listed = entries(reply);

  h.scene.game->act_success_list_top_player(reply);
  Tolvek_Box* ranking = testsupport::top_window<Tolvek_Box>(h.hub);
  fuzz::expect(ranking != nullptr, "the ranking opens no box");
  fuzz::expect(rows_of(*ranking) <= listed, "the ranking shows more rows than the reply lists");
  close_boxes(h);

  h.scene.game->act_show_list_music_game(reply);
  Tolvek_Box* music = h.scene.game->box_list_music_game.get();
  fuzz::expect(music != nullptr, "the music catalogue opens no box");
  fuzz::expect(rows_of(*music) <= listed, "the music catalogue shows more rows than the reply lists");
  close_boxes(h);

  fuzz::expect(h.catalogue != nullptr, "the hub has no app catalogue");
  h.catalogue->show_list_app_cache(true);
  Tolvek_Box* apps = h.catalogue->box_list_app.get();
  fuzz::expect(apps != nullptr, "the app catalogue opens no box");
  h.catalogue->act_list_app_category_success(reply);
  fuzz::expect(rows_of(*apps) <= listed, "the app catalogue shows more rows than the reply lists");
  close_boxes(h);

  if (const auto ad = read_house_ad(reply)) {
    const auto object = platform::parse_json_quietly(reply);
    fuzz::expect(object && object->is_object() && object->contains("name") && object->contains("tip") &&
                     object->contains("url") && object->contains("icon"),
                 "a house ad read from a reply without its four members");
  }
  return 0;
}
