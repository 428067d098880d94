/*
 * Assembles the running game in one pass: it creates the root objects, puts components on them and
 * links these with plain pointers. Order carries the dependencies. The canvas is scaled first,
 * because the thumbnails' size is read from it; the hub is configured and given its services next;
 * then come the game's own controllers, the pictures, and the panels and windows that use them. A
 * second entry point, for the end of the program, gets the open picture's progress written out.
 */
#include "scene/colouring_scene.h"

#include <algorithm>
#include <cmath>

#include "framework/ads/tolvek_ads.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "game/art_paths.h"
#include "game/apps.h"
#include "game/game_controls.h"
#include "game/paint_manager.h"
#include "game/picture_history.h"
#include "game/picture_shelf.h"
#include "platform/interfaces/audio.h"
#include "platform/interfaces/audio_source.h"
#include "platform/store/data_folder.h"
#include "platform/base/log.h"
#include "platform/widgets/canvas_scaler.h"
#include "scene/account_windows.h"
#include "scene/camera_window.h"
#include "scene/gamepad_window.h"
#include "scene/home_panel.h"
#include "scene/house_banner.h"
#include "scene/import_window.h"
#include "scene/language_box.h"
#include "scene/kit.h"
#include "scene/music_service.h"
#include "scene/orientation_layout.h"
#include "scene/packs_window.h"
#include "scene/painting_panel.h"
#include "scene/picture_stage.h"
#include "framework/outreach/tolvek_list_app.h"
#include "scene/app_catalogue_row.h"
#include "scene/exit_prompt.h"
#include "scene/finish_window.h"
#include "scene/rate_window.h"
#include "scene/share_window.h"
#include "scene/scene_art.h"
#include "scene/style.h"
#include "scene/window_templates.h"

