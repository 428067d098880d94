// for_each_member: a reader of one JSON object that hands over its members as it meets them and
// builds nothing, so a language pack of thousands of texts costs one pass over its bytes.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"

namespace platform {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the text from start to end. The text has been checked to be valid UTF-8, so a string's
// bytes other than quotes, backslashes and control characters are copied as they stand.
class MemberReader {
 public:
  MemberReader(std::string_view text, const std::function<void(const std::string&, const Json*)>& visit)
      : at_(text.data()), end_(text.data() + text.size()), begin_(text.data()), visit_(visit) {}

  // Empty when the text is exactly one object; otherwise why not, with `offset()` where.
  std::string read() {
    skip_space();
    if (at_ == end_) return "the text is empty";
    if (*at_ != '{') return "not an object";
    if (!container(1)) return failure_;
    skip_space();
    if (at_ != end_) return "more after the object";
    return {};
  }
  std::size_t offset() const { return std::size_t(at_ - begin_); }

 private:
  bool refuse(std::string why) {
    failure_ = std::move(why);
    return false;
  }
  bool too_deep(int depth) {
    if (depth <= kMaxJsonDepth) return false;
    refuse("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return true;
  }
  void skip_space() {
    while (at_ != end_ && is_space(*at_)) ++at_;
  }
  bool take(char c) {
    skip_space();
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  // At the '{' or '[' of a container `depth` levels deep (the outermost object is 1).
  bool container(int depth) {
    if (too_deep(depth)) return false;
    const bool object = *at_ == '{';
    const char close = object ? '}' : ']';
    ++at_;
    if (take(close)) return true;
    do {
      if (object && !member_name(depth)) return false;
      if (!value(depth)) return false;
    } while (take(','));
    if (!take(close))
      return refuse(object ? "a comma or the end of the object expected" : "a comma or the end of the array expected");
    return true;
  }

  // A member's name and its colon; the outermost object's names are kept for the visit.
  bool member_name(int depth) {
    skip_space();
    if (at_ == end_ || *at_ != '"') return refuse("a member name expected");
    if (!string(depth == 1 ? name_ : scratch_)) return false;
    if (!take(':')) return refuse("a colon expected after a member name");
    return true;
  }

  // A value inside a container `depth` levels deep; the outermost object's members are visited.
  bool value(int depth) {
    skip_space();
    if (at_ == end_) return refuse("a value expected");
    const bool visited = depth == 1;
    switch (*at_) {
      case '{':
      case '[':
        if (visited) visit_(name_, nullptr);
        return container(depth + 1);
      case '"': {
        std::string& text = visited ? text_.get_ref<std::string&>() : scratch_;
        if (!string(text)) return false;
        if (visited) visit_(name_, &text_);
        return true;
      }
      case 't':
        return word("true", Json(true), visited);
      case 'f':
        return word("false", Json(false), visited);
      case 'n':
        return word("null", Json(), visited);
      default:
        return number(visited);
    }
  }

  bool word(std::string_view spelling, const Json& meaning, bool visited) {
    if (std::size_t(end_ - at_) < spelling.size() || std::string_view(at_, spelling.size()) != spelling)
      return refuse("an unknown word");
    at_ += spelling.size();
    if (visited) visit_(name_, &meaning);
    return true;
  }

  // The number at `at_`, in the grammar's form: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool number(bool visited) {
    const char* start = at_;
    if (at_ != end_ && *at_ == '-') ++at_;
    if (at_ == end_ || !is_digit(*at_)) return refuse("a value expected");
    if (*at_ == '0') {
      ++at_;
    } else {
      while (at_ != end_ && is_digit(*at_)) ++at_;
    }
    bool integral = true;
    if (at_ != end_ && *at_ == '.') {
      integral = false;
      ++at_;
      if (at_ == end_ || !is_digit(*at_)) return refuse("a digit expected after the decimal point");
      while (at_ != end_ && is_digit(*at_)) ++at_;
    }
    bool negative_exponent = false;
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      integral = false;
      ++at_;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) negative_exponent = *at_++ == '-';
      if (at_ == end_ || !is_digit(*at_)) return refuse("a digit expected in the exponent");
      while (at_ != end_ && is_digit(*at_)) ++at_;
    }
    Json parsed;
    if (integral && !number_as_integer(start, parsed) && !number_as_double(start, negative_exponent, parsed))
      return false;
    if (!integral && !number_as_double(start, negative_exponent, parsed)) return false;
    if (visited) visit_(name_, &parsed);
    return true;
  }

