// The scene's pictures on a small catalogue of its own: thumbnails at start, the full-size art of
// the open picture only, and the pictures the build did not bake drawn in the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>

#include "game/apps.h"
#include "game/art_paths.h"
#include "game/picture_shelf.h"
#include "scene/colouring_scene.h"
#include "tests/support/headless_app.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace scene {
namespace {

namespace fs = std::filesystem;
using colouring::Apps;
using colouring::Pic;
using colouring::Picture_Shelf;
using testsupport::LogCapture;
using testsupport::TempDir;
using testsupport::write_text;

// Deliberately different from kThumb, so a picture's width alone tells full-size art from a
// thumbnail.
constexpr int kSize = 100;
constexpr int kThumb = 20;

// Three regions: a left bar, a square and a dot.
constexpr std::string_view kThree = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <g fill="#fff"><rect id="r1" x="0" y="0" width="50" height="100"/>
  <rect id="r2" x="50" y="0" width="50" height="60"/><circle id="r3" cx="75" cy="80" r="15"/></g>
  <g id="lines" fill="none" stroke="#000" stroke-width="4"><path d="M50 0 V100 M50 60 H100"/></g></svg>)svg";
// Two regions: the top and the bottom half.
constexpr std::string_view kTwo = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <g fill="#fff"><rect id="r1" width="100" height="50"/><rect id="r2" y="50" width="100" height="50"/></g>
  <g id="lines"><path d="M0 50H100" stroke="#000" stroke-width="4"/></g></svg>)svg";
// No filled group, just a line, which matches the 0 regions its catalogue entry gives.
constexpr std::string_view kRing = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <g id="lines" fill="none" stroke="#000" stroke-width="4"><circle cx="50" cy="50" r="30"/></g></svg>)svg";

// The order fixes the indices used throughout: 0 is Three, 1 is Ring, 2 is Two. The region counts
// must agree with the drawings above, or the picture is refused.
constexpr std::string_view kCatalogue = R"([
  {"file": "three.svg", "title": "Three", "kind": "pour", "regions": 3},
  {"file": "ring.svg", "title": "Ring", "kind": "paint", "regions": 0},
  {"file": "two.svg", "title": "Two", "kind": "pour", "regions": 2}])";

// A picture that is absent counts as width 0, so a check fails with a number instead of
// dereferencing null.
int width_of(const platform::PictureRef& picture) { return picture ? picture->image->width() : 0; }

// The shipped icons and shapes beside a picture folder of the test's own.
struct SmallAssets {
  SmallAssets() {
    // Linked rather than copied; "pictures" is left out of the list so that the folder written
    // below is the test's own.
    for (const char* shared : {"icons", "ui", "sounds"}) fs::create_directory_symlink(colouring::assets_dir() / shared, dir / shared);
    write_text(dir / "pictures/three.svg", kThree);
    write_text(dir / "pictures/ring.svg", kRing);
    write_text(dir / "pictures/two.svg", kTwo);
    write_text(dir / "pictures/catalogue.json", kCatalogue);
  }
  // Bakes the catalogue as the build does.
  void bake(const fs::path& into) const {
    // The first of the two folders, the baked one, is empty, so everything is drawn and stored in
    // the second. Call this before a Game is built on the same folder.
    ASSERT_EQ(colouring::load_picture_catalogue(dir.path(), {{}, into}, kSize, kThumb).size(), 3u);
  }
  TempDir dir;
};

