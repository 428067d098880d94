/*
 * Turns the command line into an Options record and works out the settings that depend on the
 * machine or the database. parse_options walks the words and hands each option with a value to
 * apply, which stores it or returns an error text; the first error ends the walk. A thread count
 * of 0 or an empty media folder stays as it is in Options, and threads_of, hash_threads_of,
 * media_dir_of and their like resolve it at each call. They build on one another: threads_of asks
 * core_split, which asks hash_threads_of, so the hashing pool's size is settled before the serving
 * threads are counted.
 */
#include "devserver/options.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>

#include "devserver/db.h"

namespace devserver {
namespace {

// The CPU numbers, ascending, in the affinity mask of the calling thread, so a process started
// with fewer cores counts just those. A thread that is already pinned sees its own narrower mask,
// and core_split would then divide that one. The list is empty when the kernel call fails.
std::vector<int> cpus_available() {
  cpu_set_t set;
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  }
  return cpus;
}

// A failed lookup counts as one core, so a thread count taken from this is at least 1.
int cores_available() { return std::max(int(cpus_available().size()), 1); }

// The whole text must be a number within min and max, both included. from_chars skips no spaces
// and takes no plus sign; "80x" stops before the end of the text, and "" or a number too large for
// int sets the error.
std::optional<int> parse_int(const std::string& text, int min, int max) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

// "<db file stem>-<what>" beside the SQLite file of `options`.
std::filesystem::path beside_sqlite_file(const Options& options, const std::string& what) {
  // stem() drops the folder and the last extension: "/data/game.sqlite" with "media" gives
  // "/data/game-media". Callers check the engine first, since a PostgreSQL URI would be cut up
  // here as if it were a path.
  const std::filesystem::path db = options.db.empty() ? default_db_path() : std::filesystem::path(options.db);
  return db.parent_path() / (db.stem().string() + "-" + what);
}

// The options that take a value, each applied by apply() below.
constexpr std::string_view kValueOptions[] = {"--host",         "--port",      "--db",          "--media-dir",
                                              "--action-path",  "--public-url", "--threads",    "--hash-threads",
                                              "--hash-queue",   "--smtp-url",  "--mail-from",   "--seed-players",
                                              "--max-connections", "--max-client-connections", "--body-memory",
                                              "--min-body-rate", "--trusted-proxy"};

// Asked before a value is looked for, so a misspelt option is reported as unknown rather than as
// lacking a value. A new option needs both an entry in the list and a branch in apply.
bool takes_value(const std::string& name) {
  return std::find(std::begin(kValueOptions), std::end(kValueOptions), name) != std::end(kValueOptions);
}

// Applies one option with its value; returns an error text or "".
std::string apply(Options& o, const std::string& name, const std::string& value) {
  // Each number is checked before its field is assigned, so a refused value leaves the former
  // setting in place. When an option is given twice, the later one wins.
  if (name == "--host") {
    o.host = value;
  } else if (name == "--port") {
    const auto port = parse_int(value, 0, 65535);
    if (!port) return "--port needs a number from 0 to 65535";
    o.port = *port;
  } else if (name == "--db") {
    o.db = value;
  } else if (name == "--media-dir") {
    o.media_dir = value;
  } else if (name == "--action-path") {
    o.action_path = normalized_action_path(value);
  } else if (name == "--public-url") {
    o.public_url = value;
    while (!o.public_url.empty() && o.public_url.back() == '/') o.public_url.pop_back();
  } else if (name == "--threads") {
    // The range starts at 1 because 0 in Options stands for a count chosen from the cores; leaving
    // the option out is the way to ask for that. --hash-threads follows the same rule.
    const auto threads = parse_int(value, 1, 1024);
    if (!threads) return "--threads needs a number from 1 to 1024";
    o.threads = *threads;
  } else if (name == "--hash-threads") {
    const auto threads = parse_int(value, 1, 256);
    if (!threads) return "--hash-threads needs a number from 1 to 256";
    o.hash_threads = *threads;
  } else if (name == "--hash-queue") {
    const auto queue = parse_int(value, 0, 100'000);
    if (!queue) return "--hash-queue needs a number from 0 to 100000";
    o.hash_queue = *queue;
  } else if (name == "--max-connections") {
    const auto connections = parse_int(value, 1, 1'000'000);
    if (!connections) return "--max-connections needs a number from 1 to 1000000";
    o.max_connections = *connections;
  } else if (name == "--max-client-connections") {
    const auto connections = parse_int(value, 1, 1'000'000);
    if (!connections) return "--max-client-connections needs a number from 1 to 1000000";
    o.max_client_connections = *connections;
  } else if (name == "--body-memory") {
    const auto mib = parse_int(value, 1, 1'000'000);
    if (!mib) return "--body-memory needs a number of MiB from 1 to 1000000";
    o.body_memory_mib = *mib;
  } else if (name == "--min-body-rate") {
    const auto rate = parse_int(value, 0, 1'000'000'000);
    if (!rate) return "--min-body-rate needs a number of bytes a second from 0 to 1000000000";
    o.min_body_rate = *rate;
  } else if (name == "--trusted-proxy") {
    o.trusted_proxy = value;
  } else if (name == "--smtp-url") {
    o.smtp_url = value;
  } else if (name == "--mail-from") {
    // Angle brackets, spaces and line breaks would break the "<address>" form that SMTP and mail
    // headers use.
    if (value.empty() || value.find_first_of("<>\r\n ") != std::string::npos) {
      return "--mail-from needs a plain e-mail address";
    }
    o.mail_from = value;
  } else if (name == "--seed-players") {
    const auto players = parse_int(value, 0, 10'000'000);
    if (!players) return "--seed-players needs a number from 0 to 10000000";
    o.seed_players = *players;
  } else {
    // parse_options has already turned away names outside kValueOptions, so this is reached by a
    // name that is listed there but has no branch above.
    return "unknown option " + name;
  }
  return "";
}

}  // namespace

std::filesystem::path default_db_path() {
  // A variable that is set but empty counts as unset. The last resort is the current folder, which
  // makes the path relative.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base;
  if (xdg && *xdg) base = xdg;
  else if (home && *home) base = std::filesystem::path(home) / ".local" / "share";
  else base = ".";
  return base / "tolvek-devserver" / "devserver.sqlite";
}

// A thread that reads from PostgreSQL waits for the database server's reply, a round trip over
// the network, with its core idle; so more threads than cores serve then, within a bound that
// keeps the connections of several instances under PostgreSQL's default limit of 100.
int threads_of(const Options& options) {
  if (options.threads > 0) return options.threads;
  const CoreSplit split = core_split(options);
  // With 8 cores and nothing set, 3 go to hashing and 5 serve: 5 threads with SQLite, 20 with
  // PostgreSQL. With 4 cores there is no split, so all 4 count. With 16, 13 serve, and 4 * 13 = 52
  // is cut to 24.
  const int cores = split.serving.empty() ? cores_available() : int(split.serving.size());
  if (engine_of(options.db) == Engine::Postgres) return std::min(kPostgresThreadsPerCore * cores, 24);
  return cores;
}

CoreSplit core_split(const Options& options) {
  const std::vector<int> cpus = cpus_available();
  const auto hashing = std::size_t(hash_threads_of(options));
  // At least two cores must be left for serving. This also keeps the iterator arithmetic below
  // inside the list, and covers the empty list of a failed lookup. With 8 cores and --hash-threads
  // 6 the split is still made, 2 and 6; with 7 it is not.
  if (cpus.size() < hashing + 2) return {};
  return {std::vector<int>(cpus.begin(), cpus.end() - std::ptrdiff_t(hashing)),
          std::vector<int>(cpus.end() - std::ptrdiff_t(hashing), cpus.end())};
}

int hash_threads_of(const Options& options) {
  // The result is at least 1, as cores_available never gives less, so core_split can cast it to an
  // unsigned size.
  return options.hash_threads > 0 ? options.hash_threads : std::min(cores_available(), 3);
}

std::filesystem::path media_dir_of(const Options& options) {
  if (!options.media_dir.empty()) return options.media_dir;
  // A PostgreSQL URI names no file that a folder could sit beside. parse_options reports this case
  // as an error.
  if (engine_of(options.db) == Engine::Postgres) return {};
  return beside_sqlite_file(options, "media");
}

std::filesystem::path outbox_dir_of(const Options& options) {
  // With SQLite the outbox stays beside the database even when --media-dir points elsewhere.
  if (engine_of(options.db) == Engine::Sqlite) return beside_sqlite_file(options, "outbox");
  // The suffix is added to the folder's text, so trailing slashes must go first: "/srv/media/"
  // gives "/srv/media-outbox", not a folder "-outbox" inside the media folder. A lone "/" is kept.
  std::string media = media_dir_of(options).string();
  while (media.size() > 1 && media.back() == '/') media.pop_back();
  return media + "-outbox";
}

std::string normalized_action_path(const std::string& path) {
  std::string out = path;
  while (!out.empty() && out.back() == '/') out.pop_back();
  // Runs after the trailing slashes are gone: "/" has become empty by then and gets its one slash
  // back. The empty test comes first because front() needs a character.
  if (out.empty() || out.front() != '/') out.insert(out.begin(), '/');
  return out;
}

// After an error the returned options hold what was applied up to that point, so callers look at
// error before using them. --help and --version do not end the walk: "--help --port x" sets both
// show_help and error.
ParsedOptions parse_options(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      parsed.show_help = true;
      continue;
    }
    if (arg == "--version") {
      parsed.show_version = true;
      continue;
    }
    if (arg == "--quiet") {
      parsed.options.log_requests = false;
      continue;
    }
    // rfind from position 0 can match at the start alone, which makes this a prefix test. Short
    // forms other than -h end here too.
    if (arg.rfind("--", 0) != 0) {
      parsed.error = "unexpected argument " + arg;
      return parsed;
    }
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    if (!takes_value(name)) {
      parsed.error = "unknown option " + name;
      return parsed;
    }
    std::string value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next word is the value whatever it looks like, even with leading dashes; advancing i
      // keeps it from being read as an option.
      value = args[++i];
    } else {
      parsed.error = arg + " needs a value";
      return parsed;
    }
    parsed.error = apply(parsed.options, name, value);
    if (!parsed.error.empty()) return parsed;
  }
  // Done after the loop, so that the engine test below and later readers of db see the path in
  // use. "--db=" also ends here.
  if (parsed.options.db.empty()) parsed.options.db = default_db_path().string();
  // Tested once all words are read, so --media-dir may stand before or after --db.
  if (engine_of(parsed.options.db) == Engine::Postgres && parsed.options.media_dir.empty()) {
    parsed.error = "--media-dir is needed with a PostgreSQL database: give every server the same folder";
  }
  return parsed;
}

