#pragma once
// The server's settings and their command line.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace devserver {

struct Options {
  std::string host = "127.0.0.1";
  int port = 8765;                      // 0 picks a free port
  std::string db;                       // a SQLite file, created with its folder when missing, or
                                        // a postgresql:// URI; "" = default_db_path()
  std::filesystem::path media_dir;      // pictures, tracks and avatars; "" = "<db file stem>-media"
                                        // beside a SQLite file; needed with PostgreSQL
  std::string action_path = "/tolvek/action";
  std::string public_url;               // base of every address in replies; "" = http://host:port
  int threads = 0;                      // threads of the event loop, which also answer the reads;
                                        // 0 = one per core (more with PostgreSQL)
  int hash_threads = 0;                 // password hashing pool; 0 = one per core, at most 3
  int hash_queue = 64;                  // requests that may wait for the hashing pool
  int seed_players = 0;                 // extra generated ranked players made at first seeding
  std::size_t max_body_bytes = 8 * 1024 * 1024;
  int max_connections = 16384;          // open connections in all
  int max_client_connections = 256;     // open connections from one client address
  int body_memory_mib = 64;             // request bodies held in memory at once, by all connections
  int min_body_rate = 8 * 1024;         // bytes a second a body must keep up after its first 5 s
  std::string trusted_proxy;            // an address whose X-Forwarded-For names the client
  std::string smtp_url;                 // "" = recovery mail goes to the outbox folder
  std::string mail_from = "tolvek-devserver@localhost";
  bool log_requests = true;
};

// The database path used when none is given: $XDG_DATA_HOME (or ~/.local/share) +
// "/tolvek-devserver/devserver.sqlite".
std::filesystem::path default_db_path();

inline constexpr int kPostgresThreadsPerCore = 4;

// The threads of the event loop for `options`: its setting, or one per core it serves on
// (kPostgresThreadsPerCore with PostgreSQL, at most 24).
int threads_of(const Options& options);
// The size of the hashing pool for `options`: its setting, or one per core this process may run
// on, at most 3 (each hash holds 64 MiB while it runs).
int hash_threads_of(const Options& options);

// The cores that the event loop and the hashing pool run on. When the process may run on at least
// two more cores than it has hashing threads, the hashing threads get the last of them to
// themselves and the event loop the others, so that a load of reads never takes the hashing's
// time (a login then waits for its hash, not for the reads); otherwise both lists are empty and
// every thread runs anywhere.
struct CoreSplit {
  std::vector<int> serving, hashing;
};
CoreSplit core_split(const Options& options);

// The media folder actually used for `options`; "" for PostgreSQL without one.
std::filesystem::path media_dir_of(const Options& options);

// The development mail catcher: the folder that recovery mails go to when no SMTP server is set,
// "<db file stem>-outbox" beside a SQLite file, "<media folder>-outbox" with PostgreSQL.
std::filesystem::path outbox_dir_of(const Options& options);

// "/tolvek/action" for "tolvek/action", "/tolvek/action/" or "/tolvek/action"; "/" for "".
std::string normalized_action_path(const std::string& path);

struct ParsedOptions {
  Options options;
  bool show_help = false;
  bool show_version = false;
  std::string error;  // non-empty: the command line is wrong
};

ParsedOptions parse_options(const std::vector<std::string>& args);
std::string usage_text();

}  // namespace devserver
