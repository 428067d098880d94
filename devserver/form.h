#pragma once
// The fields of one POST to the action endpoint, from a URL-encoded or a multipart body.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

struct FormFile {
  std::string file_name;
  std::string content_type;
  std::string bytes;
};

class Form {
 public:
  void add_text(std::string name, std::string value) { texts_[std::move(name)] = std::move(value); }
  void add_file(std::string name, FormFile file) { files_[std::move(name)] = std::move(file); }

  bool has(std::string_view name) const { return texts_.find(name) != texts_.end(); }
  // The field's text; "" when absent.
  std::string text(std::string_view name) const;
  const FormFile* file(std::string_view name) const;
  const std::map<std::string, std::string, std::less<>>& texts() const { return texts_; }

  // The address the form was posted from.
  const std::string& client_address() const { return client_address_; }
  void set_client_address(std::string address) { client_address_ = std::move(address); }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, FormFile, std::less<>> files_;
  std::string client_address_;
};

struct ParsedForm {
  std::optional<Form> form;
  std::string error;  // why the body was refused, when `form` is empty
};

// A form from a request body of the given content type. Refused: a content type other than the two
// form types (an empty body without one is an empty form), a bad %-escape, a multipart body that
// does not follow its boundary, a part without a name, text that is not UTF-8 or holds a NUL byte,
// and a field name given twice (which of two values would count is never guessed).
ParsedForm parse_form(std::string_view content_type, const std::string& body);

// Decodes one URL-encoded name or value ("+" is a space); nothing for a bad %-escape.
std::optional<std::string> url_decode(std::string_view text);

}  // namespace devserver
