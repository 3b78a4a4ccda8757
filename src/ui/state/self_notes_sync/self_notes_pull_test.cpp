#include "src/ui/state/self_notes_sync/self_notes_pull.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/self_notes_sync/self_note_send.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/self_notes_sync/self_notes_log.h"
#include "veltra/spawn.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::self_notes {
namespace {

using nlohmann::json;
using veltra::testing::LogCapture;

// Without a server id the record counts as unsent; with no nonce given the field is left absent,
// not empty.
store::SelfNoteRecord note(std::uint32_t id, std::string text, std::optional<std::int64_t> server_id = {},
                           std::optional<std::string> nonce = {}, std::int64_t created_at = 0) {
  store::SelfNoteRecord record;
  record.set_id(id);
  record.set_text(std::move(text));
  record.set_created_at(created_at);
  record.set_origin("self");
  if (server_id) record.set_server_message_id(*server_id);
  if (nonce) record.set_client_nonce(*nonce);
  return record;
}

store::SelfNoteRecordsList list_of(std::vector<store::SelfNoteRecord> notes) {
  store::SelfNoteRecordsList list;
  for (auto& n : notes) *list.add_entries() = std::move(n);
  return list;
}

// Leaves deleted_at and reply_to unset; a test adds them where it needs them.
wire::MessageRow row(std::int64_t id, std::string body, std::optional<std::string> nonce = {}) {
  wire::MessageRow r;
  r.set_message_id(id);
  r.set_body(std::move(body));
  r.set_kind("self-note");
  if (nonce) r.set_client_nonce(*nonce);
  return r;
}

api::HistoryPage page_of(std::vector<wire::MessageRow> rows, std::optional<std::int64_t> next_cursor) {
  api::HistoryPage page;
  page.rows = std::move(rows);
  page.next_cursor = next_cursor;
  return page;
}

// In list order, so comparisons check the sorting as well as which notes are left.
std::vector<std::uint32_t> ids_of(const store::SelfNoteRecordsList& list) {
  std::vector<std::uint32_t> ids;
  for (const auto& n : list.entries()) ids.push_back(n.id());
  return ids;
}

constexpr std::int64_t kEpoch = 1'704'067'200;  // 2024-01-01T00:00:00Z

// A server id whose time is `seconds` after 2024-01-01.
std::int64_t at(std::int64_t seconds) { return (seconds * 1000) << 22; }

TEST(SelfNotesPage, OnlySentNotesInsideThePageMissingFromItAreRemoved) {
  // The page holds 200 to 220 (220 marked deleted); 205 lies inside its range,
  // a gap the server no longer has. 100 and 300 lie outside it: a page that
  // holds only the newest notes, or was cut before a newer one arrived, says
  // nothing of them, whether or not it names older pages.
  const auto local = list_of({note(1, "older", at(100), {}, 1), note(2, "inside", at(205), {}, 2),
                              note(3, "on the page", at(210), {}, 3), note(4, "newer", at(300), {}, 4),
                              note(5, "gone", at(220), {}, 5), note(6, "unsent", {}, {}, 6)});
  // "x" matches no local note, so its row becomes a new one; its id, at(200), also sets the low
  // end of the range.
  std::vector<wire::MessageRow> rows = {row(at(200), "x"), row(at(210), "on the page"), row(at(220), "gone")};
  rows[2].set_deleted_at("2026-01-01T00:00:00Z");
  struct Case {
    const char* name;
    std::vector<wire::MessageRow> rows;
    std::optional<std::int64_t> next_cursor;
    std::vector<std::uint32_t> kept;
  };
  // The first two cases differ only in next_cursor and expect the same notes, and so do the two
  // empty pages: the cursor must not sway what is removed.
  const std::vector<Case> cases = {
      {"a page with a gap, older pages remain", rows, at(200), {1, 3, 4, 6}},
      {"a page with a gap, no older pages", rows, std::nullopt, {1, 3, 4, 6}},
      {"a partial page: only the newest note", {row(at(300), "newer")}, std::nullopt, {1, 2, 3, 4, 5, 6}},
      {"an empty page with older pages", {}, at(1), {1, 2, 3, 4, 5, 6}},
      {"an empty page: nothing known, not nothing kept", {}, std::nullopt, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    auto ids = ids_of(merge_self_notes_page(local, page_of(c.rows, c.next_cursor)));
    // The highest id left after the removals is 6, so the row "x" is added as 7 and filtered out
    // here.
    std::erase_if(ids, [](std::uint32_t id) { return id > 6; });  // the note made of the row "x"
    EXPECT_EQ(ids, c.kept) << c.name;
  }
}

TEST(SelfNotesPage, EachRowAttachesToTheFirstMatchingNoteOrBecomesOne) {
  // The times rise with the ids, so a note that keeps its time keeps its place and the positions
  // checked below follow from this list.
  const auto local = list_of({
      note(1, "old text", at(10), {}, kEpoch + 10),
      note(2, "sent by nonce", {}, std::string("n2"), kEpoch + 20),
      note(3, "same text", {}, {}, kEpoch + 30),
      note(4, "same text", {}, {}, kEpoch + 40),
      note(5, "text and nonce", {}, {}, kEpoch + 50),
  });
  std::vector<wire::MessageRow> rows = {
      row(at(10), "edited"),                       // by server id
      row(at(20), "sent by nonce, edited", "n2"),  // by nonce
      row(at(30), "same text"),                    // by text, no nonce: the first such note
      row(at(50), "text and nonce", "n5"),         // nonce unknown: by text, taking the nonce
      row(at(5), "from elsewhere", "n9"),          // new, and the oldest
  };
  // The row replied to, at(5), comes last on the page and has no note yet when this row is merged,
  // so the text must come from the page.
  rows[0].set_reply_to(at(5));
  rows[4].set_kind("self-note-home");
  auto merged = merge_self_notes_page(local, page_of(rows, at(1)));

  ASSERT_EQ(merged.entries_size(), 6);
  // The local ids go up to 5, so the new note gets 6; its time of kEpoch + 5 is the earliest and
  // puts it at the front.
  const auto& added = merged.entries(0);
  EXPECT_EQ(added.id(), 6u);
  EXPECT_EQ(added.text(), "from elsewhere");
  EXPECT_EQ(added.created_at(), kEpoch + 5);
  EXPECT_EQ(added.origin(), "home");
  EXPECT_EQ(added.client_nonce(), "n9");
  EXPECT_EQ(added.server_message_id(), at(5));

  EXPECT_EQ(merged.entries(1).text(), "edited");
  EXPECT_EQ(merged.entries(1).reply_to(), "from elsewhere") << "the replied row's body on the page";
  EXPECT_EQ(merged.entries(2).server_message_id(), at(20));
  EXPECT_EQ(merged.entries(2).text(), "sent by nonce, edited");
  EXPECT_EQ(merged.entries(3).server_message_id(), at(30));
  EXPECT_FALSE(merged.entries(3).has_client_nonce());
  EXPECT_FALSE(merged.entries(4).has_server_message_id()) << "the second note of that text";
  EXPECT_EQ(merged.entries(5).server_message_id(), at(50));
  EXPECT_EQ(merged.entries(5).client_nonce(), "n5");

  // A deleted row makes no note, and a second merge changes nothing.
  rows.push_back(row(at(60), "deleted"));
  // The value does not matter: the merge looks only at whether deleted_at is set.
  rows.back().set_deleted_at("yes");
  // By now the row at(30) has its note by server id, so it must not fall through to the text match
  // and claim the second "same text" note.
  auto again = merge_self_notes_page(merged, page_of(rows, at(1)));
  EXPECT_EQ(again.SerializeAsString(), merged.SerializeAsString());
}

class SelfNotesSync : public api::StandInTest {
 protected:
  // The chat the sync is expected to ask for; the seeded history is filed under the same id.
  static constexpr const char* kChat = "app-dm:tavikaccountid7-tavikaccountid7";

  static void seed(const json& rows) {
    stand_in().put_state(std::string("history/") + kChat, {{"rows", rows}});
  }

  static std::vector<json> arrivals_of(const std::string& nonce) {
    std::vector<json> out;
    for (const auto& a : stand_in().get_state("sent-messages").at("arrivals")) {
      if (a.at("client_nonce") == nonce) out.push_back(a);
    }
    return out;
  }
  // Counts every request to that path, sends included, so it fits only tests in which nothing is
  // posted.
  static std::size_t history_requests() { return stand_in().requests("chat_api", "/v1/messages").size(); }
  // The comparison adds 1 for a POST and 0 for the GETs that share the path.
  static std::size_t sends() {
    std::size_t n = 0;
    for (const auto& r : stand_in().requests("chat_api", "/v1/messages")) n += r.at("method") == "POST";
    return n;
  }

  // Moved by hand with advance, so a back-off can pass without a real wait.
  veltra::testing::VirtualClock clock_;
};

TEST_F(SelfNotesSync, APullMergesAndTheUnsentNotesGoOutOnce) {
  LogCapture log(self_notes_log());
  seed(json::array({{{"message_id", at(10)}, {"body", "from the phone"}, {"kind", "self-note"}}}));
  const std::string big(70'000, 'b');
  // These notes cover the ways through send_unsent_notes: two plain ones, the first with a nonce,
  // then a media note, one over the body cap and one the outbox holds.
  SELF_NOTES.set(list_of({
      note(1, "with nonce", {}, std::string("0123456789abcdef0123456789abcd01"), kEpoch + 1000 + 0),
      note(2, "without nonce", {}, {}, kEpoch + 1000 + 1),
      note(3, "[pending-media:h|image/png|a.png|4|]", {}, std::string("0123456789abcdef0123456789abcd03"),
           kEpoch + 1000 + 2),
      note(4, big, {}, std::string("0123456789abcdef0123456789abcd04"), kEpoch + 1000 + 3),
      note(5, "held by the outbox", {}, std::string("0123456789abcdef0123456789abcd05"), kEpoch + 1000 + 4),
  }));
  store::OutboxEntry held;
  held.set_nonce("0123456789abcdef0123456789abcd05");
  held.set_channel_id(kChat);
  held.set_body("held by the outbox");
  held.set_queued_at_ms((kEpoch + 1000 + 4) * 1000);  // queued as it was written, after the others
  api::outbox_add(held);

  run(sync_self_notes());

  const auto requests = stand_in().requests("chat_api", "/v1/messages");
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].at("method"), "GET");
  EXPECT_EQ(requests[0].at("query"), std::string("channel_id=") + kChat + "&limit=100");
  EXPECT_EQ(sends(), 2u) << "only the two plain notes";

  const auto& notes = SELF_NOTES.peek();
  ASSERT_EQ(notes.entries_size(), 6);
  std::vector<std::string> order;
  // Cut to 20 characters so that the text of 70,000 bytes can be compared.
  for (const auto& n : notes.entries()) order.push_back(n.text().substr(0, 20));
  // The server's older note first, the unsent ones at their written times,
  // and the two sent ones where the service filed them, at its times.
  EXPECT_EQ(order, (std::vector<std::string>{"from the phone", "[pending-media:h|ima", std::string(20, 'b'),
                                             "held by the outbox", "with nonce", "without nonce"}));
  const auto& first = notes.entries(4);
  EXPECT_TRUE(first.has_server_message_id());
  EXPECT_EQ(first.created_at(), chat_local::snowflake_unix_seconds(first.server_message_id()));
  ASSERT_EQ(arrivals_of("0123456789abcdef0123456789abcd01").size(), 1u);
  const auto& second = notes.entries(5);
  ASSERT_TRUE(second.has_client_nonce()) << "a nonce is stored before the send";
  EXPECT_TRUE(second.has_server_message_id());
  // Looked up by the nonce now in the list: a match shows that the stored nonce and the sent one
  // are the same.
  const auto arrived = arrivals_of(second.client_nonce());
  ASSERT_EQ(arrived.size(), 1u);
  EXPECT_EQ(arrived[0].at("body"), "without nonce");
  for (int i : {1, 2, 3}) EXPECT_FALSE(notes.entries(i).has_server_message_id()) << i;
  EXPECT_EQ(
      log.count_containing("self-note backfill: note 4 exceeds the gateway 64KB body cap — kept local-only"),
      1u);

  // The server now holds the sent notes: the next sync keeps them and sends
  // nothing.
  const store::SelfNoteRecordsList synced = notes;
  const std::size_t before = sends();
  run(sync_self_notes());
  EXPECT_EQ(sends(), before);
  // The earlier state had to be copied, as notes refers to the live list and would only be
  // compared with itself.
  EXPECT_EQ(SELF_NOTES.peek().SerializeAsString(), synced.SerializeAsString());
}

TEST_F(SelfNotesSync, APostedNoteIsSentUnlessTooLong) {
  LogCapture log(self_notes_log());
  seed(json::array());
  // Taken before the posts, so the wait below ends once their background work is done.
  const std::size_t tasks = veltra::testing::live_task_count();
  post_self_note(std::string(70'000, 'x'), std::nullopt, "self", std::nullopt);
  post_self_note("  ", std::nullopt, "self", std::nullopt);
  post_self_note("hello", std::nullopt, "home", std::string("0123456789abcdef0123456789abcd11"));
  post_self_note("re", std::string_view("hello"), "self", std::nullopt);
  // Sends in a burst leave the refresh tick's deferred bump waiting on the
  // virtual clock.
  ASSERT_TRUE(veltra::testing::run_until([&] {
    // Moves time on only if a timer is due within 300 ms; otherwise the loop just waits for the
    // tasks to end.
    if (clock_.has_timer_due_in(300)) clock_.advance(300);
    return veltra::testing::live_task_count() <= tasks;
  }));

  const auto& notes = SELF_NOTES.peek();
  ASSERT_EQ(notes.entries_size(), 3) << "a blank text is no note";
  EXPECT_FALSE(notes.entries(0).has_server_message_id());
  EXPECT_EQ(
      log.count_containing("self-note exceeds the gateway 64KB body cap (70000 bytes) — kept local-only"),
      1u);
  EXPECT_TRUE(notes.entries(1).has_server_message_id());
  EXPECT_EQ(notes.entries(1).origin(), "home");
  const auto sent = stand_in().get_state("sent-messages").at("messages");
  bool found = false;
  // Without the found flag the kind would go unchecked, and the test would still pass, if the
  // message had not arrived.
  for (const auto& m : sent) {
    if (m.at("client_nonce") != "0123456789abcdef0123456789abcd11") continue;
    found = true;
    EXPECT_EQ(m.at("kind"), "self-note-home");
  }
  EXPECT_TRUE(found);
  // "hello" and "re" are sent; the long note and the blank text cause no request.
  EXPECT_EQ(sends(), 2u);

  // The sync finds both sent notes on the server and sends nothing again.
  run(sync_self_notes());
  EXPECT_EQ(sends(), 2u);
  EXPECT_EQ(SELF_NOTES.peek().entries_size(), 3);
}

TEST_F(SelfNotesSync, ANoteThePostDidNotLandIsSentByTheNextSync) {
  LogCapture log(self_notes_log());
  seed(json::array());
  // The count of 1 limits the fault to the first POST, so the later send by the sync can land.
  stand_in().add_fault({{"path", "/v1/messages"}, {"method", "POST"}, {"status", 500}, {"count", 1}});
  const std::size_t tasks = veltra::testing::live_task_count();
  post_self_note("try again", std::nullopt, "self", std::string("0123456789abcdef0123456789abcd31"));
  // The post is over once it said so; the outbox's own next try waits for its back-off.
  ASSERT_TRUE(
      veltra::testing::run_until([&] { return log.count_containing("self-note POST did not land") == 1; }));
  EXPECT_FALSE(SELF_NOTES.peek().entries(0).has_server_message_id());
  EXPECT_EQ(log.count_containing("self-note POST did not land (Other(500)) — offline outbox / next hydrate's "
                                 "backfill owns the retry"),
            1u);

  // While the outbox holds the note, the outbox retries it, not the sync.
  const std::string nonce = "0123456789abcdef0123456789abcd31";
  // This must hold before the next sync runs: only an outbox entry with this nonce makes the sync
  // pass over the note.
  ASSERT_TRUE(api::outbox_has(nonce));
  run(sync_self_notes());
  EXPECT_TRUE(arrivals_of(nonce).empty());
  // With the entry gone the note is unsent and no longer held, which is the case the sync takes
  // over.
  api::outbox_remove_matching(nonce);
  run(sync_self_notes());
  EXPECT_TRUE(SELF_NOTES.peek().entries(0).has_server_message_id());
  EXPECT_EQ(arrivals_of(nonce).size(), 1u);
  // The outbox's try after the back-off finds nothing left to send.
  clock_.advance(2000);
  EXPECT_TRUE(veltra::testing::run_until([&] { return veltra::testing::live_task_count() <= tasks; }));
  // Still one arrival: the waiting try must not send the note a second time.
  EXPECT_EQ(arrivals_of(nonce).size(), 1u);
}

TEST_F(SelfNotesSync, ASecondSyncDuringASyncReturnsAtOnce) {
  // The delay keeps the first pull open long enough for a second sync to start while SYNC_RUNNING
  // is set.
  stand_in().add_fault({{"path", "/v1/messages"},
                        {"method", "GET"},
                        {"status", 200},
                        {"content_type", "application/x-protobuf"},
                        {"delay_ms", 800},
                        {"count", 1}});
  const std::size_t tasks = veltra::testing::live_task_count();
  veltra::spawn_detached(sync_self_notes());
  // Once the request is seen, the first sync has set its flag and is waiting for the page.
  ASSERT_TRUE(veltra::testing::run_until([] { return history_requests() == 1; }));
  run(sync_self_notes());
  EXPECT_EQ(history_requests(), 1u);
  ASSERT_TRUE(veltra::testing::run_until([&] { return veltra::testing::live_task_count() <= tasks; }));

  seed(json::array());
  run(sync_self_notes());
  EXPECT_EQ(history_requests(), 2u) << "the flag is cleared when a sync ends";
}

TEST_F(SelfNotesSync, AFailedPullSendsNothing) {
  // The note has a nonce and a short plain text, so nothing but the failed pull should keep it
  // from being sent.
  SELF_NOTES.set(list_of({note(1, "waiting", {}, std::string("0123456789abcdef0123456789abcd21"), 1)}));
  stand_in().add_fault({{"path", "/v1/messages"}, {"method", "GET"}, {"status", 503}});
  run(sync_self_notes());
  EXPECT_EQ(sends(), 0u);
  EXPECT_FALSE(SELF_NOTES.peek().entries(0).has_server_message_id());
}

}  // namespace
}  // namespace tavik::self_notes
