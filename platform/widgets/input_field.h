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
  void set_text(std::string text);  // as given, no filtering; notifies on change
  // Keyboard entry: appends what the content type allows of `typed` (UTF-8).
  void insert_text(const std::string& typed);
  void backspace();  // removes the last code point
  void end_edit();

  // What the label shows: the text, masked for passwords.
  std::string displayed_text() const;
  // Pushes the displayed text and the placeholder's visibility to the labels.
  void force_label_update();
  int redraw_count() const { return redraw_count_; }

  void visit_refs(RefVisitor& v) override;

 private:
  bool accepts(char32_t c, const std::string& before) const;
  std::string text_;
  int redraw_count_ = 0;
};

}  // namespace platform
