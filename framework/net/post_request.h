#pragma once
// One POST awaited inside a task: for a feature that runs its own request task rather than the
// hub's send or send_hide.
#include <cstddef>
#include <string>

#include "platform/net/http_client.h"
#include "platform/net/post_form.h"
#include "platform/ui/task.h"

namespace tolvek {

// The longest reply body the framework's server may send (a language pack is tens of KB): a longer
// one fails as "Reply larger than ... bytes" before more of it is read.
inline constexpr std::size_t kMaxServerReplyBytes = 8u << 20;

// Posts `form` to `url` (the reply capped at kMaxServerReplyBytes) and waits for the outcome, written to `out` (an error when `http` is null).
platform::FrameTask post_and_wait(platform::HttpClient* http, std::string url, platform::PostForm form,
                                  platform::HttpResult* out);

}  // namespace tolvek
