// Any bytes as the fields of a form, encoded by the client's form encoder and read by the
// development server's form parser, as a POST goes from the app to the server. The input is a list
// of fields separated by 0xFF bytes; a field's first byte says whether it is a file (low bit) and
// which content type a file has, and the rest is its name, '=', its value; a file's value is its
// file name, 0xFE, its bytes. A form the server can take (names unique and not empty, text that is
// UTF-8 without NUL) reads back as sent: every text, and every file with its file name, content type
// and bytes. Quotes and line breaks in a multipart name are sent escaped as %22, %0D, %0A.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/form.h"
#include "fuzz/fuzz_support.h"
#include "platform/base/utf8.h"
#include "platform/net/post_form.h"

namespace {

constexpr std::array<std::string_view, 4> kContentTypes = {"", "image/png", "image/jpeg", "application/json"};

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t end = text.find(separator);
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return out;
    text.remove_prefix(end + 1);
  }
}

bool server_text(std::string_view text) {
  return platform::utf8_valid(text) && text.find('\0') == std::string_view::npos;
}

std::string as_sent_in_quotes(std::string_view name) {
  std::string out;
  for (char c : name) out += c == '"' ? "%22" : c == '\r' ? "%0D" : c == '\n' ? "%0A" : std::string(1, c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  platform::PostForm form;
  for (std::string_view field : split(input, '\xff')) {
    if (field.empty()) continue;
    const auto kind = std::uint8_t(field.front());
    field.remove_prefix(1);
    const std::size_t eq = field.find('=');
    std::string name(field.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : field.substr(eq + 1);
    if (kind & 1) {
      const std::size_t mark = value.find('\xfe');
      const std::string_view file_name = value.substr(0, mark);
      const std::string_view bytes = mark == std::string_view::npos ? std::string_view() : value.substr(mark + 1);
      form.add_bytes(std::move(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end()), std::string(file_name),
                     std::string(kContentTypes[(kind >> 1) % kContentTypes.size()]));
    } else {
      form.add_field(std::move(name), std::string(value));
    }
  }

  const platform::EncodedForm encoded = platform::encode_form(form);
  const devserver::ParsedForm parsed = devserver::parse_form(encoded.content_type, encoded.body);

  const bool multipart = form.has_bytes();
  std::set<std::string> names;
  bool takeable = true;
  for (const platform::FormField& f : form.fields()) {
    const std::string sent = multipart ? as_sent_in_quotes(f.name) : f.name;
    takeable = takeable && !f.name.empty() && names.insert(sent).second && server_text(sent) &&
               (f.is_bytes || server_text(f.value));
  }
  if (!takeable) return 0;
  fuzz::expect(parsed.form.has_value(), "the server refused a form it can take");
  const devserver::Form& got = *parsed.form;
  std::size_t texts = 0;
  for (const platform::FormField& f : form.fields()) {
    const std::string sent = multipart ? as_sent_in_quotes(f.name) : f.name;
    if (f.is_bytes) {
      const devserver::FormFile* file = got.file(sent);
      fuzz::expect(file && file->bytes == f.value && file->content_type == f.content_type &&
                       file->file_name == as_sent_in_quotes(f.file_name),
                   "a file does not read back as sent");
    } else {
      ++texts;
      fuzz::expect(got.has(sent) && got.text(sent) == f.value, "a text does not read back as sent");
    }
  }
  fuzz::expect(got.texts().size() == texts, "the server read texts that were not sent");
  return 0;
}
