#include "devserver/multipart.h"

#include "devserver/text.h"

namespace devserver {
namespace {

// The value of `name` among the ";"-separated parameters of a header value, without its quotes;
// nothing when absent. Form encoders escape quotes inside a value (as %22), so the value ends at the
// next quote.
std::optional<std::string> parameter(std::string_view value, std::string_view name) {
  std::size_t i = value.find(';');
  while (i != std::string_view::npos) {
    const std::size_t key_start = ++i;
    while (i < value.size() && value[i] != '=' && value[i] != ';') ++i;
    const std::string key = ascii_lower(trimmed_view(value.substr(key_start, i - key_start)));
    if (i >= value.size()) break;
    if (value[i] == ';') continue;  // a parameter without a value
    const std::string_view rest = trimmed_view(value.substr(i + 1));
    std::string_view found;
    if (!rest.empty() && rest.front() == '"') {
      const std::size_t close = rest.find('"', 1);
      if (close == std::string_view::npos) return std::nullopt;
      found = rest.substr(1, close - 1);
      i = value.find(';', std::size_t(rest.data() - value.data()) + close);
    } else {
      found = trimmed_view(rest.substr(0, rest.find(';')));
      i = value.find(';', std::size_t(rest.data() - value.data()));
    }
    if (key == name) return std::string(found);
  }
  return std::nullopt;
}

// Reads the headers of one part into `part`; false when they are not a form-data part.
bool read_headers(std::string_view headers, MultipartPart& part) {
  bool disposition = false;
  while (!headers.empty()) {
    const std::size_t end = headers.find("\r\n");
    const std::string_view line = headers.substr(0, end);
    headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 2);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string name = ascii_lower(trimmed_view(line.substr(0, colon)));
    const std::string_view value = trimmed_view(line.substr(colon + 1));
    if (name == "content-disposition") {
      if (ascii_lower(trimmed_view(value.substr(0, value.find(';')))) != "form-data") return false;
      const auto field = parameter(value, "name");
      if (!field) return false;
      part.name = *field;
      if (const auto file = parameter(value, "filename")) {
        part.is_file = true;
        part.file_name = *file;
      }
      disposition = true;
    } else if (name == "content-type") {
      part.content_type = std::string(value);
    }
  }
  return disposition;
}

}  // namespace

std::string multipart_boundary(std::string_view content_type) {
  return parameter(content_type, "boundary").value_or("");
}

std::optional<std::vector<MultipartPart>> parse_multipart(std::string_view body,
                                                          std::string_view boundary) {
  if (boundary.empty()) return std::nullopt;
  const std::string delimiter = "--" + std::string(boundary);
  const std::string separator = "\r\n" + delimiter;
  // The first delimiter opens the body; a preamble before it is ignored.
  std::size_t at = 0;
  if (body.rfind(delimiter, 0) == 0) {
    at = delimiter.size();
  } else if (const std::size_t first = body.find(separator); first != std::string_view::npos) {
    at = first + separator.size();
  } else {
    return std::nullopt;
  }
  std::vector<MultipartPart> parts;
  for (;;) {
    if (body.substr(at, 2) == "--") return parts;  // the closing delimiter
    if (body.substr(at, 2) != "\r\n") return std::nullopt;
    at += 2;
    const std::size_t end = body.find(separator, at);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view text = body.substr(at, end - at);
    const std::size_t blank = text.find("\r\n\r\n");
    MultipartPart part;
    if (blank == std::string_view::npos || !read_headers(text.substr(0, blank), part)) {
      return std::nullopt;
    }
    part.content = std::string(text.substr(blank + 4));
    parts.push_back(std::move(part));
    at = end + separator.size();
  }
}

}  // namespace devserver