// The defaults and limits are written out by hand, so a change to the initialisers in Options, to
// kPostgresThreadsPerCore or to the bounds in threads_of and hash_threads_of has to be repeated
// here.
std::string usage_text() {
  return "Usage: tolvek-devserver [options]\n"
         "\n"
         "The development server of the Tolvek framework: one POST endpoint that answers every\n"
         "operation, and the pictures and tracks it lists under /media/.\n"
         "\n"
         "Options:\n"
         "  --host ADDRESS        address to bind (default 127.0.0.1, loopback only)\n"
         "  --port N              port to listen on, 0 for any free port (default 8765)\n"
         "  --db FILE|URI         SQLite database file, created and seeded when missing\n"
         "                        (default $XDG_DATA_HOME/tolvek-devserver/devserver.sqlite),\n"
         "                        or a PostgreSQL database, postgresql://user@host/name, that\n"
         "                        several servers may share; set up and seeded when new\n"
         "  --media-dir DIR       folder of flags, icons, avatars and tracks (default: <db name>-\n"
         "                        media beside a SQLite file); servers that share a PostgreSQL\n"
         "                        database must share this folder too, and need it given\n"
         "  --action-path PATH    path of the action endpoint (default /tolvek/action)\n"
         "  --public-url URL      base of the addresses in replies (default http://HOST:PORT)\n"
         "  --threads N           threads that serve the connections and answer the reads\n"
         "                        (default: one per core; with PostgreSQL four per core,\n"
         "                        at most 24, each holding a connection while it reads)\n"
         "  --hash-threads N      threads that hash and check passwords, 64 MiB each while\n"
         "                        hashing (default: one per core, at most 3); with two cores or\n"
         "                        more to spare they run on the last cores alone, and the\n"
         "                        connections are served on the others\n"
         "  --hash-queue N        requests that may wait for a hashing thread, each client\n"
         "                        address served in turn; when full, a client with fewer waiting\n"
         "                        takes the place of the newest of the client with the most, and\n"
         "                        otherwise is told that the server is busy (default 64)\n"
         "  --max-connections N   open connections in all (default 16384; the descriptor limit\n"
         "                        is raised for them); when full, the idle and the slowest go\n"
         "                        first, and a new one gets a 503 when only ones being answered\n"
         "                        are left\n"
         "  --max-client-connections N\n"
         "                        open connections from one client address; more get a 503\n"
         "                        (default 256)\n"
         "  --body-memory MIB     request bodies held in memory at once (default 64); a body\n"
         "                        past it gets a 503, to be tried again\n"
         "  --min-body-rate B     bytes a second a body must keep up after its first 5 s, else\n"
         "                        its connection is closed (default 8192; 0 for no minimum)\n"
         "  --trusted-proxy ADDRESS\n"
         "                        a proxy in front (nginx): requests from this address count as\n"
         "                        from the last address of their X-Forwarded-For, for the turns\n"
         "                        of the hashing queue and the recovery limits (default: none)\n"
         "  --smtp-url URL        send mail through this SMTP server, e.g. smtp://localhost:1025\n"
         "                        (default: none; mail is written as .eml files to the outbox\n"
         "                        <db name>-outbox beside a SQLite file, or <media dir>-outbox)\n"
         "  --mail-from ADDRESS   sender of the mail (default tolvek-devserver@localhost)\n"
         "  --seed-players N      also create N generated ranked players when seeding (default 0)\n"
         "  --quiet               no log line per request\n"
         "  --help                show this text\n"
         "  --version             show the version\n";
}

}  // namespace devserver