namespace scene {

using namespace platform;

namespace {

constexpr const char* kActionPath = "tolvek/action";
constexpr const char* kAppId = "tolvek.colouring";
// The game's page on the framework's store: what the share window offers by default.
constexpr const char* kShareLink = "https://tolvek.example/apps/colouring";

// Fills in the hub's settings before the builders receive it. The port, the development mode and
// the server watching come from the caller; the rest is fixed for this game.
void configure_hub(tolvek::Tolvek& hub, const SceneSettings& settings) {
  hub.host_app = tolvek::Host::Localhost;
  hub.localhost_port = settings.localhost_port;
  hub.path_php_file_action = kActionPath;
  // The store id and the package id are the same string here, so a change to kAppId changes both.
  hub.Tolvekstore_AppId = kAppId;
  hub.app_package_id = kAppId;
  hub.type_app = tolvek::TypeApp::Game;
  hub.type_ads = tolvek::TypeAds::Tolvek_Ads;  // house ads of the developer's own apps
  hub.os_app = tolvek::OS::Window;
  hub.store_public = tolvek::Store::Tolvek_store;
  hub.type_rate = tolvek::TypeRate::Link_Share_TolvekApp;
  hub.link_share_app = kShareLink;
  hub.color_highlight = style::kHighlight;
  hub.model_app = settings.develop ? tolvek::ModelApp::Develope : tolvek::ModelApp::Publish;
  // The settings box offers the language, the account and the controller's rumble.
  hub.setting_lang = tolvek::Setting_Option::Show;
  hub.setting_login = tolvek::Setting_Option::Show;
  hub.setting_vibrate = tolvek::Setting_Option::Show;
  hub.setting_grown_up_gate = tolvek::Setting_Option::Show;  // a children's game
  // One setting drives both checks, so a scene played with no server on purpose runs neither of
  // them.
  hub.check_lost_internet = settings.watch_server;
  hub.check_lost_server = settings.watch_server;
}

// Hands the hub its pictures by icon name. The on and off pairs are separate fields, so a new
// switch needs both, and "more_app" serves two fields: replacing that picture changes both places.
void hub_icons(tolvek::Tolvek& hub, SceneArt& art) {
  hub.icon_tolvek = art.icon("more_app");
  hub.icon_tolvek_all_category = art.icon("all_category");
  hub.icon_tolvek_app = art.icon("app");
  hub.icon_tolvek_game = art.icon("game");
  hub.icon_tolvek_search = art.icon("search");
  hub.icon_tolvek_write = art.icon("write");
  hub.icon_tolvek_gamepad = art.icon("gamepad");
  hub.icon_tolvek_bug = art.icon("bug");
  hub.icon_tolvek_d_pad = art.icon("d_pad");
  hub.icon_tolvek_ads = art.icon("ads");
  hub.sp_icon_setting = art.icon("settings");
  hub.icon_tolvek_gamepad_off = art.icon("gamepad_off");
  hub.icon_tolvek_gamepad_on = art.icon("gamepad_on");
  hub.icon_lost_internet = art.icon("lost_internet");
  hub.sp_icon_sound_on = art.icon("sound_on");
  hub.sp_icon_sound_off = art.icon("sound_off");
  hub.sp_icon_rate = art.icon("rate");
  hub.sp_icon_share = art.icon("share");
  hub.sp_icon_more_app = art.icon("more_app");
  hub.sp_icon_del_data = art.icon("delete_data");
  hub.sp_icon_bk_music = art.icon("music");
  hub.sp_icon_vibrate_on = art.icon("vibrate_on");
  hub.sp_icon_vibrate_off = art.icon("vibrate_off");
  hub.sp_icon_gate_on = art.icon("lock");
  hub.sp_icon_gate_off = art.icon("lock_open");
}

// The click every button makes, on the hub's object; silent when the sound cannot be loaded.
void add_click_sound(Scene& scene, UiObject& hub_obj, tolvek::Tolvek& hub, const SceneSettings& settings) {
  auto& click = hub_obj.add_component<AudioSource>();
  // Set before the sound is read, so the hub has a source to refer to even when there is no audio
  // service or the file is missing; the source then simply has no clip.
  hub.sound_click = &click;
  Audio* audio = scene.services().audio;
  const auto wav = colouring::read_art_file(settings.assets_dir / "sounds" / "click.wav");
  if (audio && wav) click.set_clip(audio->clip_from_bytes(*wav));
}

// House ads only: no ad network exists on this platform.
void build_ads_service(Scene& scene, UiObject& hub_obj, tolvek::Tolvek& hub, UiObject& templates, SceneArt& art) {
  auto& ads = hub_obj.add_component<tolvek::Tolvek_ads>();
  ads.window_ads_template = &build_house_ad_template(scene, templates, art);
  ads.banner_ads_template = &build_house_banner_template(scene, templates, art);
  hub.ads = &ads;
}

// The watcher picks the layout from the screen's shape and polls it; the layout follows it. The
// canvas is sized for the layout of this screen from the start, so the thumbnails are drawn for it.
Orientation_Layout& build_orientation_layout(UiObject& canvas, CanvasScaler& scaler) {
  // The shape is judged once here for the first scale. It goes through the layout's own test, so
  // the two agree on what counts as portrait.
  const bool portrait = Orientation_Layout::portrait_screen(canvas.scene().screen_size());
  scaler.reference_resolution = portrait ? Orientation_Layout::kPortraitReference : Orientation_Layout::kLandscapeReference;
  // Applied at once rather than on a later frame, because thumbnail_pixels reads the scale factor
  // during this same build.
  scaler.apply();
  // The watcher first: it starts, and picks the layout, before the layout follows it.
  auto& watcher = canvas.add_component<tolvek::Tolvek_DeviceOrientationChange>();
  auto& layout = canvas.add_component<Orientation_Layout>();
  layout.watcher = &watcher;
  layout.scaler = &scaler;
  return layout;
}

// The thumbnails' pixels as the home screen shows them on this screen.
int thumbnail_pixels(const CanvasScaler& scaler, const SceneSettings& settings) {
  // A size given by the caller wins over the screen's. Otherwise the size in canvas units is
  // turned into pixels: at a scale factor of 1.5, 100 units would give 150 pixels. The result is
  // rounded to the nearest pixel and kept at 1 or more, so a very small scale cannot ask for an
  // empty picture.
  if (settings.thumbnail_pixels > 0) return settings.thumbnail_pixels;
  return std::max(1, int(std::lround(kThumbnailUnits * scaler.scale_factor())));
}

// Works without a data folder too: the cache folder is then derived from an empty path, the root
// for own pictures is left unset, and the shelf still loads from the assets and the baked
// pictures.
void load_pictures(Scene& scene, colouring::Picture_Shelf& shelf, int thumbnail_size, const SceneSettings& settings) {
  DataFolder* data = scene.services().data;
  if (!data) log_line("the scene has no data folder: pictures that are not baked are drawn at every start");
  const colouring::PictureFolders folders{settings.baked_pictures,
                                          colouring::own_cache_folder(data ? data->root() : std::filesystem::path())};
  if (data) shelf.set_own_pictures_root(data->root());
  shelf.load(settings.assets_dir, folders, settings.picture_pixels, thumbnail_size);
}

}  // namespace

// Does nothing when the scene has no "App" object or that object has no history, so it may be
// called on a scene that was not fully built. leave() has to come before flush(), so that whatever
// leaving the picture still hands over for writing is covered by the flush.
void end_colouring_scene(Scene& scene) {
  UiObject* app = scene.find("App");
  if (auto* history = app ? app->get_component<colouring::Picture_History>() : nullptr) {
    history->leave();
    history->flush();
  }
}

void build_colouring_scene(Scene& scene, const SceneSettings& settings) {
  // Local to this function and gone when it returns. The builders may use it while they run, but a
  // handler or component must not keep a reference to it.
  SceneArt art(settings.assets_dir);
  UiObject& templates = scene.create("Templates");
  // Switched off before anything is built beneath it, so no template shows up on the screen in its
  // own right.
  templates.set_active(false);

  UiObject& canvas = scene.create("Canvas");
  auto& scaler = canvas.add_component<CanvasScaler>();
  // Must come before load_pictures below, which needs the canvas scale that this call works out.
  Orientation_Layout& layout = build_orientation_layout(canvas, scaler);
  canvas.add_component<ImageWidget>().color = style::kPaper;

  UiObject& hub_obj = scene.create("Tolvek");
  auto& hub = hub_obj.add_component<tolvek::Tolvek>();
  // Set this early because the gamepad template and the rankings are built from *hub.game further
  // down.
  hub.game = &hub_obj.add_component<tolvek::Tolvek_game>();
  configure_hub(hub, settings);
  hub_icons(hub, art);
  add_click_sound(scene, hub_obj, hub, settings);
  // The hub calls this when it wants the app list. The lambda captures nothing and uses the hub it
  // is handed, and the returned unique_ptr makes the caller the owner.
  hub.make_list_app = [](tolvek::Tolvek& h) { return std::make_unique<tolvek::Tolvek_list_app>(h); };
  // First of the window builders: build_user_service, further down, takes its extra profile rows
  // from the item box made here.
  build_window_templates(scene, templates, hub, art);
  build_gamepad_template(scene, templates, *hub.game, art);
  build_language_service(scene, hub_obj, hub, templates, art, settings.assets_dir);
  build_ads_service(scene, hub_obj, hub, templates, art);
  build_camera_service(scene, hub_obj, hub, templates, art);
  build_user_service(scene, hub_obj, hub, templates, art);
  build_share_window(scene, templates, hub, art);
  build_rate_window(scene, templates, hub, art);
  build_exit_prompt(scene, templates, hub, art);
  build_app_catalogue_row(scene, templates, hub, art);
  build_rankings(scene, *hub.game, templates, art, settings.assets_dir);

  UiObject& app = scene.create("App");
  // The game's controllers share the "App" object and are linked both ways: apps points to paint,
  // controls and history, and each of them points back through `app`. A new partner needs both
  // links.
  auto& apps = app.add_component<colouring::Apps>();
  auto& paint = app.add_component<colouring::Paint_Manager>();
  // Created before the music service, which is passed this very source by reference.
  apps.sound_bk = &app.add_component<AudioSource>();
  build_music_service(scene, hub_obj, hub, *apps.sound_bk, art, settings.assets_dir);
  apps.tolvek = &hub;
  apps.paint = &paint;
  paint.app = &apps;
  auto& controls = app.add_component<colouring::Game_Controls>();
  apps.controls = &controls;
  controls.app = &apps;
  auto& history = app.add_component<colouring::Picture_History>();
  apps.history = &history;
  history.app = &apps;

  // The stage is made in two steps. Its node is created here and given to apps;
  // build_picture_stage fills it in once the shelf has been loaded.
  UiObject& stage = build_picture_stage_node(scene, canvas, layout);
  apps.obj_pic = &stage;
  auto& shelf = app.add_component<colouring::Picture_Shelf>();
  load_pictures(scene, shelf, thumbnail_pixels(scaler, settings), settings);
  build_picture_stage(scene, stage, shelf, apps, art);
  build_painting_panel(scene, canvas, templates, apps, paint, art, layout);
  build_home_panel(scene, canvas, templates, apps, art, layout);
  // Gets the same pixel size as the shelf's pictures, so both are set by the one value in the
  // settings.
  build_picture_import(scene, templates, apps, hub, art, settings.picture_pixels);
  build_picture_packs(scene, templates, apps, hub, art);
  build_finish_window(scene, templates, apps, art, settings.assets_dir);
}

}  // namespace scene
