/*
 * Turns a request body into a Form, or into a reason for refusing it. parse_form chooses the
 * parser by content type; both parsers accept only valid text and refuse a name given twice, so a
 * lookup by name has one possible answer. One bad field refuses the whole form, and the fields
 * read before it are dropped.
 */
#include "devserver/form.h"

#include <cctype>

#include "devserver/multipart.h"
#include "platform/base/utf8.h"

namespace devserver {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Ignores case in content_type only, so `type` must be given in lower case. The character after
// the match must end the type: "multipart/form-data; boundary=x" matches,
// "multipart/form-database" does not.
bool starts_with_type(std::string_view content_type, std::string_view type) {
  if (content_type.size() < type.size()) return false;
  for (std::size_t i = 0; i < type.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(content_type[i])) != type[i]) return false;
  }
  return content_type.size() == type.size() || content_type[type.size()] == ';' ||
         content_type[type.size()] == ' ';
}

ParsedForm refuse(std::string why) { return {std::nullopt, std::move(why)}; }

// Text is UTF-8 without NUL bytes: PostgreSQL's text cannot hold one, so neither engine is given one.
bool acceptable_text(std::string_view text) {
  return platform::utf8_valid(text) && text.find('\0') == std::string_view::npos;
}

ParsedForm parse_urlencoded(const std::string& body) {
  Form form;
  std::size_t start = 0;
  // The last pair has no "&" after it, so end becomes the body's size and start then passes it,
  // ending the loop. Empty pairs, as in "a=1&&b=2", are skipped.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string_view pair(body.data() + start, end - start);
    if (!pair.empty()) {
      const std::size_t eq = pair.find('=');
      // Split first, decoded after, so an escaped separator stays part of the value: "a=1%262"
      // gives a the value "1&2". Without "=", eq is npos, the whole pair is the name and the value
      // is "".
      const auto name = url_decode(pair.substr(0, eq));
      const auto value = url_decode(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
      if (!name || !value) return refuse("bad %-escape");
      if (!acceptable_text(*name) || !acceptable_text(*value)) return refuse("not UTF-8 text");
      // Compared after decoding, so "a" and "%61" count as the same name.
      if (form.has(*name)) return refuse("field given twice");
      form.add_text(*name, *value);
    }
    start = end + 1;
  }
  return {std::move(form), ""};
}

ParsedForm form_from_multipart(std::string_view content_type, const std::string& body) {
  auto parts = parse_multipart(body, multipart_boundary(content_type));
  if (!parts) return refuse("not multipart");
  Form form;
  for (MultipartPart& part : *parts) {
    if (part.name.empty()) return refuse("part without a name");
    // Texts and files share one set of names: a file may not repeat a text field's name either.
    if (form.has(part.name) || form.file(part.name)) return refuse("field given twice");
    if (!acceptable_text(part.name)) return refuse("not UTF-8 text");
    if (part.is_file) {
      form.add_file(std::move(part.name),
                    {std::move(part.file_name), std::move(part.content_type), std::move(part.content)});
    } else {
      if (!acceptable_text(part.content)) return refuse("not UTF-8 text");
      form.add_text(std::move(part.name), std::move(part.content));
    }
  }
  return {std::move(form), ""};
}

}  // namespace

std::string Form::text(std::string_view name) const {
  const auto it = texts_.find(name);
  return it == texts_.end() ? "" : it->second;
}

// The pointer leads into this form, so it must not outlive it; null when there is no such file.
const FormFile* Form::file(std::string_view name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

std::optional<std::string> url_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      // Both digits must be there: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65, "A".
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += char(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

ParsedForm parse_form(std::string_view content_type, const std::string& body) {
  if (starts_with_type(content_type, "application/x-www-form-urlencoded")) {
    return parse_urlencoded(body);
  }
  if (starts_with_type(content_type, "multipart/form-data")) return form_from_multipart(content_type, body);
  // A request with neither type nor body counts as a form without fields; a body without a type is
  // refused.
  if (content_type.empty() && body.empty()) return {Form{}, ""};
  return refuse("not a form");
}

}  // namespace devserver
