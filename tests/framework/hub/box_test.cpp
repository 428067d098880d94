/*
 * Checks the hub's boxes: their decoration, row colours, sizes, order and texts, the actions run
 * on closing, and the activity log, which is shown as a box with a row for each line. The fixture
 * fixes the date and loads the hub before a test creates boxes through it. Rows live under
 * area_all_item, whose child order is the order the player sees, so many checks read the children
 * back. Open boxes share the hub's window stack, which is why the tests look them up by position
 * and count the windows.
 */
#include "framework/hub/box.h"

#include <gtest/gtest.h>

#include "platform/base/utf8.h"
#include "platform/widgets/grid_layout.h"
#include "tests/support/hub_fixture.h"

namespace tolvek {
namespace {

using platform::UiObject;

struct BoxFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  BoxFixture() {
    // A fixed date keeps the boxes from depending on the day the tests are run.
    app.platform.device.set_local_date_time({2026, 6, 1});
    hub.Load_Tolvek();
  }
};

TEST_F(BoxFixture, SeasonalDecorationFollowsTheMonth) {
  struct Case {
    int month, day;
    // The dates sit at the edges of the seasons: the Christmas hat is there on 1 November and 31
    // December and gone on 1 January.
    bool noel, halloween;
  } cases[] = {{10, 15, false, true}, {11, 1, true, false}, {12, 31, true, false}, {1, 1, false, false}};
  for (const Case& c : cases) {
    app.platform.device.set_local_date_time({2026, c.month, c.day});
    Tolvek_Box* box = hub.Create_Box("Settings");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->obj_hat_noel->active_self(), c.noel) << c.month << "/" << c.day;
    EXPECT_EQ(box->obj_hat_halloween->active_self(), c.halloween) << c.month << "/" << c.day;
  }
}

TEST_F(BoxFixture, AlternateVisibleRowsTakeTheLightenedTheme) {
  hub.color_highlight = {0, 120, 255, 255};
  Tolvek_Box* box = hub.Create_Box();
  const platform::RgbaF template_colour = box->box_item_template->get_component<platform::Button>()->colors.normal;
  std::vector<Tolvek_Box_Item*> rows;
  for (const char* name : {"A", "B", "C", "D"}) rows.push_back(box->create_item(name));
  // With B hidden the visible rows are A, C and D, so C is the second and takes the tint. Counting
  // hidden rows as well would tint B and D instead.
  rows[1]->object().set_active(false);
  box->update_color_table_row();
  auto colour = [&](int i) { return rows[i]->object().get_component<platform::Button>()->colors.normal; };
  // Lightening stops at 255 in each channel: red goes from 0 to 200, while green, from 120, and
  // blue, already 255, both end at 255.
  EXPECT_EQ(colour(2), platform::to_rgbaf({200, 255, 255, 255}));
  EXPECT_EQ(colour(0), template_colour);
  EXPECT_EQ(colour(1), template_colour);
  EXPECT_EQ(colour(3), template_colour);
}

TEST_F(BoxFixture, CloseButtonReportsChangedRowsInRowOrder) {
  Tolvek_Box* box = hub.Create_Box();
  for (const char* name : {"lang", "sound", "music", "vibrate"}) box->create_item(name);
  box->create_item_of_top("top");
  std::vector<std::string> changed;
  bool before_closing = false;
  // The two forms of this setter, with and without the list of names, keep separate actions.
  // Setting the second does not replace the first, and closing runs both.
  box->set_act_before_closing([&] { before_closing = true; });
  box->set_act_before_closing([&](const std::vector<std::string>& names) { changed = names; });
  for (UiObject* row : box->area_all_item->children()) {
    if (row->name() == "vibrate" || row->name() == "sound") row->get_component<Tolvek_Box_Item>()->set_change_status(true);
  }
  box->btn_close->click();
  EXPECT_TRUE(before_closing);
  EXPECT_EQ(changed, (std::vector<std::string>{"sound", "vibrate"}));
  EXPECT_EQ(hub.window_count(), 0u);
}

