/*
 * Collects the fields of a form and encodes them as a request body with its matching Content-Type.
 * encode_form() chooses the format: URL-encoded pairs when every field is text, multipart as soon
 * as one field holds bytes. For multipart it first finds a boundary that no field contains, since
 * the values are written there unescaped.
 */
#include "platform/net/post_form.h"

#include <algorithm>
#include <random>

namespace platform {
namespace {

// Takes an unsigned char so that UTF-8 bytes above 0x7F compare as large values and are escaped.
// Plain ranges keep the result independent of the locale.
bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

// A name or file name inside the quotes of a Content-Disposition header: quotes and line breaks
// are escaped as browsers do, so a field name cannot end the header early.
std::string quoted_parameter(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += "%22";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  out += '"';
  return out;
}

std::string random_boundary() {
  static constexpr std::string_view alphabet =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Seeded once per thread, so threads need no lock to share a generator.
  thread_local std::mt19937_64 random{std::random_device{}()};
  // Both ends are inclusive, hence the size less one: indexes run from 0 to 61.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string boundary = "tolvek-form-";
  for (int i = 0; i < 32; ++i) boundary += alphabet[pick(random)];
  return boundary;
}

// Looks through all four strings of a field, since each of them can end up in the multipart body.
bool occurs_in(const PostForm& form, std::string_view boundary) {
  return std::any_of(form.fields().begin(), form.fields().end(), [&](const FormField& f) {
    return f.name.find(boundary) != std::string::npos ||
           f.value.find(boundary) != std::string::npos ||
           f.file_name.find(boundary) != std::string::npos ||
           f.content_type.find(boundary) != std::string::npos;
  });
}

EncodedForm encode_urlencoded(const PostForm& form) {
  EncodedForm out{"application/x-www-form-urlencoded", {}};
  for (const FormField& f : form.fields()) {
    // A non-empty body means a field came before, because even a field with empty name and value
    // writes "=". Fields a = "1 2" and b = "" give "a=1%202&b=".
    if (!out.body.empty()) out.body += '&';
    out.body += url_escape(f.name);
    out.body += '=';
    out.body += url_escape(f.value);
  }
  return out;
}

}  // namespace

void PostForm::add_field(std::string name, std::string text) {
  fields_.push_back({std::move(name), std::move(text), false, {}, {}});
}

void PostForm::add_bytes(std::string name, const std::vector<std::uint8_t>& bytes,
                         std::string file_name, std::string content_type) {
  // Must run before `name` is moved into the field below.
  if (file_name.empty()) file_name = name;
  if (content_type.empty()) content_type = "application/octet-stream";
  fields_.push_back({std::move(name), std::string(bytes.begin(), bytes.end()), true,
                     std::move(file_name), std::move(content_type)});
}

bool PostForm::has_bytes() const {
  return std::any_of(fields_.begin(), fields_.end(), [](const FormField& f) { return f.is_bytes; });
}

std::string url_escape(std::string_view text) { return url_escape(text, {}); }

std::string url_escape(std::string_view text, std::string_view also_kept) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c) || also_kept.find(ch) != std::string_view::npos) {
      out += ch;
    } else {
      out += '%';
      // High half first, then the low half: byte 0xE9 becomes "%E9".
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

EncodedForm encode_multipart(const PostForm& form, std::string_view boundary) {
  const std::string delimiter = "--" + std::string(boundary);
  EncodedForm out{"multipart/form-data; boundary=" + std::string(boundary), {}};
  for (const FormField& f : form.fields()) {
    out.body += delimiter + "\r\n";
    out.body += "Content-Disposition: form-data; name=" + quoted_parameter(f.name);
    if (f.is_bytes) {
      out.body += "; filename=" + quoted_parameter(f.file_name) + "\r\n";
      out.body += "Content-Type: " + f.content_type;
    }
    // Ends the last header line and adds the blank line that separates headers from content.
    out.body += "\r\n\r\n";
    out.body += f.value;
    out.body += "\r\n";
  }
  // The trailing "--" marks the end of the body; a form without fields consists of this line
  // alone.
  out.body += delimiter + "--\r\n";
  return out;
}

EncodedForm encode_form(const PostForm& form) {
  if (!form.has_bytes()) return encode_urlencoded(form);
  std::string boundary = random_boundary();
  while (occurs_in(form, boundary)) boundary = random_boundary();
  return encode_multipart(form, boundary);
}

}  // namespace platform
