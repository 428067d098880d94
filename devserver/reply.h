#pragma once
// What an operation answers.
#include <string>

#include "devserver/messages.h"
#include "platform/base/json.h"

namespace devserver {

struct Reply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json; charset=utf-8";
  int retry_after_seconds = 0;  // sent as Retry-After when above 0
};

Reply json_reply(const platform::Json& value, int status = 200);
// {"error": "0" or "1", "msg": key, "msg_en": English}.
platform::Json status_object(bool success, const Message& message);
Reply status_reply(bool success, const Message& message, int status = 200);
// The reply when the database cannot be reached.
Reply server_error_reply();
// The reply when the server has more work waiting than it takes: 503, to be tried again shortly.
Reply busy_reply();

}  // namespace devserver
