// The account's boxes in the authored scene against the real development server: the profile
// view, registration, the update with its avatar, the password change, and the rankings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/camera/window_camera.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/window_input.h"
#include "framework/hub/window_msg.h"
#include "framework/user/item_top_player.h"
#include "framework/user/item_user_edit.h"
#include "framework/user/avatar_photo.h"
#include "framework/user/item_user_info.h"
#include "framework/user/window_user_login.h"
#include "platform/headless/headless_camera.h"
#include "platform/image/png_codec.h"
#include "platform/store/pref_store.h"
#include "tests/framework/user/account_fixture.h"
#include "tests/support/test_images.h"

namespace tolvek {
namespace {

using platform::Json;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Returns the first row with this field name in the account box opened last, or null. The pointer
// is good only while that box stays open.
Tolvek_item_user_edit* edit_row(AccountScene& s, const std::string& name) {
  for (auto* row : s.rows<Tolvek_item_user_edit>())
    if (row->s_name == name) return row;
  return nullptr;
}

// Matches the title as shown on screen, so callers pass the English text, not the field's id. Rows
// without a title label are passed over.
Tolvek_item_user_info* info_row(AccountScene& s, const std::string& title) {
  for (auto* row : s.rows<Tolvek_item_user_info>())
    if (row->txt_title && row->txt_title->text == title) return row;
  return nullptr;
}

// Names come in the order of the rows in the box, so tests can compare the layout as well as the
// content.
std::vector<std::string> edit_names(AccountScene& s) {
  std::vector<std::string> out;
  for (auto* row : s.rows<Tolvek_item_user_edit>()) out.push_back(row->s_name);
  return out;
}

// Presses the info row whose command is `act`.
void press_command(AccountScene& s, const std::string& act) {
  for (auto* row : s.rows<Tolvek_item_user_info>()) {
    if (row->act != act) continue;
    row->click();
    s.settle();
    // The click may have closed the box or replaced it, as a successful registration does, so the
    // remaining row pointers must not be touched.
    return;
  }
  // This marks the test as failed without stopping it, so later expectations still run and may
  // fail as a consequence.
  ADD_FAILURE() << "no command row " << act;
}

TEST_F(AccountScene, RegisteringThroughTheFormCreatesAnAccountThatLogsIn) {
  ASSERT_TRUE(server);
  hub->show_user_register();
  // The form is read only after the hub has settled; its rows are looked up by name from here on.
  settle();
  EXPECT_THAT(edit_names(*this), ElementsAre("user_name", "password", "password_re", "email"))
      << "every record with an \"id_name\"";
  edit_row(*this, "user_name")->inp_val->set_text("gwen");
  edit_row(*this, "password")->inp_val->set_text("secret99");
  edit_row(*this, "password_re")->inp_val->set_text("secret99");
  edit_row(*this, "email")->inp_val->set_text("gwen@example.org");
  press_command(*this, "register_user");
  EXPECT_FALSE(user->box_info_user) << "a registration that succeeds closes the form";
  EXPECT_EQ(user->get_id_user_login(), "") << "registering does not log in";
  // Logging in through the window proves that the server stored the account, and reading the
  // address back proves that the optional field went with it.
  log_in("gwen", "secret99");
  EXPECT_EQ(user->get_data_user_login("email"), "gwen@example.org");
}

// The label an empty field shows in place of its text.
std::string shown_placeholder(const platform::InputField& field) {
  const platform::TextLabel* label = field.placeholder_component.get();
  // A missing label and a hidden one give the same marker, so a comparison with the expected
  // prompt fails in both cases.
  return label && label->object().active_self() ? label->text : "(none shown)";
}

// Goes through the forms one after another and closes each before the next, because the helpers
// look at the account box opened last or at the topmost window of a type.
TEST_F(AccountScene, EachEmptyFieldSaysWhatToType) {
  ASSERT_TRUE(server);
  const std::vector<std::pair<std::string, std::string>> registration = {
      {"user_name", "Your user name"},
      {"password", "Your password"},
      {"password_re", "The same password again"},
      {"email", "Your e-mail address"}};
  hub->show_user_register();
  settle();
  for (const auto& [name, placeholder] : registration) {
    Tolvek_item_user_edit* row = edit_row(*this, name);
    ASSERT_TRUE(row && row->inp_val) << name;
    EXPECT_EQ(shown_placeholder(*row->inp_val), placeholder) << name;
  }
  user->box_info_user->close();
  user->show_change_password();
  ASSERT_TRUE(edit_row(*this, "password_new"));
  EXPECT_EQ(shown_placeholder(*edit_row(*this, "password_new")->inp_val), "A new password");
  user->box_info_user->close();

  user->show_login([] {});
  auto* login = top<Tolvek_Window_User_Login>();
  ASSERT_TRUE(login);
  // Emptied explicitly, so the prompt is expected whatever the window put into the field when it
  // opened.
  login->inp_login_username->set_text("");
  EXPECT_EQ(shown_placeholder(*login->inp_login_username), "Your user name or e-mail");
  EXPECT_EQ(shown_placeholder(*login->inp_login_password), "Your password");
  login->inp_login_password->set_text("x");
  EXPECT_EQ(shown_placeholder(*login->inp_login_password), "(none shown)") << "typed text hides it";
  login->close();

  // The fixture switches the gate off, so it has to be on again before ask_grown_up opens its
  // window.
  hub->set_status_grown_up_gate(true);
  hub->ask_grown_up([] {});
  auto* gate = top<Tolvek_Window_Input>();
  ASSERT_TRUE(gate);
  EXPECT_EQ(shown_placeholder(*gate->inp_text), "Type the digits");
  // The gate and the search use the same window type. Without this close, the lookup below could
  // find the gate's window and hide a search that never opened.
  gate->close();
  hub->show_search([](const std::string&) {});
  ASSERT_TRUE(top<Tolvek_Window_Input>());
  EXPECT_EQ(shown_placeholder(*top<Tolvek_Window_Input>()->inp_text), "Words to search for");
}

// The name is that of the demo account other tests log in with, and the repeated password is left
// empty, so there is more than one reason to refuse. The test fixes only the outcome: an error
// message, and the form still open with the typed name.
TEST_F(AccountScene, ARefusedRegistrationKeepsTheFormAsTyped) {
  ASSERT_TRUE(server);
  hub->show_user_register();
  settle();
  edit_row(*this, "user_name")->inp_val->set_text("demo");
  edit_row(*this, "password")->inp_val->set_text("secret99");
  press_command(*this, "register_user");
  ASSERT_TRUE(user->box_info_user);
  EXPECT_EQ(edit_row(*this, "user_name")->inp_val->text(), "demo");
  EXPECT_EQ(top<Tolvek_Window_Msg>()->icon_msg_img->picture, top<Tolvek_Window_Msg>()->icon_msg_error);
}

TEST_F(AccountScene, OwnProfileHasCommandRowsAnotherPlayersHasNeitherThemNorPrivateFields) {
  ASSERT_TRUE(server);
  // The account is given an address on purpose, so the missing e-mail row further down means that
  // the field was held back and not that it was empty.
  register_on_server("hana", "secret99", {{"email", "hana@example.org"}});
  log_in("hana", "secret99");
  const std::string hana_id = user->get_id_user_login();
  // The first player's box is closed and the login data dropped before the second login, so that
  // the same profile can later be seen through a stranger's eyes.
  user->box_info_user->close();
  user->delete_data_user_login();
  log_in("demo", "demo1234");
  std::vector<std::string> commands;
  for (auto* row : rows<Tolvek_item_user_info>())
    if (!row->act.empty()) commands.push_back(row->act);
  EXPECT_THAT(commands, ElementsAre("edit", "show_change_password", "logout"));
  user->box_info_user->close();

  std::string last_reply;
  // The callback receives the server's raw reply, from which the test confirms that the right
  // player was looked up.
  user->show_user_by_id(hana_id, "en", [&](const std::string& reply) { last_reply = reply; });
  settle();
  const auto reply = platform::parse_json(last_reply);
  ASSERT_TRUE(reply) << "looked up";
  EXPECT_EQ(platform::member_text(*reply, "user_id"), hana_id);
  for (auto* row : rows<Tolvek_item_user_info>()) EXPECT_EQ(row->act, "") << "no command rows";
  EXPECT_EQ(info_row(*this, "E-mail (optional)"), nullptr) << "no private field";
  // The loop over the rows would also pass on an empty box; this row shows that the profile was
  // really filled.
  EXPECT_NE(info_row(*this, "User name"), nullptr);
}

TEST_F(AccountScene, AChoiceFieldShowsAndPreselectsTheOptionItsValueNames) {
  ASSERT_TRUE(server);
  const Json options_en = Json::array({"Red", "Green", "Blue"});
  // Builds a record with a single choice field. Title and options are given in a plain and an
  // English form with different texts, so finding "Colour", "Red", "Green" and "Blue" shows that
  // the English ones are used.
  auto record_with = [&](const Json& val) {
    Json field = {{"id_name", "sex"}, {"title", "colour"}, {"title_en", "Colour"}, {"val", val},
                  {"type_update", "2"}, {"val_update", Json::array({"c_red", "c_green", "c_blue"})},
                  {"val_update_en", options_en}};
    return Json{{"user_id", "99"}, {"list_info", Json::array({field})}};
  };
  // For one value: the text on the profile, the option selected in the edit form, and what the
  // form would send back.
  struct Case {
    Json val;
    std::string shown;
    int selected;
    std::string sent;
  };
  // The value is a zero-based index, as text or as a number: 1 names "Green". With three options
  // the last index is 2, so "3" is out of range, and "-1", "1.5" and "x" are no index either.
  // These show no text, select nothing and send an empty value, so a bad value does not turn into
  // a choice.
  for (const Case& c : std::vector<Case>{{"1", "Green", 1, "1"},
                                         {1, "Green", 1, "1"},
                                         {"3", "", platform::Dropdown::kNone, ""},
                                         {"-1", "", platform::Dropdown::kNone, ""},
                                         {"1.5", "", platform::Dropdown::kNone, ""},
                                         {"x", "", platform::Dropdown::kNone, ""}}) {
    SCOPED_TRACE(c.val.dump());
    user->show_info_user_by_data(record_with(c.val));
    auto* row = info_row(*this, "Colour");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->txt_value->text, c.shown);
    user->box_info_user->close();
    user->show_field_update_by_data(record_with(c.val)["list_info"], false);  // into no box: nothing
    // The fields are added to the box that is open, so the update form has to exist before the
    // second call.
    user->show_update_info_user();
    user->show_field_update_by_data(record_with(c.val)["list_info"], false);
    Tolvek_item_user_edit* edit = edit_row(*this, "sex");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->dropdown_val->options, (std::vector<std::string>{"Red", "Green", "Blue"}));
    EXPECT_EQ(edit->dropdown_val->value(), c.selected);
    EXPECT_EQ(edit->get_val(), c.sent);
    user->box_info_user->close();
  }
}

