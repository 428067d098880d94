// tolvek-devserver: the development server, run from the command line (see --help).
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "build_info.h"
#include "devserver/options.h"
#include "devserver/server.h"

int main(int argc, char** argv) {
  const devserver::ParsedOptions parsed =
      devserver::parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "tolvek-devserver: " << parsed.error << "\n\n" << devserver::usage_text();
    return 2;
  }
  if (parsed.show_help) {
    std::cout << devserver::usage_text();
    return 0;
  }
  if (parsed.show_version) {
    std::cout << "tolvek-devserver " << build_info::kVersion << "\n";
    return 0;
  }

  // The signals are taken by sigwait below, not by whichever thread they happen to reach.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  devserver::DevServer server(parsed.options);
  if (!server.start()) return 1;
  std::cout << "tolvek-devserver listening on " << server.url() << std::endl;

  int signal = 0;
  sigwait(&signals, &signal);
  server.stop();
  return 0;
}
