/*
 * Assembles the rating window's template: a frame with an icon and title, a rating panel, and a
 * feedback panel with stars and a text field. The buttons and stars call methods of one window
 * component on the frame's root, which also receives pointers to the parts built here. The two
 * panels fill the same body, so they occupy the same area. The finished root is handed to the hub
 * as its rating template.
 */
#include "scene/rate_window.h"

#include "framework/lang/tolvek_lang_show.h"
#include "framework/outreach/window_rate.h"
#include "platform/widgets/button.h"
#include "scene/style.h"
#include "scene/window_frame.h"

namespace scene {

using namespace platform;
using namespace tolvek;

namespace {

constexpr int kStars = 5;
constexpr float kStar = 72;

// The handler captures only the member pointer `act` and finds the window component on the object
// it is given, so the root must carry that component by the time of a click. `key` and `english`
// go to the label's localization, with `english` as the wording written here.
TextButton rate_button(Scene& scene, UiObject& row, SceneArt& art, WindowFrame& frame, Tolvek_lang_show& texts,
                       const std::string& name, bool primary, const std::string& key, const std::string& english,
                       void (Tolvek_Window_Rate::*act)()) {
  TextButton b = text_button(scene, row, art, name, at(0, 0, kActionButton), primary ? style::kPrimary : style::kSurfaceSunk,
                             primary ? style::kOnPrimary : style::kInk);
  localize_label(texts, b.label, key, english);
  b.button.add(frame.root, [act](UiObject& w) { (w.get_component<Tolvek_Window_Rate>()->*act)(); });
  return b;
}

void build_rating_panel(Scene& scene, WindowFrame& frame, SceneArt& art, Tolvek_lang_show& texts,
                        Tolvek_Window_Rate& window) {
  UiObject& panel = node(scene, "panel_rate_rating", frame.body, fill());
  UiObject& tip = node(scene, "tip", panel, band(Edge::Top, 96));
  localize_label(texts, add_label(scene, tip, "text", "", style::kCaption, style::kInkMuted, TextAlign::TopLeft),
                 "rate_tip", "Please take a moment to rate this app.");
  UiObject& buttons = button_row(scene, panel);
  rate_button(scene, buttons, art, frame, texts, "btn_rate", true, "rate", "Rate this app", &Tolvek_Window_Rate::app_rate);
  TextButton feedback = rate_button(scene, buttons, art, frame, texts, "btn_feedback", false, "rate_feedback",
                                    "Write a review", &Tolvek_Window_Rate::btn_show_rate_feedback);
  rate_button(scene, buttons, art, frame, texts, "btn_close", false, "btn_close", "Close", &Tolvek_Window_Rate::close);
  window.panel_rate_rating = &panel;
  // The window keeps the feedback button's object as well as the panel, while the other two
  // buttons are reached only through their handlers.
  window.button_rate_feeedback = &feedback.button.object();
}

void build_feedback_panel(Scene& scene, WindowFrame& frame, SceneArt& art, Tolvek_lang_show& texts,
                          Tolvek_Window_Rate& window) {
  UiObject& panel = node(scene, "panel_rate_feedback", frame.body, fill());
  UiObject& stars = node(scene, "stars", panel, band(Edge::Top, kStar));
  for (int i = 0; i < kStars; ++i) {
    // Centres the row on x = 0: with five stars the factor runs from -2 to 2, so star 0 lies two
    // steps left and star 2 in the middle. Dividing by 2.0f keeps the half step an even count
    // would need; four stars would start at -1.5.
    const float x = (float(i) - (kStars - 1) / 2.0f) * (kStar + style::kGap);
    IconButton star = icon_button(scene, stars, art, "star_" + std::to_string(i), "rate", at(0.5f, 0.5f, {kStar, kStar}, {x, 0}),
                                  style::kInk, {1, 1, 1, 1});
    // The index passed on is zero-based, so the fifth star sends 4.
    star.button.add(frame.root, [i](UiObject& w) { w.get_component<Tolvek_Window_Rate>()->btn_sel_rate(i); });
    // Glyphs are appended in loop order, so entry i is the star whose click sends i, if the list
    // was empty before.
    window.img_star_feedback.emplace_back(&star.glyph);
  }
  // Spans the panel's width from 96 units below its top (72 for the stars and 24 of space) and is
  // 56 high, ending at 152.
  window.inp_review_feedback = &input_field(scene, art, panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -kStar - 24}, {0, 56}});
  UiObject& buttons = button_row(scene, panel);
  rate_button(scene, buttons, art, frame, texts, "btn_submit", true, "send_feedback", "Send review",
              &Tolvek_Window_Rate::btn_submit_rate_feedback);
  rate_button(scene, buttons, art, frame, texts, "btn_back", false, "btn_back", "Go back",
              &Tolvek_Window_Rate::btn_close_rate_feedback);
  window.panel_rate_feedback = &panel;
}

}  // namespace

void build_rate_window(Scene& scene, UiObject& templates, Tolvek& hub, SceneArt& art) {
  WindowFrame frame = window_frame(scene, templates, art, "window_rate", {760, 400});
  // Both components go on the root before the panels are built, since the panels fill in the
  // window's pointers and register their labels with the texts.
  auto& window = frame.root.add_component<Tolvek_Window_Rate>();
  auto& texts = frame.root.add_component<Tolvek_lang_show>();
  header_icon(scene, frame, art, 44).picture = art.icon("rate");
  localize_label(texts, header_title(scene, frame, 100), "rate", "Rate this app");
  build_rating_panel(scene, frame, art, texts, window);
  build_feedback_panel(scene, frame, art, texts, window);
  // Dereferences panel_rate_rating, so build_rating_panel must have run first.
  window.UI = &add_window_ui(frame, *window.panel_rate_rating);
  hub.window_rate_template = &frame.root;
}

}  // namespace scene
