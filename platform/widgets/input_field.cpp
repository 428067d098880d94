/*
 * Holds an entry field's text and keeps its labels in step. Typing and backspace edit a copy and
 * hand it to set_text, which ignores an unchanged text and otherwise stores it, updates the labels
 * and then notifies, so one call gives at most one notification however many characters it adds.
 */
#include "platform/widgets/input_field.h"

#include "platform/ui/ui_object.h"
#include "platform/base/utf8.h"

namespace platform {

void InputField::set_text(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  force_label_update();
  if (on_value_changed) on_value_changed(text_);
}

// Typing appends at the end, so an empty `before` means c would come first, the one place where a
// number may take a minus sign.
bool InputField::accepts(char32_t c, const std::string& before) const {
  const bool digit = c >= '0' && c <= '9';
  switch (content_type) {
    case ContentType::IntegerNumber:
      return digit || (c == '-' && before.empty());
    case ContentType::DecimalNumber:
      return digit || (c == '-' && before.empty()) ||
             (c == '.' && before.find('.') == std::string::npos);
    case ContentType::EmailAddress:
      // Letters, digits and the symbols an address may hold; one "@".
      if (c < 0x21 || c > 0x7e) return false;
      if (c == '@') return before.find('@') == std::string::npos;
      return std::string_view("()<>[]\\,;:\"").find(char(c)) == std::string_view::npos;
    case ContentType::Standard:
    case ContentType::Password:
      return c >= 0x20 && c != 0x7f;
  }
  return false;
}

void InputField::insert_text(const std::string& typed) {
  std::string next = text_;
  std::size_t count = utf8_length(next);
  // Each character is judged against the text including those just accepted, so "1.2.3" typed into
  // an empty decimal field becomes "1.23".
  for (char32_t c : utf8_decode(typed)) {
    if (character_limit > 0 && count >= std::size_t(character_limit)) break;
    if (!accepts(c, next)) continue;
    utf8_append(next, c);
    ++count;
  }
  set_text(std::move(next));
}

void InputField::backspace() {
  std::string next = text_;
  utf8_pop_back(next);
  set_text(std::move(next));
}

void InputField::end_edit() {
  if (on_end_edit) on_end_edit(text_);
}

std::string InputField::displayed_text() const {
  if (content_type != ContentType::Password) return text_;
  // One star per code point, so a character of several bytes does not show as several stars.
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
