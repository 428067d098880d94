/*
 * Gathers the message constants into one list that can be walked, in the order the header declares
 * them.
 */
#include "devserver/messages.h"

namespace devserver {

const std::vector<Message>& all_messages() {
  using namespace msg;
  // Filled by hand: a constant added to the header but not here still compiles, and the list
  // silently lacks it.
  static const std::vector<Message> all = {
      login_success,    login_failed,     register_success, user_name_taken, email_taken,
      user_name_invalid, password_short,  password_mismatch, email_invalid,
      field_invalid,    update_success,   avatar_invalid,   auth_failed,     user_found,
      user_not_found,   password_changed, password_wrong,   password_mail_sent, reset_limited,
      score_saved,      score_invalid,    rate_saved,       rate_invalid,    unknown_function,
      bad_request,      server_error,     server_busy,
  };
  return all;
}

}  // namespace devserver
