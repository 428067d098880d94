// The shipped nginx site in front of three server instances on one database: one instance killed
// under load fails only the requests it had in hand, and the other two carry the load.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "devserver/seed.h"
#include "tests/devserver/devserver_fixture.h"
#include "tests/support/server_process.h"

namespace devserver {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kNginx = "/usr/sbin/nginx";

// Binds to port 0, for which the system picks a free port, and reads the number back with
// getsockname. The socket is closed again so that nginx can listen there.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Goes on searching behind the inserted text, so a `to` that contains `from` is not replaced
// again: "a" to "aa" ends after one pass. `from` must not be empty, since that matches everywhere.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// nginx in the foreground with the shipped site, its ports and listen address changed to the test's.
class Nginx {
 public:
  // Needs three instance ports, for the site's 8765, 8766 and 8767 in that order. It returns
  // without waiting for nginx to listen; the test polls for that.
  Nginx(const std::filesystem::path& dir, const std::vector<int>& instance_ports, int port) {
    std::string site = read_file(std::filesystem::path(TOLVEK_SOURCE_DIR) / "packaging/nginx/tolvek-devserver");
    for (int i = 0; i < 3; ++i) {
      replace_all(site, "127.0.0.1:" + std::to_string(8765 + i), "127.0.0.1:" + std::to_string(instance_ports[std::size_t(i)]));
    }
    // The replacements match the site's exact wording. If a listen line there is written
    // differently, nothing is replaced and nginx tries the site's own port.
    replace_all(site, "listen 80;", "listen 127.0.0.1:" + std::to_string(port) + ";");
    replace_all(site, "listen [::]:80;", "");
    testsupport::write_text(dir / "site.conf", site);
    // As root the workers would be another user, who cannot enter the test's folder.
    testsupport::write_text(dir / "nginx.conf",
                            "user root;\ndaemon off;\nworker_processes 2;\npid " + (dir / "nginx.pid").string() +
                                ";\nerror_log " + (dir / "error.log").string() +
                                ";\nevents {}\nhttp {\n  access_log off;\n  include " + (dir / "site.conf").string() +
                                ";\n}\n");
    // With "daemon off" nginx stays this direct child, so pid_ is the process to signal and to
    // wait for.
    pid_ = ::fork();
    if (pid_ == 0) {
      const std::string prefix = dir.string() + "/";
      const std::string config = (dir / "nginx.conf").string();
      ::execl(kNginx, kNginx, "-p", prefix.c_str(), "-c", config.c_str(), "-e", (dir / "error.log").c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Nginx() {
    // After a failed fork pid_ is -1, and kill with -1 would signal every process the user may
    // signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
};

int port_of(const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); }

TEST(Proxy, AnInstanceKilledUnderLoadFailsOnlyTheRequestsItHadAndTheOthersCarryTheLoad) {
  if (::access(kNginx, X_OK) != 0) GTEST_SKIP() << "nginx is not installed (scripts/install-deps.sh installs it)";
  testsupport::TempDir dir;
  TestDatabases databases(dir.path());
  const Options options = databases.options_for(databases.fresh("proxied"));
  const std::string media = options.media_dir.empty() ? media_dir_of(options).string() : options.media_dir.string();
  std::vector<std::unique_ptr<testsupport::ServerProcess>> instances;
  std::vector<int> ports;
  // Port 0 lets each instance choose its own, read back from its url. They share one database and
  // media folder, and all clients reach them from nginx's address, 127.0.0.1.
  for (int i = 0; i < 3; ++i) {
    instances.push_back(std::make_unique<testsupport::ServerProcess>(
        std::vector<std::string>{TOLVEK_DEVSERVER_BIN, "--port", "0", "--db", options.db, "--media-dir", media,
                                 "--threads", "2", "--max-client-connections", "1024", "--trusted-proxy", "127.0.0.1",
                                 "--quiet"},
        dir / ("instance" + std::to_string(i) + ".log")));
    ASSERT_FALSE(instances.back()->url().empty()) << read_file(dir / ("instance" + std::to_string(i) + ".log"));
    ports.push_back(port_of(instances.back()->url()));
  }
  const int port = free_port();
  // Declared after the instances and the folder, so it is stopped before they go.
  Nginx nginx(dir.path(), ports, port);
  const platform::EncodedForm ranking =
      platform::encode_form(DevServerTest::form("list_top_player", {{"id_app", seed_app_id()}}));
  // A 200 is not enough, as the server can report errors with that status; a ranking is a JSON
  // array and starts with "[". A failed connection gives no result and counts as false.
  const auto ask = [&](httplib::Client& client) {
    const auto result = client.Post("/tolvek/action", ranking.body, ranking.content_type.c_str());
    return result && result->status == 200 && result->body.starts_with("[");
  };
  {
    httplib::Client client("127.0.0.1", port);
    bool up = false;
    // Waits for nginx to listen, for 500 tries with 10 ms between them, about five seconds at
    // least.
    for (int i = 0; i < 500 && !up; ++i) {
      up = ask(client);
      if (!up) std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(up) << read_file(dir / "error.log");
  }

  // Eight clients, each with one request at a time, under the site's rate per client.
  constexpr int kClients = 8;
  std::atomic<bool> done{false};
  // Clock ticks, with 0 meaning that nothing has been killed yet; the clients count answers only
  // once it is set.
  std::atomic<Clock::rep> killed_at{0};
  std::atomic<int> failed{0}, answered_after_kill{0};
  std::atomic<Clock::rep> last_failure{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(std::chrono::seconds(30));
      while (!done) {
        if (ask(client)) {
          if (killed_at != 0) ++answered_after_kill;
        } else {
          ++failed;
          last_failure = Clock::now().time_since_epoch().count();
        }
        // Keeps each client below 20 requests a second, so the eight together stay below 160.
        std::this_thread::sleep_for(50ms);
      }
    });
  }
  std::this_thread::sleep_for(1s);
  // Only EXPECT is used while the threads run: an ASSERT would return and destroy unjoined
  // threads, which ends the program.
  EXPECT_EQ(failed.load(), 0);
  instances[1]->kill();
  killed_at = Clock::now().time_since_epoch().count();
  std::this_thread::sleep_for(3s);
  done = true;
  for (std::thread& client : clients) client.join();

  // At most one request of each client was in flight on the killed instance.
  EXPECT_LE(failed.load(), kClients);
  // Three seconds of eight clients at about 20 a second are some 480 answers; 3 * 8 * 10 = 240
  // asks for half, which leaves room for a slow machine.
  EXPECT_GE(answered_after_kill.load(), 3 * kClients * 10);  // the others carry the load: ~20 a second each
  // A later failure would mean that requests still go to the dead instance. Without failures
  // last_failure is 0 and there is nothing to compare.
  if (failed > 0) EXPECT_LT(Clock::duration(last_failure - killed_at), 1s) << "a failure long after the kill";
}

}  // namespace
}  // namespace devserver
