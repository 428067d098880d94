/*
 * The tests pin the exact bytes produced by url_escape, encode_form and encode_multipart.
 * encode_form picks the encoding from the form's content: URL-encoded text while it holds text
 * fields only, multipart once a byte field is added. encode_multipart takes the boundary as an
 * argument, so its whole output can be compared; encode_form makes up its own, which the last test
 * reads back from content_type.
 */
#include "platform/net/post_form.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct EscapeCase {
  std::string text;
  std::string escaped;
};

TEST(UrlEscape, KeepsUnreservedAndEscapesEveryOtherByte) {
  // Escaping goes byte by byte over UTF-8, so the single letter ế becomes %E1%BA%BF. The last case
  // passes its length of 4 because a string built from the bare literal would end at the NUL.
  const EscapeCase cases[] = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"a b", "a%20b"},
      {"a&b=c", "a%26b%3Dc"},
      {"+/?%#", "%2B%2F%3F%25%23"},
      {"Tiếng Việt", "Ti%E1%BA%BFng%20Vi%E1%BB%87t"},
      {std::string("\n\x7f\0z", 4), "%0A%7F%00z"},
  };
  for (const EscapeCase& c : cases) EXPECT_EQ(url_escape(c.text), c.escaped) << c.text;
}

PostForm text_form(std::initializer_list<std::pair<std::string, std::string>> fields) {
  PostForm form;
  for (const auto& [name, value] : fields) form.add_field(name, value);
  return form;
}

TEST(EncodeForm, TextFieldsAreUrlEncodedInFieldOrder) {
  const EncodedForm encoded = encode_form(text_form({{"function", "login"},
                                                     {"user name", "Tiếng Việt"},
                                                     {"q", "a&b=c"},
                                                     {"empty", ""}}));
  EXPECT_EQ(encoded.content_type, "application/x-www-form-urlencoded");
  EXPECT_EQ(encoded.body, "function=login&user%20name=Ti%E1%BA%BFng%20Vi%E1%BB%87t&q=a%26b%3Dc&empty=");
  // A form without fields gives an empty body, while a field with an empty value still keeps its
  // name and equals sign, as in "empty=" above.
  EXPECT_EQ(encode_form(PostForm{}).body, "");
}

// The NUL, the line break and the bytes above 0x7F would be lost or changed if the body were
// handled as a C string or as text.
const std::vector<std::uint8_t> kPngLike = {0x89, 'P', 'N', 'G', 0x00, '\r', '\n', 0xFF};

TEST(EncodeForm, MultipartHasOnePartPerFieldAndTheBytesAsAFilePart) {
  PostForm form;
  form.add_field("function", "update_account");
  form.add_bytes("avatar", kPngLike, "avatar.png", "image/png");
  form.add_field("name", "Tiếng Việt");

  const EncodedForm encoded = encode_multipart(form, "XyZ");

  EXPECT_EQ(encoded.content_type, "multipart/form-data; boundary=XyZ");
  const std::string expected =
      "--XyZ\r\n"
      "Content-Disposition: form-data; name=\"function\"\r\n\r\n"
      "update_account\r\n"
      "--XyZ\r\n"
      "Content-Disposition: form-data; name=\"avatar\"; filename=\"avatar.png\"\r\n"
      "Content-Type: image/png\r\n\r\n" +
      std::string(kPngLike.begin(), kPngLike.end()) +
      "\r\n"
      "--XyZ\r\n"
      "Content-Disposition: form-data; name=\"name\"\r\n\r\n"
      "Tiếng Việt\r\n"
      "--XyZ--\r\n";
  EXPECT_EQ(encoded.body, expected);
}

TEST(EncodeForm, MultipartNamesCannotBreakOutOfTheirHeader) {
  PostForm form;
  // A raw quote would end the name early and a raw CR LF would start a new header line, so both
  // must come out percent-encoded. The empty content type falls back to application/octet-stream.
  form.add_bytes("a\"b\r\nc", {'v'}, "x\".png", "");
  const std::string body = encode_multipart(form, "B").body;
  EXPECT_NE(body.find("name=\"a%22b%0D%0Ac\"; filename=\"x%22.png\"\r\n"), std::string::npos)
      << body;
  EXPECT_NE(body.find("Content-Type: application/octet-stream\r\n"), std::string::npos) << body;
}

TEST(EncodeForm, AnEmptyFileNameIsSentAsTheFieldName) {
  PostForm form;
  form.add_bytes("avatar", {'v'}, "", "image/png");
  EXPECT_NE(encode_multipart(form, "B").body.find("name=\"avatar\"; filename=\"avatar\""),
            std::string::npos);
}

TEST(EncodeForm, AByteFieldSwitchesToMultipartWithAFreshBoundary) {
  PostForm form = text_form({{"function", "update_account"}});
  EXPECT_FALSE(form.has_bytes());
  form.add_bytes("avatar", kPngLike, "avatar.png", "image/png");
  EXPECT_TRUE(form.has_bytes());

  const std::string prefix = "multipart/form-data; boundary=";
  const EncodedForm first = encode_form(form);
  const EncodedForm second = encode_form(form);
  // This has to stop the test on failure: substr below throws if content_type is shorter than the
  // prefix.
  ASSERT_TRUE(first.content_type.starts_with(prefix)) << first.content_type;
  const std::string boundary = first.content_type.substr(prefix.size());
  EXPECT_EQ(first.body, encode_multipart(form, boundary).body);
  EXPECT_NE(first.content_type, second.content_type) << "the boundary must not be fixed";
}

}  // namespace
}  // namespace platform
