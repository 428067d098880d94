// Any bytes as the whole reply a server sends to the real HTTP client: a loopback server, started
// once per process, answers every connection with the current input and closes it. The request
// is a POST, which follows no redirect, so a reply naming another host sends nothing off this
// machine. Every request must end; it succeeds only with a 2xx status, and a failure hands on no
// body and says why.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/net/http_client.h"
#include "tests/support/raw_reply_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testsupport::RawReplyServer server;
  static const std::string url = server.url("/action");
  fuzz::expect(server.port() > 0, "the loopback server cannot listen");
  // Every reply ends with its connection, so only a stalled machine reaches these.
  static platform::HttpClient client({std::chrono::seconds(10), std::chrono::seconds(30)});
  server.set_reply(std::string(reinterpret_cast<const char*>(data), size));

  const auto request = client.post(url, platform::PostForm{});
  client.pump();
  while (!request->done()) {
    request->progress();  // read from the live transfer, as a download bar does
    client.wait_for_activity(100);
    client.pump();
  }
  const platform::HttpResult& result = request->result();
  if (result.success) {
    fuzz::expect(result.status >= 200 && result.status <= 299, "a success without a 2xx status");
  } else {
    fuzz::expect(result.body.empty(), "a failure handed on a body");
    fuzz::expect(!result.error.empty(), "a failure without a reason");
  }
  return 0;
}