// The avatar row uses its picture panel in place of the text input, so the two must not be active
// together.
TEST_F(AccountScene, TheUpdateFormOffersTheAvatarAndTheEmailOnly) {
  ASSERT_TRUE(server);
  log_in("demo", "demo1234");
  press_command(*this, "edit");
  EXPECT_THAT(edit_names(*this), ElementsAre("avatar", "email"))
      << "the record's \"user_name\" is not offered";
  EXPECT_TRUE(edit_row(*this, "avatar")->panel_avatar->active_self());
  EXPECT_FALSE(edit_row(*this, "avatar")->inp_val->object().active_self());
}

// Three updates in a row: a changed address, a form with the address row removed, and a new photo.
// After each, the stored login record is read again, since it holds what the server returned.
TEST_F(AccountScene, UpdatingSendsTheRowsLeftAndTheAvatarOnlyAfterANewPhoto) {
  ASSERT_TRUE(server);
  register_on_server("ines", "secret99", {{"email", "ines@example.org"}});
  log_in("ines", "secret99");
  press_command(*this, "edit");
  edit_row(*this, "email")->inp_val->set_text("ines@example.net");
  press_command(*this, "update_user");
  EXPECT_EQ(user->get_data_user_login("email"), "ines@example.net") << top<Tolvek_Window_Msg>()->msg_txt->text;
  // The result message is closed so that a later lookup of the topmost message cannot return this
  // one.
  top<Tolvek_Window_Msg>()->close();
  user->show_update_info_user();
  edit_row(*this, "email")->btn_delete();  // not sent: the server keeps the address
  press_command(*this, "update_user");
  EXPECT_EQ(user->get_data_user_login("email"), "ines@example.net");
  auto record = platform::parse_json(user->s_data_user_login);
  // The avatar row was in the form both times, so its presence alone must not send a picture.
  EXPECT_EQ(platform::member_text(*record, "avatar"), "") << "no photo taken, no avatar part";

  top<Tolvek_Window_Msg>()->close();
  user->show_update_info_user();
  // Hands a picture straight to the row as the camera window would, so no camera device is needed
  // here.
  edit_row(*this, "avatar")->done_camera(*testsupport::random_image(300, 200, 3));
  ASSERT_TRUE(user->data_avatar_user);
  press_command(*this, "update_user");
  record = platform::parse_json(user->s_data_user_login);
  const std::string avatar = platform::member_text(*record, "avatar");
  EXPECT_THAT(avatar, HasSubstr("/avatars/")) << "the server took the photo";
  // The picture is fetched in its own request after the update, so the test waits for the stored
  // key and does not expect it at once.
  EXPECT_TRUE(app.step_until([&] { return app.scene.services().prefs->has_key(pref_keys::tolvek_user_avatar); }))
      << "the new avatar is downloaded and kept for the login icon";
  EXPECT_EQ(hub->img_btn_login->color, (platform::RgbaF{1, 1, 1, 1}));
}

