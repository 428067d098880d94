/*
 * Holds the text as UTF-8 and the caret as an index in code points. Typing and erasing decode the
 * text, change the copy and pass it to replace(), which stores it, refreshes the labels and then
 * notifies, so a handler finds the labels up to date. set_text() stores its argument directly,
 * past the filter and the character limit.
 */
#include "platform/widgets/input_field.h"

#include <algorithm>

#include "platform/ui/ui_object.h"
#include "platform/base/utf8.h"

namespace platform {

void InputField::set_text(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  caret_ = utf8_length(text_);
  force_label_update();
  if (on_value_changed) on_value_changed(text_);
}

// Whether `c` may go in at code point `at` of `text`.
bool InputField::accepts(char32_t c, const std::u32string& text, std::size_t at) const {
  const bool digit = c >= '0' && c <= '9';
  // A minus goes in only at the very start, and not in front of another one.
  const bool leading_minus = c == '-' && at == 0 && (text.empty() || text.front() != '-');
  switch (content_type) {
    case ContentType::IntegerNumber:
      return digit || leading_minus;
    case ContentType::DecimalNumber:
      return digit || leading_minus || (c == '.' && text.find(U'.') == std::u32string::npos);
    case ContentType::EmailAddress:
      // Letters, digits and the symbols an address may hold; one "@".
      if (c < 0x21 || c > 0x7e) return false;
      if (c == '@') return text.find(U'@') == std::u32string::npos;
      // The range check above leaves only printable ASCII, so the cast to char loses nothing.
      return std::string_view("()<>[]\\,;:\"").find(char(c)) == std::string_view::npos;
    case ContentType::Standard:
    case ContentType::Password:
      return c >= 0x20 && c != 0x7f;
  }
  return false;
}

std::u32string InputField::code_points() const {
  const std::vector<char32_t> decoded = utf8_decode(text_);
  return {decoded.begin(), decoded.end()};
}

void InputField::replace(const std::u32string& text, std::size_t caret) {
  std::string next;
  for (char32_t c : text) utf8_append(next, c);
  // When nothing was accepted or the text came out the same, there is no notification, but the
  // caret still goes where the edit put it.
  if (next == text_) return place_caret(caret);
  text_ = std::move(next);
  caret_ = std::min(caret, text.size());
  force_label_update();
  if (on_value_changed) on_value_changed(text_);
}

void InputField::place_caret(std::size_t caret) {
  caret = std::min(caret, utf8_length(text_));
  if (caret == caret_) return;
  caret_ = caret;
  // The labels' text is unchanged, so only the count tells that the field looks different.
  ++redraw_count_;
}

void InputField::insert_text(const std::string& typed) {
  std::u32string text = code_points();
  std::size_t at = std::min(caret_, text.size());
  // Each character is judged against the text as it has grown so far, and a refused one is skipped
  // without ending the loop: "1.2.3" typed into an empty DecimalNumber field gives "1.23".
  // Reaching the limit drops the rest.
  for (char32_t c : utf8_decode(typed)) {
    if (character_limit > 0 && text.size() >= std::size_t(character_limit)) break;
    if (!accepts(c, text, at)) continue;
    text.insert(at++, 1, c);
  }
  replace(text, at);
}

void InputField::backspace() {
  std::u32string text = code_points();
  const std::size_t at = std::min(caret_, text.size());
  if (at == 0) return;
  text.erase(at - 1, 1);
  replace(text, at - 1);
}

void InputField::delete_forward() {
  std::u32string text = code_points();
  const std::size_t at = std::min(caret_, text.size());
  if (at == text.size()) return;
  text.erase(at, 1);
  // The caret keeps its index, since what was removed lay after it.
  replace(text, at);
}

void InputField::move_caret(int code_points) {
  // Signed arithmetic lets a step left from 0 come out negative and be stopped at 0, where an
  // unsigned caret would wrap round to a huge index.
  const long long to = (long long)caret_ + code_points;
  place_caret(to < 0 ? 0 : std::size_t(to));
}

void InputField::caret_to_start() { place_caret(0); }

void InputField::caret_to_end() { place_caret(utf8_length(text_)); }

void InputField::end_edit() {
  if (on_end_edit) on_end_edit(text_);
}

std::string InputField::displayed_text() const {
  if (content_type != ContentType::Password) return text_;
  // One star for each code point, not each byte, so a caret index means the same place in the
  // masked text.
  return std::string(utf8_length(text_), '*');
}

void InputField::force_label_update() {
  ++redraw_count_;
  if (TextLabel* label = text_component.get()) label->text = displayed_text();
  if (TextLabel* ph = placeholder_component.get()) {
    ph->text = placeholder;
    ph->object().set_active(text_.empty());
  }
}

void InputField::visit_refs(RefVisitor& v) {
  Selectable::visit_refs(v);
  v(text_component, placeholder_component);
}

}  // namespace platform
