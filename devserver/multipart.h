#pragma once
// The parts of a multipart/form-data body.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

struct MultipartPart {
  std::string name;
  bool is_file = false;  // the part had a filename parameter
  std::string file_name;
  std::string content_type;
  std::string content;
};

// The boundary parameter of a multipart Content-Type, "" when it has none.
std::string multipart_boundary(std::string_view content_type);

// The parts in order; nothing when the body does not follow the boundary's framing (missing
// delimiter, a part without the blank line after its headers, no closing delimiter) or a part has
// no Content-Disposition of form-data.
std::optional<std::vector<MultipartPart>> parse_multipart(std::string_view body,
                                                          std::string_view boundary);

}  // namespace devserver
