// A server facing many clients: the connections it holds, who is turned away when it is full, and
// the memory and time that request bodies may take.
#include <gtest/gtest.h>

#include <thread>

#include "devserver/connection_table.h"
#include "devserver/seed.h"
#include "tests/devserver/devserver_fixture.h"
#include "tests/devserver/raw_client.h"

namespace devserver {
namespace {

using namespace std::chrono_literals;
using Phase = ConnectionTable::Phase;
using Admission = ConnectionTable::Admission;

// Counts drops instead of closing anything, so a test can read off which connection the table
// chose to give up.
struct FakeConnection : Droppable {
  explicit FakeConnection(std::string address) { entry.address = std::move(address); }
  void drop() override { ++dropped; }
  ConnectionTable::Entry entry;
  int dropped = 0;
};

// The owner can be set only after make_shared has returned, because no shared_ptr to the object
// exists yet while its constructor runs.
std::shared_ptr<FakeConnection> connection(const std::string& address) {
  auto made = std::make_shared<FakeConnection>(address);
  made->entry.owner = made;
  return made;
}

// The table only names the connection that must go, through `dropped`, and leaves dropping it to
// the caller. Doing it here means a victim's count has already risen when the admission is
// returned.
Admission admit(ConnectionTable& table, FakeConnection& c) {
  std::shared_ptr<Droppable> dropped;
  const Admission admission = table.admit(c.entry, dropped);
  if (dropped) dropped->drop();
  return admission;
}

// Three places in all and 100 for each client, so the total is the only limit that can refuse
// anyone here.
TEST(ConnectionTable, AFullTableDropsTheWaitingThenTheOldestReadingAndNeverOneBeingAnswered) {
  ConnectionTable table(3, 100);
  auto answered = connection("a"), reading = connection("b"), waiting_old = connection("c");
  for (auto* c : {answered.get(), reading.get(), waiting_old.get()}) ASSERT_EQ(admit(table, *c), Admission::Admitted);
  // The third connection enters no phase and so stays as it was admitted, which counts as waiting.
  table.enter(answered->entry, Phase::Answering);
  table.enter(reading->entry, Phase::Reading);

  // The table is full with one answering, one reading and one waiting, so "d" takes the place of
  // "c", the waiting one.
  auto waiting_new = connection("d");
  ASSERT_EQ(admit(table, *waiting_new), Admission::Admitted);
  EXPECT_EQ(waiting_old->dropped, 1);
  EXPECT_FALSE(table.enter(waiting_old->entry, Phase::Reading));  // it must end now

  // A kept-alive connection waiting again counts as newly waiting.
  auto again = connection("e");
  // "b" has been reading since before "d" came, yet "d" goes first: a waiting connection is given
  // up before a reading one, whatever their ages.
  table.enter(waiting_new->entry, Phase::Answering);
  table.enter(waiting_new->entry, Phase::Waiting);
  ASSERT_EQ(admit(table, *again), Admission::Admitted);
  EXPECT_EQ(waiting_new->dropped, 1);

  // With "e" being answered nobody waits any more, so admitting "f" costs the reading "b" its
  // place.
  table.enter(again->entry, Phase::Answering);
  auto late = connection("f");
  ASSERT_EQ(admit(table, *late), Admission::Admitted);
  EXPECT_EQ(reading->dropped, 1);

  // Now all three are being answered. "g" is refused, nobody is dropped for it, and the table
  // still holds three.
  table.enter(late->entry, Phase::Answering);
  auto refused = connection("g");
  EXPECT_EQ(admit(table, *refused), Admission::Full);
  EXPECT_EQ(answered->dropped + again->dropped + late->dropped, 0);
  EXPECT_EQ(table.open(), 3u);

  // One departure is enough for the same entry that was refused to be admitted on a second try.
  table.leave(late->entry);
  EXPECT_EQ(admit(table, *refused), Admission::Admitted);
  // Only the three still in the table leave. "b", "c" and "d" were dropped and never call leave(),
  // yet the count reaches 0, so being dropped has already given up their places.
  for (auto* c : {answered.get(), again.get(), refused.get()}) table.leave(c->entry);
  EXPECT_EQ(table.open(), 0u);
}

TEST(ConnectionTable, OneClientHasItsShareAndNoMore) {
  ConnectionTable table(100, 2);
  auto first = connection("10.0.0.1"), second = connection("10.0.0.1"), third = connection("10.0.0.1");
  auto other = connection("10.0.0.2");
  ASSERT_EQ(admit(table, *first), Admission::Admitted);
  ASSERT_EQ(admit(table, *second), Admission::Admitted);
  EXPECT_EQ(admit(table, *third), Admission::ClientFull);
  EXPECT_EQ(admit(table, *other), Admission::Admitted);
  table.leave(first->entry);
  EXPECT_EQ(admit(table, *third), Admission::Admitted);
  for (auto* c : {second.get(), third.get(), other.get()}) table.leave(c->entry);
}

class ConnectionLimitsTest : public DevServerTest {
 protected:
  // Limits small enough for a test to reach. One client may hold 3 of the 4 connections, so
  // filling the server takes more than one address.
  Options options() const override {
    Options o = DevServerTest::options();
    o.max_connections = 4;
    o.max_client_connections = 3;
    o.body_memory_mib = 1;
    o.min_body_rate = 1000;
    return o;
  }
  // `length` is the size of the whole body, not of the search text: 64 gives the 23 characters of
  // the prefix and 41 letters. It must be at least 23, or the unsigned subtraction wraps round.
  std::string search_request(std::size_t length) {
    std::string body = "function=search&search=";
    body += std::string(length - body.size(), 'a');
    return post_header("/tolvek/action", length) + body;
  }
  // The status line of the reply to `request` on a new connection.
  std::string status_of(const std::string& request) {
    // Returns an empty string when the server closes without a reply, so a silent close can't pass
    // for a status.
    RawClient client(server->port());
    client.send(request);
    const std::string reply = client.read_until_closed(20s);
    return reply.substr(0, reply.find("\r\n"));
  }
};

// Waits up to two seconds for `done` to hold.
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(10ms);
  }
  // One last look after the final pause, so a condition that came true during it still counts.
  return done();
}