// The back key puts a box away as its close button does: a box whose owner hid something while it
// was open (the colour box hides the picture) must give it back either way.
TEST_F(BoxFixture, NoChangesGiveAnEmptyListAndTheBackKeyRunsTheActionsAsTheCloseButton) {
  Tolvek_Box* box = hub.Create_Box();
  box->create_item("row");
  // Optional, so that an action that never ran can be told from one that ran with an empty list.
  std::optional<std::vector<std::string>> changed;
  box->set_act_before_closing([&](const std::vector<std::string>& names) { changed = names; });
  box->close();
  ASSERT_TRUE(changed);
  EXPECT_TRUE(changed->empty());

  Tolvek_Box* below = hub.Create_Box();
  Tolvek_Box* other = hub.Create_Box();
  int ran = 0;
  bool below_ran = false;
  other->set_act_before_closing([&] { ++ran; });
  below->set_act_before_closing([&] { below_ran = true; });
  // Stands for the back key. It closes the box created last, so only that box's action may run.
  hub.act_Escape();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(below_ran) << "only the top box closed";
  EXPECT_EQ(hub.window_count(), 1u);
}

TEST_F(BoxFixture, ItemSizeInListAndGrid) {
  Tolvek_Box* list = hub.Create_Box();
  list->set_item_size({10, 10});  // no rows yet: nothing to change
  Tolvek_Box_Item* row = list->create_item("r");
  list->set_item_size({300, 50});
  EXPECT_EQ(row->object().rect_transform().size_delta, (platform::Vec2{300, 50}));
  // A new size reaches only the rows that exist at that moment; a row added later still comes with
  // its usual 400 by 80.
  Tolvek_Box_Item* later = list->create_item("later");
  EXPECT_EQ(later->object().rect_transform().size_delta, (platform::Vec2{400, 80}));

  Tolvek_Box* grid = hub.show_grid();
  EXPECT_TRUE(grid->obj_grid->active_self());
  EXPECT_FALSE(grid->obj_list->active_self());
  // In a grid the size goes to the layout's cells, not to the single rows.
  grid->set_item_size({60, 60});
  EXPECT_EQ(grid->area_all_item->get_component<platform::GridLayout>()->cell_size, (platform::Vec2{60, 60}));
}

TEST_F(BoxFixture, RowsKeepTheirPlaceNameAndActions) {
  Tolvek_Box* box = hub.Create_Box();
  hub.color_highlight = {1, 2, 3, 255};
  box->create_item("a");
  box->create_item("b");
  // Index 1 puts the row between "a" and "b"; the top row added next then moves all three down by
  // one.
  Tolvek_Box_Item* mid = box->create_item_of_index("mid", 1);
  Tolvek_Box_Item* top = box->create_item_of_top("top");
  std::vector<std::string> names;
  for (UiObject* r : box->area_all_item->children()) names.push_back(r->name());
  EXPECT_EQ(names, (std::vector<std::string>{"top", "a", "mid", "b"}));

  int clicks = 0, ext_clicks = 0;
  mid->set_act([&] { ++clicks; });
  mid->object().get_component<platform::Button>()->click();  // the row's authored binding
  EXPECT_EQ(clicks, 1);
  top->click();  // no action: nothing happens
  Tolvek_Box_Btn_Item* ext = mid->create_item();
  ASSERT_NE(ext, nullptr);
  ext->set_act([&] { ++ext_clicks; });
  ext->object().get_component<platform::Button>()->click();
  EXPECT_EQ(ext_clicks, 1);
  EXPECT_EQ(ext->object().parent(), mid->area_all_btn_extension.get());
}

TEST_F(BoxFixture, RowTextsComeFromTheirLanguageKeys) {
  Tolvek_Box* box = hub.Create_Box();
  Tolvek_Box_Item* row = box->create_item("r");
  row->set_title("Sound");
  row->set_tip("On");
  // Giving the keys changes no text yet. load_lang_data looks them up in the preferences, and a
  // key with nothing stored leaves the text as it was, so the tip stays "On".
  row->set_lang_data("sound", "missing_key");
  app.platform.prefs.set_string("sound", "Âm thanh");
  row->load_lang_data();
  EXPECT_EQ(row->txt_name->text, "Âm thanh");
  EXPECT_EQ(row->txt_tip->text, "On");
}

