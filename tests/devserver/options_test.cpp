/*
 * Checks how command-line arguments become an Options value and what is worked out from that value
 * later: the folders, the database engine and the thread count. No server is started and no
 * database is opened; the tests pass literal arguments or fill in Options by hand. parse_options()
 * reports a mistake as text in error, which is empty on success, so a test looks at it before it
 * relies on the options. The last test covers url_decode() alone.
 */
#include "devserver/options.h"

#include <gtest/gtest.h>

#include "devserver/db.h"
#include "devserver/form.h"

namespace devserver {
namespace {

TEST(Options, DefaultsBindLoopback) {
  const ParsedOptions parsed = parse_options({});
  EXPECT_TRUE(parsed.error.empty());
  EXPECT_EQ(parsed.options.host, "127.0.0.1");
  EXPECT_EQ(parsed.options.port, 8765);
  EXPECT_EQ(parsed.options.action_path, "/tolvek/action");
  EXPECT_EQ(parsed.options.db, default_db_path().string());
  EXPECT_EQ(parsed.options.public_url, "");
}

TEST(Options, EveryOptionInBothSpellings) {
  // Mixes "--name=value" with "--name value" in one call, so a parser that takes one argument too
  // many or too few upsets the options after it. The paths are also tidied: "api/act.php/" gains a
  // leading slash and loses the trailing one, and the public URL loses its trailing slash.
  const ParsedOptions parsed =
      parse_options({"--port=0", "--db", "/tmp/x/s.db", "--action-path", "api/act.php/", "--public-url",
                     "http://h:1/base/", "--threads=3", "--seed-players", "500", "--media-dir=/tmp/m",
                     "--host", "127.0.0.2", "--hash-threads", "2", "--hash-queue=9",
                     "--smtp-url", "smtp://127.0.0.1:1025", "--mail-from=dev@example.org", "--quiet",
                     "--max-connections=20000", "--max-client-connections", "32", "--body-memory=16",
                     "--min-body-rate", "0", "--trusted-proxy=127.0.0.1"});
  ASSERT_EQ(parsed.error, "");
  const Options& o = parsed.options;
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.db, "/tmp/x/s.db");
  EXPECT_EQ(o.action_path, "/api/act.php");
  EXPECT_EQ(o.public_url, "http://h:1/base");
  EXPECT_EQ(o.threads, 3);
  EXPECT_EQ(o.seed_players, 500);
  EXPECT_EQ(o.media_dir, "/tmp/m");
  EXPECT_EQ(o.host, "127.0.0.2");
  EXPECT_EQ(o.hash_threads, 2);
  EXPECT_EQ(o.hash_queue, 9);
  EXPECT_EQ(o.smtp_url, "smtp://127.0.0.1:1025");
  EXPECT_EQ(o.mail_from, "dev@example.org");
  // --quiet takes no value and works in reverse, by turning log_requests off.
  EXPECT_FALSE(o.log_requests);
  EXPECT_EQ(o.max_connections, 20000);
  EXPECT_EQ(o.max_client_connections, 32);
  EXPECT_EQ(o.body_memory_mib, 16);
  EXPECT_EQ(o.min_body_rate, 0);
  EXPECT_EQ(o.trusted_proxy, "127.0.0.1");
  EXPECT_TRUE(parse_options({"--help"}).show_help);
  EXPECT_TRUE(parse_options({"--version"}).show_version);
}

TEST(Options, MistakesAreReported) {
  const std::vector<std::vector<std::string>> cases = {
      {"--port", "70000"}, {"--port", "80x"}, {"--port"}, {"--threads=0"}, {"--seed-players=-1"},
      {"--hash-threads=0"}, {"--hash-queue=-1"}, {"--max-connections=0"},
      {"--max-client-connections=x"}, {"--body-memory=0"}, {"--min-body-rate=-5"}, {"--mail-from=Dev <dev@example.org>"},
      {"--colour", "red"}, {"stray"},
      // Servers sharing a PostgreSQL database must be told the media folder they share.
      {"--db", "postgresql://127.0.0.1/app"},
  };
  // Only the presence of an error is checked, not its wording. The cases cover a number out of
  // range, trailing letters as in "80x", a value missing at the end, an unknown option and a word
  // that belongs to no option.
  for (const auto& args : cases) EXPECT_FALSE(parse_options(args).error.empty()) << args[0];
  // An unknown option is named as one, wherever it stands and whatever follows it.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--colour"}, {"--colour", "red"},
                                              {"--colour=red"}, {"--quiet", "--colour"}}) {
    // With "--colour red" the message must name the option and not the word after it, and with
    // "--colour=red" it must leave out the value.
    EXPECT_EQ(parse_options(args).error, "unknown option --colour") << args.back();
  }
}

