/*
 * Defines the server's answer texts once, as compile-time pairs of a key and an English sentence,
 * so that handlers name a constant instead of repeating strings. A handler passes one to a reply
 * builder, as the language packs do with bad_request. all_messages() returns the same pairs as a
 * list for code that must walk them, so a new constant also needs an entry in messages.cpp.
 */
#pragma once
// The messages the server answers with: "msg" carries the key, which every language pack
// translates, and "msg_en" the English text.
#include <string_view>
#include <vector>

namespace devserver {

// Both views borrow their text. The constants below point at string literals, which last as long
// as the program, so a copied Message stays valid; one built from a temporary std::string would
// dangle.
struct Message {
  std::string_view key;
  std::string_view english;
};

namespace msg {
// inline gives each constant a single definition across the program, however many source files
// include this header.
inline constexpr Message login_success{"msg_login_success", "Welcome back!"};
// One text covers both causes, so the answer does not tell whether the user name exists.
inline constexpr Message login_failed{"msg_login_failed", "Wrong user name or password."};
inline constexpr Message register_success{"msg_register_success",
                                          "Your account has been created. You can log in now."};
inline constexpr Message user_name_taken{"msg_user_name_taken", "This user name is already taken."};
inline constexpr Message email_taken{"msg_email_taken",
                                     "This e-mail address is already used by another account."};
// The limits are written out in the sentence, here and in password_short; changing a check
// elsewhere does not change them.
inline constexpr Message user_name_invalid{
    "msg_user_name_invalid", "Please choose a user name of 3 to 40 characters, without \"@\"."};
inline constexpr Message password_short{"msg_password_short",
                                        "Your password needs 6 to 128 characters."};
inline constexpr Message password_mismatch{"msg_password_mismatch",
                                           "The two passwords are not the same."};
inline constexpr Message email_invalid{"msg_email_invalid", "Please enter a valid e-mail address."};
inline constexpr Message field_invalid{"msg_field_invalid",
                                       "Some of the information is too long or not valid."};
inline constexpr Message update_success{"msg_update_success",
                                        "Your account has been updated."};
inline constexpr Message avatar_invalid{"msg_avatar_invalid",
                                        "The profile picture must be a PNG or JPEG file."};
// Concerns a login made earlier that no longer holds, unlike login_failed, which answers a wrong
// name or password.
inline constexpr Message auth_failed{"msg_auth_failed",
                                     "Your login is no longer valid. Please log in again."};
inline constexpr Message user_found{"msg_user_found", "Tolvek account"};
inline constexpr Message user_not_found{"msg_user_not_found", "This account does not exist."};
inline constexpr Message password_changed{
    "msg_password_changed", "Your password has been changed. Please log in with the new password."};
inline constexpr Message password_wrong{"msg_password_wrong",
                                        "Your current password is not correct."};
// Worded as a condition so that the same answer fits whether or not an account matches, and does
// not reveal which.
inline constexpr Message password_mail_sent{
    "msg_password_mail_sent",
    "If an account uses this user name or e-mail address, we have sent a temporary password to its "
    "e-mail address."};
inline constexpr Message reset_limited{
    "msg_reset_limited", "Too many temporary passwords have been asked for. Please try again later."};
inline constexpr Message score_saved{"msg_score_saved", "Your score has been saved."};
inline constexpr Message score_invalid{"msg_score_invalid", "This score could not be saved."};
inline constexpr Message rate_saved{"msg_rate_saved", "Thank you for your review!"};
inline constexpr Message rate_invalid{"msg_rate_invalid",
                                      "Please choose some stars or write a review."};
inline constexpr Message unknown_function{"msg_unknown_function",
                                          "This operation is not available on the server."};
// Also the answer, with status 404, when a language pack is asked for under an unknown key.
inline constexpr Message bad_request{"msg_bad_request", "The server could not read this request."};
inline constexpr Message server_error{"msg_server_error",
                                      "The server had a problem. Please try again later."};
inline constexpr Message server_busy{"msg_server_busy",
                                     "The server is busy. Please try again in a moment."};
}  // namespace msg

// Every message above, for the checks that the language packs carry them all.
const std::vector<Message>& all_messages();

}  // namespace devserver
