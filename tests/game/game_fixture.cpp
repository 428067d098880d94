/*
 * Builds the object tree that the game's two controllers work on and fills in their references by
 * hand. Home, play and brush panels hang under the hub's canvas, while the thumbnail and colour
 * cell sit among its templates. The stage and the brush canvas cover the same 100 x 100 corner, so
 * one screen point can address either. The constructor never steps the app: a test does that
 * afterwards, and start-up then finds everything wired.
 */
#include "tests/game/game_fixture.h"

#include "platform/widgets/button.h"
#include "platform/widgets/grid_layout.h"
#include "tests/support/placed_object.h"

namespace colouring::testing {

using namespace platform;

namespace {

// Each call makes an image of its own, so painting on one picture cannot change the pixels of
// another.
PictureRef solid_picture(int w, int h, Rgba32 c) {
  auto img = std::make_shared<Image>(w, h);
  img->fill({0, 0, w, h}, c);
  return make_picture(img, {0.5f, 0.5f});
}

UiObject& at(Scene& s, const std::string& name, UiObject* parent, Rect r) {
  return testsupport::placed_object(s, name, r, parent);
}

}  // namespace

// The hub reference is bound to an object inside hub_scene, so hub_scene must stay declared before
// hub in the struct.
GameScene::GameScene(testsupport::HeadlessApp& a, std::vector<int> regions)
    : app(a), hub_scene(a), hub(*hub_scene.hub) {
  Scene& s = app.scene;
  hub.type_app = tolvek::TypeApp::Game;
  UiObject& canvas_root = *hub_scene.canvas;
  UiObject& templates = *hub_scene.templates;

  UiObject& app_obj = s.create("App");
  apps = &app_obj.add_component<Apps>();
  paint = &app_obj.add_component<Paint_Manager>();
  apps->tolvek = &hub;
  apps->paint = paint;
  paint->app = apps;

  UiObject& home = s.create("home", &canvas_root);
  home.rect_transform().stretch_full();
  UiObject& grid = s.create("thumbs", &home);
  grid.rect_transform().stretch_full();
  grid.add_component<GridLayout>().cell_size = {100, 100};
  apps->panel_home = &home;
  apps->tr_menu_lits_pic = &grid;
  apps->txt_level = &s.create("level", &home).add_component<TextLabel>();

  UiObject& thumb = s.create("thumb", &templates);
  auto& thumb_item = thumb.add_component<Thumb_Item>();
  thumb_item.img_avatar = &thumb.add_component<ImageWidget>();
  // The handler captures nothing and looks up Thumb_Item on the object it is given, so it is not
  // tied to the template's own component.
  thumb.add_component<Button>().add(thumb, [](UiObject& t) { t.get_component<Thumb_Item>()->click(); });
  apps->thumb_menu_template = &thumb;

  UiObject& play = s.create("play", &canvas_root);
  play.rect_transform().stretch_full();
  apps->panel_play = &play;

  // The picture stage: 100 x 100 in the lower-left corner; regions are 20-unit squares in a row.
  stage = &at(s, "stage", &canvas_root, {0, 0, 100, 100});
  apps->obj_pic = stage;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    UiObject& pic_obj = s.create("pic" + std::to_string(i), stage);
    pic_obj.rect_transform().stretch_full();
    auto& pic = pic_obj.add_component<Pic>();
    // For example, {3, 0, 5} gives a pour picture, a paint picture and another pour picture.
    pic.type = regions[i] == 0 ? pic_type::paint : pic_type::pour;
    pic.sp_avatar = solid_picture(100, 100, {250, 250, 250, 255});
    pic.sp_sketch = solid_picture(100, 100, {0, 0, 0, 0});
    for (int r = 0; r < regions[i]; ++r) {
      // Region r covers x from r * 20 to r * 20 + 20, so region 2 spans 40 to 60 and five regions
      // fill the width of the stage.
      UiObject& region = at(s, "region", &pic_obj, {float(r * 20), 0, 20, 20});
      auto& img = region.add_component<ImageWidget>();
      img.picture = solid_picture(20, 20, {255, 255, 255, 255});
      // The square is fully opaque, above this threshold, so a tap anywhere on it counts as a hit.
      img.alpha_hit_threshold = 0.5f;
      region.add_component<Item_Pic>();
      pic.sp_renderer.emplace_back(&img);
    }
    apps->pic.emplace_back(&pic);
    // Filled in step with apps->pic, so an index means the same picture in both lists.
    pics.push_back(&pic);
  }