TEST(Options, MediaAndOutboxFoldersSitBesideTheDatabase) {
  Options o;
  o.db = "/data/dev/server.sqlite";
  // The database file's extension is dropped and a suffix added: "server.sqlite" gives
  // "server-media" and "server-outbox" in the same folder. A media_dir that is set replaces the
  // derived path.
  EXPECT_EQ(media_dir_of(o), "/data/dev/server-media");
  EXPECT_EQ(outbox_dir_of(o), "/data/dev/server-outbox");
  o.media_dir = "/elsewhere";
  EXPECT_EQ(media_dir_of(o), "/elsewhere");
}

TEST(Options, ThePostgresqlSchemeChoosesTheEngine) {
  const std::pair<const char*, Engine> cases[] = {
      {"postgresql://user@127.0.0.1:5432/app", Engine::Postgres},
      {"postgres://127.0.0.1/app", Engine::Postgres},
      {"/data/dev/server.sqlite", Engine::Sqlite},
      {"postgresql.sqlite", Engine::Sqlite},
      {"relative/dir/postgresql://x", Engine::Sqlite},
  };
  for (const auto& [locator, engine] : cases) EXPECT_EQ(engine_of(locator), engine) << locator;
  // With PostgreSQL there is no file to sit beside: the outbox sits beside the shared media folder.
  Options o;
  o.db = "postgresql://127.0.0.1/app";
  o.media_dir = "/srv/shared/media/";
  EXPECT_EQ(media_dir_of(o), "/srv/shared/media/");
  // The trailing slash has to go before the suffix is added; otherwise the result would be
  // "/srv/shared/media/-outbox", a folder inside the shared media.
  EXPECT_EQ(outbox_dir_of(o), "/srv/shared/media-outbox");
  // The counterpart of the PostgreSQL row in MistakesAreReported: the same kind of address is
  // accepted once a media folder is named, and is kept unchanged.
  const ParsedOptions parsed = parse_options({"--db", o.db, "--media-dir", "/srv/m"});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.db, o.db);
}

TEST(Options, ThreadsWaitingOnPostgresqlAreMoreThanTheCores) {
  Options o;
  o.db = "/data/dev/server.sqlite";
  const int cores = threads_of(o);
  EXPECT_GE(cores, 1);
  o.db = "postgresql://127.0.0.1/app";
  // The core count varies by machine, so the expected value is calculated from the SQLite result
  // above. The limit of 24 applies once the product exceeds it. A thread count set by hand, as
  // below, overrides both rules.
  EXPECT_EQ(threads_of(o), std::min(kPostgresThreadsPerCore * cores, 24));
  o.threads = 3;
  EXPECT_EQ(threads_of(o), 3);
}

TEST(Options, UsageNamesEveryOption) {
  // The last entry is no option but the folder suffix, which the help text must mention too.
  for (const char* name : {"--host", "--port", "--db", "--media-dir", "--action-path", "--public-url",
                           "--threads", "--hash-threads", "--hash-queue", "--smtp-url", "--mail-from",
                           "--seed-players", "--quiet", "--help", "--version", "-outbox"}) {
    EXPECT_NE(usage_text().find(name), std::string::npos) << name;
  }
}

TEST(UrlDecode, EscapesAndPlus) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"a%20b+c", "a b c"}, {"%C3%A9", "\xC3\xA9"}, {"%2b%2B", "++"}, {"", ""},
      {"%", std::nullopt}, {"%4", std::nullopt}, {"%G0", std::nullopt}, {"ok%", std::nullopt},
  };
  // Comparing optionals keeps an empty result apart from a refusal: "" decodes to "", while "ok%"
  // gives nullopt as a whole and not "ok". A plus sign becomes a space, but "%2b" becomes a plus
  // that is not decoded again.
  for (const auto& [text, expected] : cases) EXPECT_EQ(url_decode(text), expected) << text;
}

}  // namespace
}  // namespace devserver