// One run of the app. An empty baked path means that nothing was baked, and a thumb size other
// than kThumb asks for thumbnails the baked folder lacks.
struct Game {
  Game(const SmallAssets& assets, fs::path baked, int thumb = kThumb) {
    build_colouring_scene(app.scene, {.assets_dir = assets.dir.path(),
                                      .picture_pixels = kSize,
                                      .thumbnail_pixels = thumb,
                                      .baked_pictures = std::move(baked),
                                      .watch_server = false});
    app.driver.step();  // "App" starts: the hub, the thumbnails
    apps = app.scene.find("App")->get_component<Apps>();
    shelf = app.scene.find("App")->get_component<Picture_Shelf>();
  }
  // Dereferences the entry, so it is not for a picture that could not be drawn: its slot in
  // apps->pic is null.
  Pic& pic(int i) const { return *apps->pic[std::size_t(i)]; }
  platform::UiObject& thumb(int i) const { return *apps->tr_menu_lits_pic->child(std::size_t(i)); }
  // Comparing the result with sp_avatar compares shared pointers, so equality means the same
  // picture object and not just equal pixels.
  const platform::PictureRef& thumb_picture(int i) const {
    return thumb(i).get_component<colouring::Thumb_Item>()->img_avatar->picture;
  }
  fs::path own_folder() const { return colouring::own_cache_folder(app.platform.data.root()); }
  // Runs frames until the shelf reports that it is done, and returns whether it did. Callers
  // assert the result and step one more frame before they look at the thumbnails.
  bool drawn_in_background() {
    return app.step_until([&] { return shelf->background_done(); });
  }

  testsupport::HeadlessApp app;
  Apps* apps = nullptr;
  Picture_Shelf* shelf = nullptr;
};

TEST(PictureShelf, HomeScreenHoldsThumbnailsOnlyAndNothingIsDrawn) {
  SmallAssets assets;
  TempDir baked;
  assets.bake(baked.path());
  // Started before the Game so that messages from the first frame are caught as well.
  LogCapture log;
  Game game(assets, baked.path());
  ASSERT_EQ(game.apps->pic.size(), 3u);
  EXPECT_TRUE(game.shelf->background_done()) << "a baked picture is drawn again";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(width_of(game.pic(i).sp_avatar), kThumb);
    EXPECT_EQ(game.thumb_picture(i), game.pic(i).sp_avatar);
    // An empty sketch and an empty region list show that no full-size art was loaded for the home
    // screen.
    EXPECT_FALSE(game.pic(i).sp_sketch);
    EXPECT_TRUE(game.pic(i).sp_renderer.empty());
  }
  // Either no folder or an empty one will do; what matters is that nothing was stored.
  EXPECT_FALSE(fs::exists(game.own_folder()) && !fs::is_empty(game.own_folder()));
  EXPECT_FALSE(log.has("picture"));
}

TEST(PictureShelf, RegionsAreReleasedWhenAnotherPictureOpens) {
  SmallAssets assets;
  TempDir baked;
  assets.bake(baked.path());
  Game game(assets, baked.path());
  game.apps->btn_play(0);
  Pic& three = game.pic(0);
  ASSERT_EQ(three.sp_renderer.size(), 3u);
  EXPECT_EQ(width_of(three.sp_avatar), kSize);
  EXPECT_EQ(width_of(three.sp_sketch), kSize);
  // Weak pointers, because a shared one held by the test would itself keep the art alive and the
  // expiry checks below could not succeed.
  std::weak_ptr<const platform::Picture> avatar = three.sp_avatar, sketch = three.sp_sketch;
  std::vector<std::weak_ptr<const platform::Picture>> regions;
  for (auto& region : three.sp_renderer) {
    ASSERT_TRUE(region->picture);
    regions.push_back(region->picture);
  }
  // Changed on the region itself and read again after the last reopening: the tint has to outlast
  // the release of the region's image.
  three.sp_renderer[1]->color = {1, 0, 0, 1};  // as a tap with red would

  for (int other : {2, 1}) {  // a pour picture, then a paint one
    SCOPED_TRACE(other);
    game.apps->btn_play(0);
    game.app.driver.step();
    game.apps->btn_play(other);
    game.app.driver.step();  // a frame draws the new picture and lets go of the old one's textures
    EXPECT_EQ(width_of(three.sp_avatar), kThumb);
    EXPECT_FALSE(three.sp_sketch);
    // The region entries stay in the list and lose just their images, which is what allows them to
    // keep their tints.
    for (auto& region : three.sp_renderer) EXPECT_FALSE(region->picture);
    EXPECT_TRUE(avatar.expired() && sketch.expired());
    EXPECT_TRUE(std::all_of(regions.begin(), regions.end(), [](auto& r) { return r.expired(); }))
        << "a region's image of the picture open before is still held";
    EXPECT_EQ(width_of(game.pic(other).sp_avatar), kSize);
    EXPECT_EQ(game.thumb_picture(0), three.sp_avatar) << "the thumbnail changed";
  }
  // Picture 2 was opened in the first round and followed by others, so it too must have let go of
  // its images while its two entries remain.
  ASSERT_EQ(game.pic(2).sp_renderer.size(), 2u);
  for (auto& region : game.pic(2).sp_renderer) EXPECT_FALSE(region->picture) << "the pour picture opened before kept its regions";

  game.apps->btn_play(0);
  ASSERT_EQ(three.sp_renderer.size(), 3u);
  EXPECT_TRUE(three.sp_renderer[0]->picture);
  EXPECT_EQ(three.sp_renderer[1]->color, (platform::RgbaF{1, 0, 0, 1})) << "reopening keeps the tints";
}

