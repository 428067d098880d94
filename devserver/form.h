#pragma once
// The fields of one POST to the action endpoint, from a URL-encoded or a multipart body.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
}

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

 private:
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, FormFile, std::less<>> files_;
};

struct ParsedForm {
  std::optional<Form> form;
  std::string error;  // why the body was refused, when `form` is empty
};

// A form from the request. Refused: a content type other than the two form types (an empty body
// without one is an empty form), a bad %-escape, a multipart part without a name, text that is not UTF-8, and a field name given
// twice (which of two values would count is never guessed).
ParsedForm parse_form(const httplib::Request& request);

// Decodes one URL-encoded name or value ("+" is a space); nothing for a bad %-escape.
std::optional<std::string> url_decode(std::string_view text);

}  // namespace devserver
