#pragma once
#include <functional>
#include <string>

#include "platform/widgets/selectable.h"
#include "platform/widgets/text_label.h"

namespace platform {

// A one-line text entry. Typed text is filtered by the content type; a password shows as "*".
class InputField : public ComponentOf<InputField, Selectable> {
 public:
  enum class ContentType { Standard, Password, DecimalNumber, IntegerNumber, EmailAddress };

  ContentType content_type = ContentType::Standard;
  std::string placeholder;
  int character_limit = 0;  // in code points; 0 = none
  Ref<TextLabel> text_component;         // shows the text (optional)
  Ref<TextLabel> placeholder_component;  // shown while the text is empty (optional)
  std::function<void(const std::string&)> on_value_changed;
  std::function<void(const std::string&)> on_end_edit;

  const std::string& text() const { return text_; }
  void set_text(std::string text);  // as given, no filtering; notifies on change; the caret goes to the end
  // Keyboard entry: inserts at the caret what the content type allows of `typed` (UTF-8).
  void insert_text(const std::string& typed);
  void backspace();       // removes the code point before the caret
  void delete_forward();  // removes the code point after the caret
  void end_edit();

  // Where typing goes, in code points from the start (0 to the text's length).
  std::size_t caret() const { return caret_; }
  void move_caret(int code_points);  // stops at either end
  void caret_to_start();
  void caret_to_end();

  // What the label shows: the text, masked for passwords.
  std::string displayed_text() const;
  // Pushes the displayed text and the placeholder's visibility to the labels.
  void force_label_update();
  int redraw_count() const { return redraw_count_; }

  void visit_refs(RefVisitor& v) override;

 private:
  bool accepts(char32_t c, const std::u32string& text, std::size_t at) const;
  void replace(const std::u32string& text, std::size_t caret);
  std::u32string code_points() const;
  void place_caret(std::size_t caret);
  std::string text_;
  std::size_t caret_ = 0;
  int redraw_count_ = 0;
};

}  // namespace platform