TEST_F(BoxFixture, ActivityLogShowsOneRowPerLine) {
  hub.show_log();
  auto* empty = hub.window_at(0)->get_component<Tolvek_Box>();
  EXPECT_EQ(empty->area_all_item->child_count(), 0u);
  EXPECT_EQ(empty->txt_title->text, "Activity log");
  hub.log("first");
  hub.log("second");
  hub.show_log();
  // The first log box is still open at position 0, so the new one is at 1. Row names and entry
  // numbers count from zero: the second line is log_1.
  auto* box = hub.window_at(1)->get_component<Tolvek_Box>();
  ASSERT_EQ(box->area_all_item->child_count(), 2u);
  auto* row1 = box->area_all_item->child(1)->get_component<Tolvek_Box_Item>();
  EXPECT_EQ(row1->object().name(), "log_1");
  EXPECT_EQ(row1->txt_name->text, "Entry 1");
  EXPECT_EQ(row1->txt_tip->text, "second");
}

TEST_F(BoxFixture, ALongRunKeepsItsNewestLinesNumberedFromTheStart) {
  std::string long_line;
  for (int i = 0; i < 900; ++i) long_line += "\u00e9";  // two bytes each
  hub.log(long_line);
  for (int i = 1; i < 520; ++i) hub.log("line " + std::to_string(i));
  const auto& log = hub.get_list_log();
  ASSERT_EQ(log.size(), 500u);
  EXPECT_EQ(log.front(), "line 20");
  EXPECT_EQ(log.back(), "line 519");
  hub.show_log();
  auto* box = hub.window_at(0)->get_component<Tolvek_Box>();
  ASSERT_EQ(box->area_all_item->child_count(), 500u);
  // Rows keep the number their line had in the whole run: the first child is 20, the last 499 + 20
  // = 519.
  EXPECT_EQ(box->area_all_item->child(0)->name(), "log_20");
  EXPECT_EQ(box->area_all_item->child(0)->get_component<Tolvek_Box_Item>()->txt_name->text, "Entry 20");
  EXPECT_EQ(box->area_all_item->child(499)->name(), "log_519");
}

TEST_F(BoxFixture, ALongLineIsKeptInPartAndItsRowShowsItsBeginning) {
  std::string letters = "a";
  for (int i = 0; i < 999; ++i) letters += "\u00e9";  // two bytes each: byte 1000 is inside one
  const struct Case {
    std::string line;
    // The limit is 1000 bytes, but a character is not split. In the last case a cut there would
    // keep half of the character at bytes 999 and 1000, so 999 bytes stay: the "a" and 499
    // two-byte characters.
    std::size_t kept_bytes;
    bool row_cut;
  } cases[] = {{"short", 5, false}, {std::string(1500, 'a'), 1000, true}, {letters, 999, true}};
  for (const Case& c : cases) {
    hub.Load_Tolvek();  // a new log
    hub.log(c.line);
    ASSERT_EQ(hub.get_list_log().size(), 1u);
    EXPECT_EQ(hub.get_list_log()[0], c.line.substr(0, c.kept_bytes));
    hub.show_log();
    const auto* box = hub.window_at(hub.window_count() - 1)->get_component<Tolvek_Box>();
    const std::string tip = box->area_all_item->child(0)->get_component<Tolvek_Box_Item>()->txt_tip->text;
    EXPECT_TRUE(platform::utf8_valid(tip)) << tip;
    // The row shows still less than the log keeps. The ellipsis marks a shortened text, so the
    // short line must not have one.
    EXPECT_EQ(tip.ends_with("\u2026"), c.row_cut) << tip;
    EXPECT_LT(tip.size(), 200u);
  }
}

}  // namespace
}  // namespace tolvek
