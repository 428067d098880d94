#pragma once
// The ordered named fields of one request, and their encoding as a request body.
//
// A form of text fields only is sent as "application/x-www-form-urlencoded"; a form that holds a
// byte field as "multipart/form-data", one part per field in field order, the byte field as a file
// part. Names and values are escaped from UTF-8: the unreserved characters A-Z a-z 0-9 - _ . ~ stay
// as they are, every other byte becomes %XX with upper-case hex. A space becomes %20, not '+': every
// form decoder reads %20 as a space, while '+' is a space only to decoders that expect forms.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FormField {
  std::string name;
  std::string value;         // UTF-8 text, or the raw bytes of a byte field
  bool is_bytes = false;
  std::string file_name;     // byte fields only
  std::string content_type;  // byte fields only
};

class PostForm {
 public:
  void add_field(std::string name, std::string text);
  // A file part. An empty file name is sent as the field's name (some servers drop a file part whose
  // file name is empty); an empty content type as "application/octet-stream".
  void add_bytes(std::string name, const std::vector<std::uint8_t>& bytes, std::string file_name,
                 std::string content_type);

  const std::vector<FormField>& fields() const { return fields_; }
  bool has_bytes() const;

 private:
  std::vector<FormField> fields_;
};

struct EncodedForm {
  std::string content_type;  // the value of the Content-Type header
  std::string body;          // the request body, as bytes
};

std::string url_escape(std::string_view text);
// The same, keeping also the characters of `also_kept` as they are ("@+" for an e-mail address).
std::string url_escape(std::string_view text, std::string_view also_kept);

// URL-encoded, or multipart with a fresh random boundary that occurs nowhere in the form.
EncodedForm encode_form(const PostForm& form);
// Multipart with the given boundary, whatever the fields hold.
EncodedForm encode_multipart(const PostForm& form, std::string_view boundary);

}  // namespace platform