TEST_F(AccountScene, TheCameraButtonTakesThePhotoThatBecomesTheAvatarOnTheServer) {
  ASSERT_TRUE(server);
  // The device has to exist before the camera button is pressed, because the window starts a feed
  // when it opens.
  app.platform.camera.add_device({"back", false}, 320, 240);
  log_in("demo", "demo1234");
  press_command(*this, "edit");
  edit_row(*this, "avatar")->btn_show_camera();
  auto* camera = top<Tolvek_Window_Camera>();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->feed(), nullptr);
  EXPECT_TRUE(camera->feed()->is_playing());
  camera->btn_take_photo_camera();
  settle();
  // From here on the camera pointer refers to a closed window and is not used again. The feed must
  // have stopped as well, or the device would stay busy.
  EXPECT_EQ(top<Tolvek_Window_Camera>(), nullptr) << "taking the photo closed the camera";
  EXPECT_EQ(app.platform.camera.playing_feeds(), 0);
  // Stops the test here if no photo was taken, before the avatar bytes are dereferenced below.
  ASSERT_TRUE(user->is_change_avatar);
  const auto avatar = platform::decode_png(*user->data_avatar_user);
  ASSERT_TRUE(avatar);
  // The frame is 320 by 240, so the largest centred square has a side of 240 and leaves out 40
  // columns on the left and 40 on the right.
  EXPECT_EQ(avatar->width(), 240);
  EXPECT_EQ(avatar->height(), 240);
  // The expected picture comes from applying avatar_of to the same test pattern, so the comparison
  // covers the whole path from feed to encoded PNG. It can be exact because PNG loses nothing.
  EXPECT_TRUE(testsupport::same_pixels(*avatar, *avatar_of(*platform::make_test_pattern(320, 240))))
      << "the avatar is the middle of the test pattern's frame";
  press_command(*this, "update_user");
  const auto record = platform::parse_json(user->s_data_user_login);
  EXPECT_THAT(platform::member_text(*record, "avatar"), HasSubstr("/avatars/")) << "the server took the photo";
}

