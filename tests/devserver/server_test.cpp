/*
 * Checks the server as an HTTP client sees it: how it refuses unknown, malformed, oversized or
 * foreign requests, which media it serves, what it logs and what survives a restart. Many refusals
 * are followed by an ordinary request, to show that the refusal was specific and the server still
 * works. Some tests start a second server on its own database, to compare it with the fixture's or
 * to vary its options. The last one works on the schema version directly before it tries to start
 * a server.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "build_info.h"
#include "devserver/db.h"
#include "devserver/migrations.h"
#include "devserver/seed.h"
#include "tests/devserver/devserver_fixture.h"
#include "tests/support/log_capture.h"

namespace devserver {
namespace {

using platform::Json;
using platform::member_text;

class ServerTest : public DevServerTest {};

TEST_F(ServerTest, UnknownFunctionGetsAJsonError) {
  // "LOGIN" is in the list because function names are matched with their case, and the empty name
  // is treated like any unknown one.
  for (const char* function : {"no_such_thing", "", "LOGIN"}) {
    const Json reply = post(function);
    EXPECT_EQ(member_text(reply, "error"), "1") << function;
    EXPECT_EQ(member_text(reply, "msg"), "msg_unknown_function") << function;
  }
  // A request with no body and no content type names no function either, and it gets this answer
  // and not the error for a malformed body.
  EXPECT_EQ(member_text(*platform::parse_json(send_raw("", "").body), "msg"), "msg_unknown_function");
}

// The content type belongs to the case because it decides how the server parses the bytes, or
// whether it takes them as a form at all.
struct BadBody {
  const char* what;
  std::string body;
  std::string content_type;
};

TEST_F(ServerTest, MalformedBodiesAreRefusedAndTheServerGoesOn) {
  const std::string boundary = "b0undary";
  // In the escapes, %zz has no hex digits, %4 lacks its second digit, and %FF%FE decodes to bytes
  // that are not valid UTF-8. The NUL in the multipart case is added as a one-character string,
  // because a NUL inside the literal would end the text there.
  const BadBody cases[] = {
      {"bad escape", "function=login&login_username=%zz", "application/x-www-form-urlencoded"},
      {"cut escape", "function=login&x=%4", "application/x-www-form-urlencoded"},
      {"not UTF-8", "function=login&login_username=%FF%FE", "application/x-www-form-urlencoded"},
      {"field twice", "function=login&user_id=1&user_id=2", "application/x-www-form-urlencoded"},
      // Text holds no NUL: PostgreSQL's text cannot store one, so neither engine is given one.
      {"NUL in a value", "function=login&login_username=a%00b", "application/x-www-form-urlencoded"},
      {"NUL in a part",
       "--" + boundary + "\r\nContent-Disposition: form-data; name=\"function\"\r\n\r\nlo" +
           std::string(1, '\0') + "gin\r\n--" + boundary + "--\r\n",
       "multipart/form-data; boundary=" + boundary},
      {"not a form", R"({"function":"login"})", "application/json"},
      {"multipart without boundary", "--x\r\n", "multipart/form-data"},
      {"multipart cut short",
       "--" + boundary + "\r\nContent-Disposition: form-data; name=\"function\"\r\n\r\nlogin",
       "multipart/form-data; boundary=" + boundary},
      {"multipart part without name",
       "--" + boundary + "\r\nContent-Type: text/plain\r\n\r\nx\r\n--" + boundary + "--\r\n",
       "multipart/form-data; boundary=" + boundary},
  };
  for (const BadBody& c : cases) {
    SCOPED_TRACE(c.what);
    // Sent raw, since the form encoder used elsewhere would not produce these broken bodies.
    const HttpReply reply = send_raw(c.body, c.content_type);
    EXPECT_EQ(reply.status, 400) << reply.body;
    // A reply that is not JSON becomes an empty value here, so no empty optional is dereferenced.
    EXPECT_EQ(member_text(platform::parse_json(reply.body).value_or(Json()), "error"), "1");
  }
  // A normal login after the ten bad bodies shows that none of them stopped the server.
  EXPECT_EQ(member_text(login(kDemoUserName, kDemoPassword), "error"), "0");
}

TEST_F(ServerTest, OversizedRequestsAreRefused) {
  platform::PostForm big = form("update_account", {{"user_id", "1"}});
  // This is 9437184 bytes in a file part; the next request puts as many into a plain field, so
  // both body encodings meet the size limit.
  big.add_bytes("avatar", std::vector<std::uint8_t>(9 * 1024 * 1024, 0x42), "avatar.png", "image/png");
  EXPECT_EQ(send(big).status, 413);
  EXPECT_EQ(send(form("search", {{"search", std::string(9 * 1024 * 1024, 'a')}})).status, 413);
  // The body is tiny here and only the 64 KiB header is too large, which has its own status, 431
  // and not 413.
  EXPECT_EQ(send(form("search", {{"search", "star"}}), {{"X-Filler", std::string(64 * 1024, 'a')}}).status,
            431);
  // The same search without the filler header is served, so it was the header that was refused.
  EXPECT_EQ(send(form("search", {{"search", "star"}})).status, 200);
}

// The two field lists go to form() separately: `fields` holds the operation's own fields and
// `common` those sent along with every function.
struct LongField {
  const char* what;
  std::string function;
  Fields fields, common;
};

// Each is refused before the operation does anything with it: no hash, no query, no cache entry.
TEST_F(ServerTest, OverlongFieldsAreRefusedBeforeAnyWork) {
  // The real id and password are used where an operation asks for them, so that the overlong field
  // is the only thing wrong with the request.
  const std::string user_id = member_text(login(kDemoUserName, kDemoPassword), "user_id");
  const LongField cases[] = {
      {"login name", "login", {{"login_username", std::string(255, 'a')}, {"login_password", "x"}}, {}},
      {"login password", "login", {{"login_username", kDemoUserName}, {"login_password", std::string(129, 'p')}}, {}},
      {"ranking app", "list_top_player", {{"id_app", std::string(101, 'a')}}, {}},
      {"score app", "update_scores_player", {{"id_app", std::string(101, 'a')}, {"scores", "1"}, {"type", "0"},
                                             {"id_user", user_id}, {"user_password", kDemoPassword}}, {}},
      {"recovery", "get_password", {{"inp_info", std::string(255, 'a')}}, {}},
      {"search", "search", {{"search", std::string(401, 'a')}}, {}},
      {"review", "submit_rate", {{"app_id", "test.app"}, {"inp_review", std::string(8001, 'r')},
                                 {"star_feedback", "1"}, {"user_id", user_id}, {"user_password", kDemoPassword}}, {}},
      {"common field", "list_country", {}, {{"lang_sys", std::string(1000, 'x')}}},
      {"unknown field", "list_country", {{"padding", std::string(1000, 'x')}}, {}},
  };
  for (const LongField& c : cases) {
    SCOPED_TRACE(c.what);
    const HttpReply reply = send(form(c.function, c.fields, c.common));
    // The form itself is well formed, so the refusal comes as an ordinary reply with an error in
    // its JSON, unlike the 400 for a malformed body.
    EXPECT_EQ(reply.status, 200);
    const Json json = platform::parse_json(reply.body).value_or(Json());
    // The reply is cut to 200 characters so that a failure does not print a very long text.
    EXPECT_EQ(member_text(json, "error"), "1") << reply.body.substr(0, 200);
    EXPECT_EQ(member_text(json, "msg"), "msg_field_invalid");
  }
}

TEST_F(ServerTest, RequestsFromAWebPageOfAnotherOriginAreRefused) {
  const Fields account = {{"user_name", "webpage"}, {"password", "secret-1"}};
  const std::pair<const char*, int> origins[] = {
      {"http://evil.example", 403}, {"null", 403}, {"http://127.0.0.1:1", 403}, {"https://localhost", 403},
  };
  for (const auto& [origin, status] : origins) {
    SCOPED_TRACE(origin);
    // Registering is tried because it would leave a trace: the login after the loop would succeed
    // if a refused request had still been carried out.
    const HttpReply reply = send(form("register", account), {{"Origin", origin}});
    EXPECT_EQ(reply.status, status);
    EXPECT_EQ(member_text(platform::parse_json(reply.body).value_or(Json()), "error"), "1");
    // Reading is refused as well, not only requests that change something.
    EXPECT_EQ(get("/media/flags/en.png", {{"Origin", origin}}).status, status);
  }
  EXPECT_EQ(member_text(login("webpage", "secret-1"), "error"), "1");  // nothing was registered
  // The server's own origin, and no origin at all, are served.
  EXPECT_EQ(get("/media/flags/en.png", {{"Origin", server->url()}}).status, 200);
  EXPECT_EQ(member_text(post("register", account), "error"), "0");
}

TEST_F(ServerTest, MediaOutsideTheServedKindsIsNotFound) {
  // The paths cover an unknown flag, climbing out of the media directory, a folder that is not
  // served, a name in the wrong case, and a longer name that merely begins with a served one.
  for (const char* path : {"/media/flags/xx.png", "/media/../server.sqlite", "/media/flags/../../server.sqlite",
                           "/media/other/en.png", "/media/flags/EN.png", "/server.sqlite", "/media/flags/en.png.part"}) {
    EXPECT_EQ(get(path).status, 404) << path;
  }
  // One valid path shows that the 404s come from the names and not from media being switched off.
  EXPECT_EQ(get("/media/flags/en.png").status, 200);
}

// A script that finds something listening on the port asks it what it is before using it.
TEST_F(ServerTest, AVersionRequestNamesTheServer) {
  const HttpReply version = get("/version");
  EXPECT_EQ(version.status, 200);
  // The whole body is compared, with its line end, because a script may rely on the exact text.
  EXPECT_EQ(version.body, std::string("tolvek-devserver ") + build_info::kVersion + "\n");
  EXPECT_EQ(version.content_type.rfind("text/plain", 0), 0u) << version.content_type;
  EXPECT_EQ(get("/version/x").status, 404);
}

TEST_F(ServerTest, EachRequestLogsOneLineWithoutFieldValues) {
  // Capturing starts once the fixture's server is up, so the three lines counted below belong to
  // the three requests of this test.
  testsupport::LogCapture capture;
  login(kDemoUserName, kDemoPassword);
  post("update_account", {{"user_id", "1"}, {"user_password", "hunter2-secret"}});
  get("/media/flags/en.png");
  ASSERT_EQ(capture.lines().size(), 3u);
  // Only the start of the line is checked; what follows the status is left open.
  EXPECT_EQ(capture.lines()[0].rfind("POST /tolvek/action function=login 200 ", 0), 0u) << capture.lines()[0];
  EXPECT_EQ(capture.lines()[1].rfind("POST /tolvek/action function=update_account 200 ", 0), 0u);
  EXPECT_EQ(capture.lines()[2].rfind("GET /media/flags/en.png 200 ", 0), 0u) << capture.lines()[2];
  // Both passwords were sent in these requests, one right and one made up, and neither may turn up
  // in any line, whether the request succeeded or not.
  for (const std::string& line : capture.lines()) {
    EXPECT_EQ(line.find(kDemoPassword), std::string::npos);
    EXPECT_EQ(line.find("hunter2"), std::string::npos);
  }
}

TEST_F(ServerTest, RestartKeepsTheData) {
  const Json record = register_and_login("vera", "secret-1", {{"email", "vera@example.org"}});
  const std::string id = member_text(record, "user_id");
  post("update_scores_player", {{"id_app", "test.app"}, {"scores", "31"}, {"type", "0"}, {"id_user", id},
                                {"lang_user", "en"}, {"user_password", "secret-1"}});
  // Asks the server anew at each call, so the same lambda serves before and after the restart. It
  // keeps only ids and scores, leaving the other fields out of the comparison.
  const auto ranked = [&] {
    std::vector<std::pair<std::string, std::string>> ids_and_scores;
    for (const Json& entry : post("list_top_player", {{"id_app", seed_app_id()}})) {
      ids_and_scores.emplace_back(member_text(entry, "user_id"), member_text(entry, "scores"));
    }
    return ids_and_scores;
  };
  // Taken before the restart. If seeding ran again and added or changed entries, the second list
  // would differ from this one.
  const auto ranking_before = ranked();
  restart();
  const Json again = login("vera", "secret-1");
  EXPECT_EQ(member_text(again, "user_id"), id);
  EXPECT_EQ(profile_value(again, "email"), "vera@example.org");
  EXPECT_EQ(member_text(post("list_top_player", {{"id_app", "test.app"}})[0], "scores"), "31");
  // The seed is not run a second time.
  EXPECT_EQ(ranked(), ranking_before);
}

TEST_F(ServerTest, AnotherActionPathAndPublicUrlAreUsed) {
  // A database of its own keeps this server apart from the fixture's, which goes on running beside
  // it.
  Options o = databases.options_for(databases.fresh("other"));
  // Given without a leading slash, yet served under "/api/action.php", so the server has to add
  // the slash itself.
  o.action_path = "api/action.php";
  // This address only goes into the links that the server hands out. Nothing listens there for the
  // test, so the client below connects to other.url().
  o.public_url = "http://files.example:9/base";
  DevServer other(o);
  ASSERT_TRUE(other.start());
  httplib::Client client(other.url());
  const auto encoded = platform::encode_form(form("list_country"));
  const auto reply = client.Post("/api/action.php", encoded.body, encoded.content_type.c_str());
  // The result is empty when no reply arrived, so it has to be checked before its status is read.
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  const auto list = platform::parse_json(reply->body);
  ASSERT_TRUE(list && !list->empty());
  // The path of the public URL is kept: "/base" comes before "/media", not in place of it.
  EXPECT_EQ(member_text((*list)[0], "icon"), "http://files.example:9/base/media/flags/en.png");
  // The regular expression of the route matches the path literally.
  EXPECT_EQ(client.Post("/api/actionXphp", encoded.body, encoded.content_type.c_str())->status, 404);
}

// Maps each regular file's path relative to `root` to its whole content. Relative paths let the
// trees of two servers in different directories be compared as plain maps. A root that does not
// exist makes the iterator throw, which fails the test.
std::map<std::string, std::string> files_under(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // Binary mode keeps the bytes as they are, which matters for images.
    std::ifstream in(entry.path(), std::ios::binary);
    files[std::filesystem::relative(entry.path(), root).string()] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

TEST_F(ServerTest, SeedMediaIsTheSameOnEveryFreshStart) {
  Options o = databases.options_for(databases.fresh("second"));
  DevServer second(o);
  ASSERT_TRUE(second.start());
  const auto first_files = files_under(media_dir_of(options()));
  const auto second_files = files_under(media_dir_of(o));
  // Two empty maps would be equal too, so a minimum number of files makes the comparison below
  // mean something.
  EXPECT_GE(first_files.size(), 30u);
  EXPECT_TRUE(first_files == second_files);
  // A deleted seed file is made again at the next start.
  std::filesystem::remove(media_dir_of(options()) / "flags" / "de.png");
  restart();
  // The expected bytes come from the second server's files, which were read before the deletion
  // and are untouched by it.
  EXPECT_EQ(get("/media/flags/de.png").body, second_files.at("flags/de.png"));
}

TEST(Migrations, ApplyOnceAndRefuseANewerDatabase) {
  testsupport::TempDir dir;
  TestDatabases databases(dir.path());
  const std::string locator = databases.fresh("m");
  auto db = Database::open(locator);
  ASSERT_TRUE(db);
  {
    // The lease ends with this block, so the connection is given back before the server further
    // down opens the same database.
    auto connection = db->lease();
    // A fresh database has no schema yet, and that counts as version 0, not as an error.
    EXPECT_EQ(schema_version(*connection), 0);
    ASSERT_TRUE(migrate(*connection));
    EXPECT_EQ(schema_version(*connection), migrations().back().version);
    ASSERT_TRUE(migrate(*connection));  // nothing left to do
    Query count(*connection, "SELECT count(*) FROM schema_version");
    ASSERT_TRUE(count.next());
    // One row per migration: had the second migrate() applied anything again, there would be more
    // rows than migrations.
    EXPECT_EQ(count.integer(0), std::int64_t(migrations().size()));
    // Makes the database look newer than the code: if the last known migration were 5, this row
    // would claim 6.
    ASSERT_TRUE(Query(*connection, "INSERT INTO schema_version VALUES (?1, 0)",
                      std::int64_t(migrations().back().version + 1)).run());
    EXPECT_FALSE(migrate(*connection));
  }
  DevServer server(databases.options_for(locator));
  // The refusal has to reach the caller: a server whose database cannot be migrated does not
  // start.
  EXPECT_FALSE(server.start());
}

}  // namespace
}  // namespace devserver
