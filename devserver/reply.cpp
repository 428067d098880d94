/*
 * Builds replies in layers: a status object becomes JSON text inside a Reply, and the server error
 * and busy replies are fixed cases of it.
 */
#include "devserver/reply.h"

namespace devserver {

Reply json_reply(const platform::Json& value, int status) {
  return {status, platform::to_json_text(value)};
}

platform::Json status_object(bool success, const Message& message) {
  platform::Json out = platform::Json::object();
  // A string, not a number or boolean: success gives "0", failure "1".
  out["error"] = success ? "0" : "1";
  out["msg"] = message.key;
  out["msg_en"] = message.english;
  return out;
}

Reply status_reply(bool success, const Message& message, int status) {
  return json_reply(status_object(success, message), status);
}

Reply server_error_reply() { return status_reply(false, msg::server_error, 500); }

Reply busy_reply() {
  Reply reply = status_reply(false, msg::server_busy, 503);
  reply.retry_after_seconds = 1;
  return reply;
}

}  // namespace devserver