TEST_F(AccountScene, TheFileButtonTakesAPictureFileResampledToAnAvatar) {
  ASSERT_TRUE(server);
  log_in("demo", "demo1234");
  press_command(*this, "edit");
  const std::filesystem::path file = app.dir.path() / "photo.png";
  const auto png = platform::encode_png(*testsupport::random_image(640, 480, 5));
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before the app reads it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  edit_row(*this, "avatar")->btn_show_avatar_file();
  auto* input = top<Tolvek_Window_Input>();
  ASSERT_NE(input, nullptr);
  // Neither path is a picture file. After each refusal the same input window is used again, so a
  // bad path must leave it open, show an error and keep the avatar unchanged.
  for (const std::string& path : {std::string("/no/such/file.png"), (app.dir.path() / "prefs").string()}) {
    input->inp_text->set_text(path);
    input->inp_done_act();
    auto* msg = top<Tolvek_Window_Msg>();
    ASSERT_NE(msg, nullptr) << path;
    EXPECT_EQ(msg->icon_msg_img->picture, msg->icon_msg_error);
    msg->close();
    EXPECT_FALSE(user->is_change_avatar);
  }
  input->inp_text->set_text(file.string());
  input->inp_done_act();
  EXPECT_EQ(top<Tolvek_Window_Input>(), nullptr) << "the good file closed its window";
  ASSERT_TRUE(user->is_change_avatar);
  const auto avatar = platform::decode_png(*user->data_avatar_user);
  ASSERT_TRUE(avatar);
  // The 640 by 480 picture ends as a 256 by 256 avatar, while the 240 pixel square from the camera
  // in the test above keeps its size.
  EXPECT_EQ(avatar->width(), 256);
  EXPECT_EQ(avatar->height(), 256);
}