TEST(PictureShelf, PicturesNotBakedAreDrawnInTheBackgroundWithTheHomeScreenUp) {
  SmallAssets assets;
  // With no baked folder, thumbnails and full-size art alike have to be drawn.
  Game game(assets, {});
  // Checked before waiting for the drawing, so the home screen must be up without it.
  EXPECT_TRUE(game.apps->panel_home->shown());
  ASSERT_TRUE(game.drawn_in_background());
  game.app.driver.step();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(width_of(game.pic(i).sp_avatar), kThumb);
    EXPECT_EQ(game.thumb_picture(i), game.pic(i).sp_avatar);
  }
  // Stored, so the next start finds them.
  for (const auto& shelved : game.shelf->pictures()) {
    SCOPED_TRACE(shelved.entry.file);
    // The baked folder is left empty here, so the lookups can succeed only from what the app
    // stored itself.
    const colouring::PictureFolders own{{}, game.own_folder()};
    EXPECT_TRUE(colouring::find_thumbnail_entry(own, shelved.key, kThumb));
    EXPECT_TRUE(colouring::find_full_entry(own, shelved.key, kSize, shelved.entry.regions));
  }
}

TEST(PictureShelf, AScreenOfAnotherSizeDrawsOnlyItsThumbnails) {
  SmallAssets assets;
  TempDir baked;
  assets.bake(baked.path());
  // 25 instead of the baked 20: the thumbnails miss while the full-size entries at 100 still
  // match.
  constexpr int kOtherThumb = kThumb + 5;
  Game game(assets, baked.path(), kOtherThumb);
  ASSERT_TRUE(game.drawn_in_background());
  game.app.driver.step();
  std::set<std::string> stored;
  for (const auto& item : fs::directory_iterator(game.own_folder())) stored.insert(item.path().filename().string());
  std::set<std::string> thumbnails;
  for (const auto& shelved : game.shelf->pictures())
    thumbnails.insert(colouring::thumbnail_entry_name(shelved.key, kOtherThumb));
  // Set equality works both ways: each thumbnail was stored, and a full-size entry would show up
  // as an extra name.
  EXPECT_EQ(stored, thumbnails) << "a full-size picture the build baked was drawn again";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(width_of(game.pic(i).sp_avatar), kOtherThumb);
  // The full-size art comes from the baked folder, since the app's own folder holds thumbnails
  // alone.
  game.apps->btn_play(0);
  EXPECT_EQ(game.pic(0).sp_renderer.size(), 3u);
}

TEST(PictureShelf, APictureThatCannotBeDrawnLeavesTheHomeScreen) {
  SmallAssets assets;
  // Replaces the catalogue written by SmallAssets. The drawing has 3 regions and the entry says 4;
  // Two now has index 1 because Ring is gone.
  write_text(assets.dir / "pictures/catalogue.json", R"([
    {"file": "three.svg", "title": "Wrong count", "kind": "pour", "regions": 4},
    {"file": "two.svg", "title": "Two", "kind": "pour", "regions": 2}])");
  LogCapture log;
  Game game(assets, {});
  ASSERT_TRUE(game.drawn_in_background());
  game.app.driver.step();
  EXPECT_TRUE(log.has("has 3 regions, the catalogue says 4"));
  // The failed picture keeps its slot as null and its thumbnail is switched off, so the indices of
  // later pictures do not shift.
  EXPECT_FALSE(game.apps->pic[0]);
  EXPECT_FALSE(game.thumb(0).active_self());
  EXPECT_TRUE(game.thumb(1).active_self());
  // Asking for the failed picture must be harmless and leave the home screen up, while the next
  // one still opens.
  game.apps->btn_play(0);
  EXPECT_TRUE(game.apps->panel_home->shown());
  game.apps->btn_play(1);
  EXPECT_TRUE(game.apps->panel_play->shown());
}