TEST_F(ConnectionLimitsTest, AFullServerDropsTheOldestIdleConnectionToAnswerANewOne) {
  std::vector<std::unique_ptr<RawClient>> idle;
  // Two addresses with two connections each fill all 4 places while both stay under the client
  // limit of 3.
  for (const char* source : {"127.0.0.2", "127.0.0.3", "127.0.0.2", "127.0.0.3"}) {
    idle.push_back(std::make_unique<RawClient>(server->port(), source));
    ASSERT_TRUE(idle.back()->connected());
    std::this_thread::sleep_for(20ms);  // accepted in this order
  }
  // The login is the fifth connection and must succeed, which it can only do by taking the place
  // of idle[0], the one that has waited longest.
  ASSERT_EQ(platform::member_text(login(kDemoUserName, kDemoPassword), "error"), "0");
  EXPECT_TRUE(idle[0]->closed_within(2s));
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(idle[std::size_t(i)]->closed_within(50ms)) << i;
}

TEST_F(ConnectionLimitsTest, AClientPastItsShareGetsABusyReplyNotASilentClose) {
  std::vector<std::unique_ptr<RawClient>> idle;
  // Three connections use up this address's share but leave one of the server's 4 places free, so
  // the 503 below comes from the client limit and not from a full server.
  for (int i = 0; i < 3; ++i) idle.push_back(std::make_unique<RawClient>(server->port()));
  RawClient extra(server->port());
  extra.send(search_request(64));
  const std::string reply = extra.read_until_closed(5s);
  EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 503") << reply;
  EXPECT_NE(reply.find("msg_server_busy"), std::string::npos) << reply;
  EXPECT_NE(reply.find("Retry-After: 1"), std::string::npos) << reply;
  // The server learns of the closed connection in its own time, so the next request is repeated
  // until it gets through.
  idle.pop_back();
  EXPECT_TRUE(eventually([&] { return status_of(search_request(64)) == "HTTP/1.1 200 OK"; }));
}

TEST_F(ConnectionLimitsTest, BodiesPastTheMemoryBudgetAreToldToComeBack) {
  RawClient holder(server->port());
  // Announces 900 KiB but sends only 15 bytes. The budget of 1024 KiB is charged by the announced
  // length, which leaves 124 KiB: too little for the 300 KiB body, and for the chunk of
  // hexadecimal 40000, or 256 KiB, below.
  holder.send(post_header("/tolvek/action", 900 * 1024) + "function=search");
  std::this_thread::sleep_for(200ms);  // its header is read before the others come
  EXPECT_TRUE(eventually([&] { return status_of(search_request(300 * 1024)) == "HTTP/1.1 503 Service Unavailable"; }));
  // A chunked body counts each chunk as it is announced.
  EXPECT_EQ(status_of("POST /tolvek/action HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\n\r\n40000\r\n"),
            "HTTP/1.1 503 Service Unavailable");
  // The 15 bytes already sent count towards the announced length, so this completes the body
  // exactly. The holder was let in first and is still answered, however many were turned away
  // meanwhile.
  holder.send(std::string(900 * 1024 - 15, 'a'));
  EXPECT_EQ(holder.read_until_closed(20s).substr(0, 15), "HTTP/1.1 200 OK");
  // The holder's 900 KiB are free again once it is answered, so the size refused before now fits.
  EXPECT_EQ(status_of(search_request(300 * 1024)), "HTTP/1.1 200 OK");
}

TEST_F(ConnectionLimitsTest, ABodySlowerThanTheMinimumRateIsCut) {
  RawClient slow(server->port());
  slow.send(post_header("/tolvek/action", 100'000) + "function=search");
  // Read after the first send, so the time measured can't be longer than the time the server gave.
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) {  // 5 bytes a second, under the 1000 asked for
    std::this_thread::sleep_for(1s);
    slow.send("aaaaa");
  }
  EXPECT_TRUE(slow.closed_within(10s));
  // The three pauses above make up only 3 seconds. A server that cut the body during them would
  // fail here, as the bound asks it to hold on for about a second more.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 4s);  // after the grace, not before
}

}  // namespace
}  // namespace devserver