// Without a login there is no stored password to confirm, so the form starts at the new one. After
// the login the same form has the current password in front, and every row in it hides what is
// typed.
TEST_F(AccountScene, ThePasswordFormAsksForTheCurrentPasswordOnlyWhenOneIsStored) {
  ASSERT_TRUE(server);
  user->show_change_password();
  EXPECT_THAT(edit_names(*this), ElementsAre("password_new", "password_re_new"));
  user->box_info_user->close();
  log_in("demo", "demo1234");
  press_command(*this, "show_change_password");
  EXPECT_THAT(edit_names(*this), ElementsAre("password", "password_new", "password_re_new"));
  for (auto* row : rows<Tolvek_item_user_edit>())
    EXPECT_EQ(row->inp_val->content_type, platform::InputField::ContentType::Password);
}

// The content type and the icon have to change together. The second press must restore both, so
// the button works as a true toggle and not as a one-way switch.
TEST_F(AccountScene, TheToggleShowsThePasswordAndHidesItAgain) {
  user->show_change_password();
  Tolvek_item_user_edit* row = edit_row(*this, "password_new");
  row->btn_view_pass();
  EXPECT_EQ(row->inp_val->content_type, platform::InputField::ContentType::Standard);
  EXPECT_EQ(row->img_view_pass->picture, row->icon_no_view_pass);
  row->btn_view_pass();
  EXPECT_EQ(row->inp_val->content_type, platform::InputField::ContentType::Password);
  EXPECT_EQ(row->img_view_pass->picture, row->icon_view_pass);
}

// Tries the change first with a wrong current password and then with the right one. The refusal
// must keep the login; the success must end it, so that the new password is proved by a fresh
// login.
TEST_F(AccountScene, AChangedPasswordLogsOutAndTheNewOneLogsIn) {
  ASSERT_TRUE(server);
  register_on_server("jana", "secret99");
  log_in("jana", "secret99");
  press_command(*this, "show_change_password");
  edit_row(*this, "password")->inp_val->set_text("wrong-one");
  edit_row(*this, "password_new")->inp_val->set_text("fresh-pass");
  edit_row(*this, "password_re_new")->inp_val->set_text("fresh-pass");
  press_command(*this, "done_change_password");
  EXPECT_TRUE(user->box_info_user) << "refused: the form stays";
  EXPECT_EQ(top<Tolvek_Window_Msg>()->icon_msg_img->picture, top<Tolvek_Window_Msg>()->icon_msg_error);
  EXPECT_FALSE(user->get_id_user_login().empty());
  top<Tolvek_Window_Msg>()->close();

  // Only the current password is typed again: the refused form keeps its other two fields, and the
  // second attempt relies on that.
  edit_row(*this, "password")->inp_val->set_text("secret99");
  press_command(*this, "done_change_password");
  EXPECT_EQ(user->get_id_user_login(), "");
  // The login button has to return to its logged-out picture too, since it is what the home screen
  // shows of the login state.
  EXPECT_EQ(hub->img_btn_login->picture, user->icon_user_login_false);
  top<Tolvek_Window_Msg>()->close();
  hub->show_login();
  EXPECT_NE(top<Tolvek_Window_User_Login>(), nullptr);
  log_in("jana", "fresh-pass");
  EXPECT_FALSE(user->get_id_user_login().empty());
}

TEST_F(AccountScene, AnUpdateWithAStalePasswordGetsTheServersRefusal) {
  ASSERT_TRUE(server);
  log_in("demo", "demo1234");
  // Replaces the password the app remembers, as if it had been changed elsewhere. The update sends
  // it along, so the server refuses although the login record still looks valid.
  user->s_password_user_login = "not-the-password";
  press_command(*this, "edit");
  press_command(*this, "update_user");
  auto* msg = top<Tolvek_Window_Msg>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->icon_msg_img->picture, msg->icon_msg_error);
  EXPECT_TRUE(user->box_info_user) << "the form stays open";
}