  // Integers that fit 64 bits stay exact: unsigned when not negative, signed when negative.
  bool number_as_integer(const char* start, Json& parsed) {
    if (*start == '-') {
      std::int64_t value = 0;
      if (std::from_chars(start, at_, value).ec != std::errc()) return false;
      parsed = value;
    } else {
      std::uint64_t value = 0;
      if (std::from_chars(start, at_, value).ec != std::errc()) return false;
      parsed = value;
    }
    return true;
  }

  bool number_as_double(const char* start, bool negative_exponent, Json& parsed) {
    double value = 0;
    const auto result = std::from_chars(start, at_, value);
    if (result.ec == std::errc::result_out_of_range && negative_exponent) {
      value = *start == '-' ? -0.0 : 0.0;  // too small for a double: it reads as zero
    } else if (result.ec != std::errc() || !std::isfinite(value)) {
      return refuse("a number too large for a double");
    }
    parsed = value;
    return true;
  }

  // At the opening quote: decodes the string into `out`.
  bool string(std::string& out) {
    out.clear();
    ++at_;
    for (;;) {
      const char* run = at_;
      while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20) ++at_;
      out.append(run, std::size_t(at_ - run));
      if (at_ == end_) return refuse("the string does not end");
      if (*at_ == '"') {
        ++at_;
        return true;
      }
      if (*at_ != '\\') return refuse("a control character in a string");
      if (!escape(out)) return false;
    }
  }

  // At a backslash: appends the character it stands for.
  bool escape(std::string& out) {
    ++at_;
    if (at_ == end_) return refuse("the string does not end");
    const char c = *at_++;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return refuse("an unknown escape in a string");
    }
    std::uint32_t code = 0;
    if (!code_unit(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return refuse("a lone surrogate in a string");
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (std::size_t(end_ - at_) < 2 || at_[0] != '\\' || at_[1] != 'u') return refuse("a lone surrogate in a string");
      at_ += 2;
      if (!code_unit(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return refuse("a lone surrogate in a string");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    utf8_append(out, char32_t(code));
    return true;
  }

  // The four hex digits after "\u".
  bool code_unit(std::uint32_t& code) {
    if (end_ - at_ < 4) return refuse("four hex digits expected after \\u");
    for (int i = 0; i < 4; ++i) {
      const int digit = hex_value(at_[i]);
      if (digit < 0) return refuse("four hex digits expected after \\u");
      code = code * 16 + std::uint32_t(digit);
    }
    at_ += 4;
    return true;
  }

  const char* at_;
  const char* const end_;
  const char* const begin_;
  const std::function<void(const std::string&, const Json*)>& visit_;
  std::string failure_;
  std::string name_;
  std::string scratch_;     // names and strings below the outermost object, read and dropped
  Json text_ = std::string();  // one value reused for every text: its buffer grows to the longest
};

}  // namespace

bool for_each_member(std::string_view text,
                     const std::function<void(const std::string& name, const Json* scalar)>& visit) {
  auto refused = [&](const std::string& why, std::size_t at) {
    log_line("for_each_member: not a JSON object (" + std::to_string(text.size()) + " bytes): " + why +
             " at byte " + std::to_string(at));
    return false;
  };
  // The encoding is checked once, up front, which is far faster than checking each character as
  // strings are read.
  if (const void* nul = std::memchr(text.data(), 0, text.size()))
    return refused("a NUL byte", std::size_t(static_cast<const char*>(nul) - text.data()));
  if (!utf8_valid(text)) return refused("invalid UTF-8", 0);
  MemberReader reader(text, visit);
  const std::string failure = reader.read();
  if (failure.empty()) return true;
  return refused(failure, reader.offset());
}

}  // namespace platform
