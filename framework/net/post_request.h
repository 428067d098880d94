#pragma once
// One POST awaited inside a task: for a feature that runs its own request task rather than the
// hub's send or send_hide.
#include <string>

#include "platform/net/http_client.h"
#include "platform/net/post_form.h"
#include "platform/ui/task.h"

namespace tolvek {

// Posts `form` to `url` and waits for the outcome, written to `out` (an error when `http` is null).
platform::FrameTask post_and_wait(platform::HttpClient* http, std::string url, platform::PostForm form,
                                  platform::HttpResult* out);

}  // namespace tolvek