// The records are built here and shown directly, so no request is involved. One value goes through
// several types: "0123" becomes "tel:0123" for type 8, "mailto:0123" for type 5 and a map search
// for type 9.
TEST_F(AccountScene, InfoRowsOpenTheirValueByType) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"8", "tel:0123"}, {"5", "mailto:0123"}, {"9", "https://www.openstreetmap.org/search?query=0123"}};
  for (const auto& [type, url] : cases) {
    Json field = {{"title_en", "Field"}, {"val", "0123"}, {"type_update", type}};
    user->show_info_user_by_data(Json{{"list_info", Json::array({field})}});
    info_row(*this, "Field")->click();
    ASSERT_FALSE(app.platform.device.opened_urls().empty());
    EXPECT_EQ(app.platform.device.opened_urls().back(), url);
    user->box_info_user->close();
  }
  Json field = {{"title_en", "Home page"}, {"val", "file:///etc/passwd"}, {"type_update", "7"}};
  // The count is taken before the click, so that an address which must not be opened shows as no
  // change. Type 7 holds a full address of its own, and a file address is turned down.
  const std::size_t opened = app.platform.device.opened_urls().size();
  user->show_info_user_by_data(Json{{"list_info", Json::array({field})}});
  info_row(*this, "Home page")->click();
  EXPECT_EQ(app.platform.device.opened_urls().size(), opened) << "only web, mail, phone and store addresses";
}

// Runs the steps that handle a password: login with "remember", a profile update, a password
// change and a second login. Then it searches what the app wrote for both passwords. Their unusual
// spelling keeps a chance match out of the search.
TEST_F(AccountScene, ThePasswordsReachNoLogConsoleOrFileButTheCredentialStore) {
  ASSERT_TRUE(server);
  const std::string old_password = "Qx9-first-secret", new_password = "Qx9-second-secret";
  register_on_server("mona", old_password);
  log_in("mona", old_password, true);
  press_command(*this, "edit");
  edit_row(*this, "email")->inp_val->set_text("mona@example.org");
  press_command(*this, "update_user");
  ASSERT_EQ(user->get_data_user_login("email"), "mona@example.org");
  top<Tolvek_Window_Msg>()->close();
  user->show_change_password();
  edit_row(*this, "password")->inp_val->set_text(old_password);
  edit_row(*this, "password_new")->inp_val->set_text(new_password);
  edit_row(*this, "password_re_new")->inp_val->set_text(new_password);
  press_command(*this, "done_change_password");
  ASSERT_EQ(user->get_id_user_login(), "") << "changed, and logged out";
  log_in("mona", new_password, true);
  ASSERT_FALSE(user->get_id_user_login().empty());

  std::vector<std::string> texts = hub->get_list_log();
  for (const std::string& line : app.platform.device.console_lines()) texts.push_back(line);
  // Without this check the search below could pass merely because nothing had been logged.
  ASSERT_THAT(texts, Contains(HasSubstr("Server response:"))) << "the replies were logged, masked";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(app.dir.path())) {
    // The credential store's folder is the one place where the password may be. The server keeps
    // its files in a directory of its own, outside the one walked here.
    if (!entry.is_regular_file() || entry.path().parent_path().filename() == "credentials") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const std::string& text : texts) {
    EXPECT_THAT(text, Not(HasSubstr(old_password)));
    EXPECT_THAT(text, Not(HasSubstr(new_password)));
  }
  // The second login has replaced the remembered password, so the store holds the new one and not
  // the old.
  EXPECT_EQ(app.scene.services().credentials->get_secret("password_user_login"), new_password);
}

// --- rankings ------------------------------------------------------------------------------------

std::vector<Tolvek_Item_top_player*> ranking_rows(AccountScene& s) {
  // Reads the topmost box, unlike the fixture's rows, which reads the account box. The result is
  // empty when no box is open, and its pointers last as long as the box does.
  std::vector<Tolvek_Item_top_player*> out;
  auto* box = s.top<Tolvek_Box>();
  if (!box) return out;
  for (platform::UiObject* child : box->area_all_item->children())
    if (auto* row = child->get_component<Tolvek_Item_top_player>()) out.push_back(row);
  return out;
}