TEST(PictureShelf, AnEntryCutShortIsRebuiltWhenItsPictureOpens) {
  SmallAssets assets;
  TempDir baked;
  assets.bake(baked.path());
  const auto svg = colouring::read_art_file(assets.dir / "pictures/three.svg");
  ASSERT_TRUE(svg);
  // The key is computed from the drawing's content, and with the size it gives the entry's file
  // name, so the test can find the file to damage.
  const std::string key = colouring::picture_key(*svg);
  const fs::path entry = baked / colouring::full_entry_name(key, kSize);
  // Keeps the first third: the file is still found under its name, but its content is incomplete.
  fs::resize_file(entry, fs::file_size(entry) / 3);
  LogCapture log;
  Game game(assets, baked.path());
  game.apps->btn_play(0);
  EXPECT_TRUE(log.has("is unusable"));
  EXPECT_TRUE(game.apps->panel_play->shown());
  ASSERT_EQ(game.pic(0).sp_renderer.size(), 3u);
  EXPECT_EQ(width_of(game.pic(0).sp_avatar), kSize);
  // Looked up with an empty baked folder, so the hit proves that the replacement went to the app's
  // own folder.
  const auto rebuilt = colouring::find_full_entry({{}, game.own_folder()}, key, kSize, 3);
  ASSERT_TRUE(rebuilt) << "the rebuilt entry was not stored";
  EXPECT_EQ(rebuilt->regions.size(), 3u);
}

// The build bakes the thumbnails at the sizes the common screens show them, so their first start
// draws nothing.
struct ShippedThumbnails : ::testing::TestWithParam<platform::Vec2> {};

TEST_P(ShippedThumbnails, AreBakedAtTheSizeTheHomeScreenShowsThem) {
  testsupport::HeadlessApp app(GetParam());
  // Neither pixel size is passed, so the thumbnail size is left to the scene and the screen given
  // by the parameter.
  build_colouring_scene(app.scene, {.assets_dir = colouring::assets_dir(),
                                    .baked_pictures = colouring::baked_pictures_dir(),
                                    .watch_server = false});
  app.driver.step();
  app.scene.layout();
  auto* apps = app.scene.find("App")->get_component<Apps>();
  // True after a single frame, with no waiting: nothing was missing from the baked folder.
  EXPECT_TRUE(app.scene.find("App")->get_component<Picture_Shelf>()->background_done());
  ASSERT_GE(apps->pic.size(), 12u);
  for (std::size_t i = 0; i < apps->pic.size(); ++i) {
    SCOPED_TRACE(i);
    auto* avatar = apps->tr_menu_lits_pic->child(i)->get_component<colouring::Thumb_Item>()->img_avatar.get();
    // The layout above has to run first, or the rectangle would not reflect this screen.
    const platform::Rect shown = avatar->object().world_rect();
    // The picture's width must equal the shown width and height, each rounded, so the thumbnail is
    // square and drawn pixel for pixel. Shown at 187.6 it would have to be 188 wide.
    EXPECT_EQ(width_of(avatar->picture), int(std::lround(shown.w)));
    EXPECT_EQ(width_of(avatar->picture), int(std::lround(shown.h)));
  }
}

// Two landscape screens and the same two turned upright, since the thumbnails' shown size may
// depend on either side.
INSTANTIATE_TEST_SUITE_P(Screens, ShippedThumbnails,
                         ::testing::Values(platform::Vec2{1280, 720}, platform::Vec2{1920, 1080}, platform::Vec2{720, 1280},
                                           platform::Vec2{1080, 1920}));

}  // namespace
}  // namespace scene