  // The brush panel: a 100 x 100 canvas in the lower-left corner, over the stage.
  UiObject& panel_draw = s.create("panel_draw", &canvas_root);
  panel_draw.rect_transform().stretch_full();
  canvas_obj = &at(s, "canvas", &panel_draw, {0, 0, 100, 100});
  canvas_obj->rect_transform().pivot = {0.5f, 0.5f};
  // With the pivot in the middle, the position has to be the centre (50, 50) for the canvas to
  // keep covering 0 to 100. Zooming then scales it about that point.
  canvas_obj->rect_transform().anchored_position = {50, 50};
  auto& canvas_img = canvas_obj->add_component<ImageWidget>();
  canvas = &canvas_obj->add_component<DrawOnImage>();
  canvas->img = &canvas_img;
  paint->Draw = canvas;
  paint->img_draw = &canvas_img;
  paint->panel_draw = &panel_draw;
  paint->img_sketch = &s.create("sketch", &panel_draw).add_component<ImageWidget>();

  UiObject& cell = s.create("cell", &templates);
  auto& tool = cell.add_component<Item_paint_tool>();
  tool.img = &cell.add_component<ImageWidget>();
  tool.img_border = &s.create("border", &cell).add_component<ImageWidget>();
  cell.add_component<Button>().add(cell, [](UiObject& c) { c.get_component<Item_paint_tool>()->click(); });
  paint->paint_tool_template = &cell;
  paint->tr_arean_all_tool = &s.create("tray", &play);
  // Tests count on this order: index 0 is red, 1 is green and 2 is blue.
  paint->color_tool_paint = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};

  auto widget = [&](const char* name) -> UiObject& { return s.create(name, &play); };
  paint->obj_btn_paint_brush = &widget("brush");
  paint->obj_btn_paint_bucket = &widget("bucket");
  paint->obj_btn_add_size_paint = &widget("size+");
  paint->obj_btn_minus_size_paint = &widget("size-");
  paint->obj_panel_size_paint = &widget("size panel");
  paint->img_icon_paint_brush = &widget("brush icon").add_component<ImageWidget>();
  paint->img_icon_paint_bucket = &widget("bucket icon").add_component<ImageWidget>();
  paint->img_icon_paint_color = &widget("colour icon").add_component<ImageWidget>();
  paint->img_btn_view = &widget("view icon").add_component<ImageWidget>();
  paint->txt_size_paint = &widget("size text").add_component<TextLabel>();
  paint->txt_size_zoom = &widget("zoom text").add_component<TextLabel>();
  paint->panel_menu_color = &widget("menu colour");
  paint->panel_menu_left = &widget("menu left");
  paint->panel_menu_right = &widget("menu right");
  paint->slider_done = &widget("progress").add_component<Slider>();
  // The two view icons are separate pictures, so a test can tell which one the button shows.
  paint->sp_icon_view = solid_picture(4, 4, {1, 1, 1, 255});
  paint->sp_icon_no_view = solid_picture(4, 4, {2, 2, 2, 255});
  paint->color_nomal = {100, 100, 100, 255};
  paint->color_select = {255, 255, 0, 255};
}

// Works from the fixed layout: region 2 gives (50, 10) for every picture. The point does not
// follow zooming, so it holds only while the stage has scale 1.
Vec2 GameScene::region_centre(int pic, int region) const {
  return {float(region * 20 + 10), 10};
}

// Gives null when there is no open colour box, no item area in it or no such cell, so open the box
// before using the result.
Item_paint_tool* GameScene::box_cell(int i) const {
  tolvek::Tolvek_Box* box = paint->colour_box();
  if (!box || !box->area_all_item) return nullptr;
  UiObject* cell = box->area_all_item->child(std::size_t(i));
  return cell ? cell->get_component<Item_paint_tool>() : nullptr;
}

}  // namespace colouring::testing