TEST_F(AccountScene, TheRankingBadgesTheFirstRowsAndHighlightsTheOwnRow) {
  ASSERT_TRUE(server);
  Tolvek_game& game = *hub->game;
  game.Show_List_Top_player();
  settle();
  auto rows = ranking_rows(*this);
  ASSERT_GE(rows.size(), 4u) << "the sample players";
  EXPECT_EQ(top<Tolvek_Box>()->txt_title->text, "Player rankings");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A badge is shown exactly for the rows that have an icon. Rows past the end of the icon list
    // must hide theirs, and the list must not be indexed for them.
    EXPECT_EQ(rows[i]->img_rank->object().active_self(), i < game.icon_rank_player.size()) << i;
    if (i < game.icon_rank_player.size()) {
      EXPECT_EQ(rows[i]->img_rank->picture, game.icon_rank_player[i]);
    }
    EXPECT_NE(rows[i]->object().get_component<platform::ImageWidget>()->color,
              platform::to_rgbaf(hub->get_color_highlight_blur(100)))
        << "nobody logged in: no row highlighted";
  }
  top<Tolvek_Box>()->close();

  register_on_server("kira", "secret99");
  log_in("kira", "secret99");
  user->box_info_user->close();
  // The score is high enough to put the new player above the sample players, so the own row is
  // expected first.
  game.update_scores_player(1'000'000, 0);
  EXPECT_EQ(hub->get_loading_cur(), nullptr) << "posted unseen";
  // The post runs unseen, so the list is asked for only after it has finished; otherwise the
  // ranking could still lack the new score.
  settle();
  game.Show_List_Top_player();
  settle();
  rows = ranking_rows(*this);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0]->user_id, user->get_id_user_login());
  EXPECT_EQ(rows[0]->txt_user_scores->text, "1000000");
  EXPECT_EQ(rows[0]->object().get_component<platform::ImageWidget>()->color,
            platform::to_rgbaf(hub->get_color_highlight_blur(100)));
  EXPECT_NE(rows[1]->object().get_component<platform::ImageWidget>()->color,
            platform::to_rgbaf(hub->get_color_highlight_blur(100)));

  // Clicking another player's row opens that player's profile, which must offer no commands
  // although somebody is logged in.
  rows[1]->click();
  settle();
  ASSERT_TRUE(user->box_info_user);
  EXPECT_EQ(user->box_info_user->object().name(), "Window Account Information");
  // The local variable rows hides the fixture's member template of the same name, so this-> is
  // needed to reach it.
  for (auto* row : this->rows<Tolvek_item_user_info>()) EXPECT_EQ(row->act, "");
}

TEST_F(AccountScene, ScoresArePostedOnlyWhenLoggedInAndEachPostStands) {
  ASSERT_TRUE(server);
  Tolvek_game& game = *hub->game;
  // Nobody is logged in, so this score must be dropped before anything is sent: the console shows
  // no such operation.
  game.update_scores_player(5, 0);
  settle();
  EXPECT_THAT(posted(), Not(Contains("update_scores_player")));
  register_on_server("lena", "secret99");
  log_in("lena", "secret99");
  game.update_scores_player(900'000, 0);
  game.update_scores_player(300, 0);  // sent at once after the first, which still counts
  EXPECT_EQ(hub->get_loading_cur(), nullptr);
  settle();
  int posts = 0;
  // The comparison adds 1 for a match and 0 otherwise. Two posts are expected, so the second must
  // neither cancel nor replace the first.
  for (const std::string& op : posted()) posts += op == "update_scores_player";
  EXPECT_EQ(posts, 2);
  game.Show_List_Top_player();
  settle();
  const auto rows = ranking_rows(*this);
  ASSERT_FALSE(rows.empty());
  // The later post of 300 does not lower the ranking: the first row still shows 900000.
  EXPECT_EQ(rows[0]->txt_user_scores->text, "900000");
}

// Feeds the reply handler directly, with an object, text that is no JSON, an empty list and a list
// of mixed entries. The box has to open under its usual title each time, so a bad reply does not
// leave the player without a window.
TEST_F(AccountScene, RankingRepliesThatAreNoListOpenAnEmptyBox) {
  for (const char* reply : {"{}", "garbage", "[]", R"([{"name":"x"},7,"y"])"}) {
    SCOPED_TRACE(reply);
    hub->game->act_success_list_top_player(reply);
    auto* box = top<Tolvek_Box>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->txt_title->text, "Player rankings");
    // Three is the number of entries in the longest reply. The bound allows at most one row for
    // each entry and leaves open which of the odd ones are shown.
    EXPECT_LE(ranking_rows(*this).size(), 3u);
    // Closed so that the next round's lookup finds the box opened by its own reply.
    box->close();
  }
}

}  // namespace
}  // namespace tolvek
