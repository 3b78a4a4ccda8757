#include "src/ui/settings/support_tickets/tickets_overlay.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/settings/support_tickets/ticket_attachments.h"
#include "src/ui/settings/support_tickets/ticket_flows.h"
#include "src/ui/state/device_time/device_time.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::support_tickets {
namespace {

using nlohmann::json;
using veltra::ElementId;
using veltra::testing::TestDom;

constexpr const char* kTickets = "/v1/moderation/tickets";
// Ends in the account id that SetUp signs in with. The two must agree, or the cache tests would
// write and read a different entry from the one the overlay uses.
constexpr const char* kCacheKey = "app.chat.my_tickets.tavikaccountid7";
// Seeded activity times are offsets from this, so ages come out fixed: kStart - 120'000 reads as
// "2 mins ago".
constexpr std::int64_t kStart = 1767225600000;  // the virtual wall clock at the start

// Refilled at each render of Host and empty until the first mount, so s() may be called only after
// open().
std::optional<TicketsState> hosted;
int closes = 0;
std::vector<std::string> deleted_staged;

// Stands in for the deletion of staged bytes and notes the ids in call order. The id is taken by
// value, so the coroutine frame holds its own copy however late the task runs.
veltra::Task<void> record_deleted(std::string id) {
  deleted_staged.push_back(std::move(id));
  co_return;
}

veltra::Element Host() {
  const TicketsState s = use_tickets_state();
  use_tickets_effects(s);
  hosted = s;
  return tickets_overlay_view(s, {.on_close = [] { ++closes; }});
}

// The defaults give an open ticket with no messages. A message without a "sender" is the user's
// own, as the thread test shows.
json ticket_json(int id, std::int64_t activity, std::string status = "open", std::string snippet = "hi",
                 json messages = json::array()) {
  return {{"id", id},
          {"last_activity_ms", activity},
          {"status", status},
          {"last_snippet", snippet},
          {"messages", messages}};
}

// Signs in one account and gives it an empty ticket list before each test. Tests seed their own
// tickets before open(), since mounting starts the first page load.
class TicketsOverlayTest : public api::ModerationTest {
 protected:
  void SetUp() override {
    ModerationTest::SetUp();
    models::AccountSession session;
    session.set_tavikaccountid("tavikaccountid7");
    session.set_access_token(kToken);
    session.set_email("me@example.com");
    app_client_store::set_value(session);
    seed(json::array());
    closes = 0;
    deleted_staged.clear();
    // The tests put attachment entries straight into the state, so delete_raw is the one operation
    // that needs a working replacement.
    testing::set_ticket_media_ops({.stage = {}, .prepare = {}, .delete_raw = record_deleted});
  }
  // The order matters: unmounting starts the deletion of staged bytes, and the idle run lets those
  // tasks finish while record_deleted is still installed. Setting the cooldown to 0 undoes the
  // 300'000 that OpeningATicketTellsEachOutcome leaves behind.
  void TearDown() override {
    dom_.reset();
    veltra::testing::run_until_idle();
    testing::reset_ticket_media_ops();
    hosted.reset();
    stand_in().put_state(std::string("ticket-cooldown/") + kToken, {{"retry_after_ms", 0}});
    ModerationTest::TearDown();
  }

  // Stored under the access token, so it must be the token of the session. A later call changes
  // the tickets on the service under a mounted overlay, which the refresh test uses.
  static void seed(json tickets) {
    stand_in().put_state(std::string("tickets/") + kToken, {{"tickets", tickets}});
  }
  // The path is a suffix of kTickets: "/mine" is the list, "/7" a thread, "/7/reply" its replies
  // and "" the opening of a ticket. With no "count" in more, the fault keeps applying, as the
  // cache test needs for its four mounts.
  static json fault(std::string path, json more) {
    more["path"] = std::string(kTickets) + path;
    return more;
  }

  // A second call destroys the old tree before it mounts a new one, so a test can see the overlay
  // open again against what the first mount left in the cache.
  TestDom& open() {
    dom_.emplace(Host);
    return *dom_;
  }
  TestDom& dom() { return *dom_; }
  const TicketsState& s() { return *hosted; }

  // Settles the tree until `done` holds.
  bool until(const std::function<bool()>& done) {
    return veltra::testing::run_until([&] {
      dom_->settle();
      return done();
    });
  }
  bool list_settled() {
    return until([&] { return !s().loading.peek() && !s().loading_older.peek(); });
  }
  // The tree settles before the first check, so an effect that raises one of these flags has run
  // by then. Without that, the wait after a change to reply_attachments could end before the send
  // began.
  bool thread_settled() {
    return until([&] {
      return !s().thread_loading.peek() && !s().sending.peek() && !s().status_updating.peek() &&
             !s().loading_older_messages.peek();
    });
  }
  std::optional<std::string> note() {
    auto found = dom_->find_by_attribute("data-tickets-note", "");
    return found ? std::optional(dom_->text(*found)) : std::nullopt;
  }
  // Tells a missing element (nullopt) from one that is there with no text, so a test can check
  // that an error line is gone.
  std::optional<std::string> text_of(std::string_view attribute) {
    auto found = dom_->find_by_attribute(attribute, "");
    return found ? std::optional(dom_->text(*found)) : std::nullopt;
  }
  // Reads the ids from the state, in list order, not from the tree. A test that cares about what
  // is drawn has to look up data-ticket-row as well.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const auto& t : s().tickets.peek()) out.push_back(std::to_string(t.id()));
    return out;
  }
  // A failed ASSERT here returns from this helper only. The test is marked as failed but runs on,
  // so later failures may just follow from a click that never happened.
  void click(std::string_view attribute, std::string_view value = "") {
    auto found = dom_->find_by_attribute(attribute, value);
    ASSERT_TRUE(found) << attribute << " " << value;
    dom_->click(*found);
  }
  void type(std::string_view composer, std::string text) {
    auto field = dom_->find_by_attribute("data-ticket-field", composer);
    ASSERT_TRUE(field);
    dom_->input(*field, std::move(text));
  }
  // Dereferences the lookup unchecked, so call it only while a thread is on the screen.
  ElementId reply_field() { return *dom_->find_by_attribute("data-ticket-field", "reply"); }
  void open_thread(int id) {
    click("data-ticket-row", std::to_string(id));
    ASSERT_TRUE(thread_settled());
  }

 protected:
  std::optional<TestDom> dom_;
};

TEST_F(TicketsOverlayTest, TheListShowsLoadingThenEmptyOrItsError) {
  // The answer is held back: on a busy machine the stand-in's answer could
  // otherwise land while the mount settles, before "Loading…" was read.
  stand_in().add_fault(
      fault("/mine", {{"action", "delay"}, {"delay_ms", 1000}, {"count", 1}, {"method", "GET"}}));
  open();
  EXPECT_EQ(note(), "Loading\u2026");
  ASSERT_TRUE(list_settled());
  EXPECT_EQ(note(), "No tickets yet. Tap \u201CNew ticket\u201D to contact support.");
  ASSERT_TRUE(app_client_store::stored_bytes(kCacheKey)) << "an empty first page is kept too";

  // The first mount cached an empty page, and a failed refresh under a cached list shows no error.
  // The entry has to go before the second mount for the error note to be seen, and for the check
  // that a failure writes nothing to the cache.
  app_client_store::remove_value(kCacheKey);
  stand_in().add_fault(fault("/mine", {{"status", 500}}));
  open();
  ASSERT_TRUE(list_settled());
  EXPECT_EQ(note(), "Couldn't load your tickets. Please try again.");
  EXPECT_FALSE(app_client_store::stored_bytes(kCacheKey));

  click("data-tickets-back");
  EXPECT_EQ(closes, 1) << "back on the list closes the overlay";
}

TEST_F(TicketsOverlayTest, RowsReadStatusAgeAndSnippetAndTheLastHasNoSeparator) {
  // The seed order is 3, 2, 1, but the ages are 2, 1 and 3 minutes, so the expected 2, 3, 1 can
  // come only from sorting by activity, not from ids or arrival order. Ticket 3's snippet is all
  // whitespace.
  seed(json::array({ticket_json(3, kStart - 120'000, "closed", "  \n "), ticket_json(2, kStart - 60'000),
                    ticket_json(1, kStart - 180'000, "open", "Where is my card?")}));
  open();
  ASSERT_TRUE(list_settled());
  EXPECT_EQ(rows(), (std::vector<std::string>{"2", "3", "1"}));
  const auto row = [&](const char* id) { return *dom().find_by_attribute("data-ticket-row", id); };
  EXPECT_EQ(dom().text(row("3")), "Chat Ticket #3Closed \u00B7 2 mins ago") << "no snippet line";
  EXPECT_EQ(dom().text(row("1")),
            "Chat Ticket #1Open \u00B7 3 mins ago"
            "Where is my card?");
  EXPECT_EQ(dom().style(row("2"), "border-bottom"), "0.5px solid var(--tc-separator)");
  EXPECT_EQ(dom().style(row("1"), "border-bottom"), std::nullopt);
  EXPECT_FALSE(dom().find_by_attribute("data-tickets-older", "")) << "one page";
}

// The cached first page, as it is read when the overlay opens.
TEST_F(TicketsOverlayTest, TheCacheSeedsTheListUntilItExpires) {
  wire::TicketListResponse page;
  auto* cached_ticket = page.add_tickets();
  cached_ticket->set_id(40);
  cached_ticket->set_status("open");
  page.set_has_more(true);
  page.set_next_before_activity_ms(5);  // no ticket id: not a cursor
  // The record has two layers: an expiry, and the page as serialized bytes inside it. That lets
  // the cases below break the inner page while the outer record still decodes.
  const auto stored = [&](std::int64_t expires, std::string response) {
    wire::CachedTicketList cached;
    cached.set_expires_at_ms(expires);
    cached.set_response(std::move(response));
    return cached.SerializeAsString();
  };
  // "shown" is whether the cached rows appear at mount, "kept" whether the entry is still stored
  // after it was read. An expiry equal to the current time already counts as expired: kStart + 1
  // is shown, kStart is not. An expired entry or a broken inner page is removed, while an
  // unreadable outer record stays.
  const struct {
    const char* what;
    std::string bytes;
    bool shown;
    bool kept;
  } cases[] = {
      {"fresh", stored(kStart + 1, page.SerializeAsString()), true, true},
      {"expiring now", stored(kStart, page.SerializeAsString()), false, false},
      {"an inner page that does not decode", stored(kStart + 1, "\xff\xff"), false, false},
      {"an outer record that does not decode", "\xff\xff\xff", false, true},
  };
  // Every refresh fails, a moment later: what shows is the cache's.
  stand_in().add_fault(fault("/mine", {{"status", 500}, {"delay_ms", 1000}}));
  for (const auto& c : cases) {
    app_client_store::set_encoded_value(kCacheKey, c.bytes);
    open();
    // Read straight after the mount, while the refresh is still held back for its 1000 ms, so only
    // the cache can have filled the list. No note at all means that rows are showing.
    EXPECT_EQ(note(), c.shown ? std::nullopt : std::optional<std::string>("Loading\u2026")) << c.what;
    EXPECT_EQ(app_client_store::stored_bytes(kCacheKey) != nullptr, c.kept) << c.what;
    ASSERT_TRUE(list_settled());
    if (c.shown) {
      EXPECT_EQ(rows(), (std::vector<std::string>{"40"})) << c.what;
      EXPECT_EQ(s().list_error.peek(), std::nullopt) << "a failed refresh under a cached list says nothing";
      EXPECT_TRUE(s().has_more.peek()) << "kept as stored";
      EXPECT_FALSE(dom().find_by_attribute("data-tickets-older", "")) << "no valid cursor";
    } else {
      EXPECT_EQ(note(), "Couldn't load your tickets. Please try again.") << c.what;
    }
  }
}

TEST_F(TicketsOverlayTest, OlderPagesJoinOnceAndAFailureKeepsTheList) {
  json tickets = json::array();
  // Ticket 130 is the newest, one second old, and ticket 1 the oldest at 130 seconds. The first
  // page therefore holds 130 down to 31, and the older page brings the last 30 and ends with
  // ticket 1.
  for (int i = 1; i <= 130; ++i) tickets.push_back(ticket_json(i, kStart - 1000 * (131 - i)));
  seed(tickets);
  open();
  ASSERT_TRUE(list_settled());
  ASSERT_EQ(rows().size(), 100u);
  wire::CachedTicketList cached;
  ASSERT_TRUE(app_client_store::read_value_into(kCacheKey, cached));
  // The expiry is 30 days after the load, 30 * 86'400'000 ms. It can be compared exactly because
  // the virtual clock still stands at kStart when the page is stored.
  EXPECT_EQ(cached.expires_at_ms(), kStart + 2'592'000'000);

  stand_in().add_fault(fault("/mine", {{"status", 500}, {"count", 1}}));
  click("data-tickets-older");
  ASSERT_TRUE(list_settled());
  EXPECT_EQ(text_of("data-tickets-error"), "Couldn't load older tickets. Please try again.");
  EXPECT_EQ(rows().size(), 100u);

  stand_in().add_fault(fault("/mine", {{"action", "delay"}, {"delay_ms", 1000}, {"count", 1}}));
  click("data-tickets-older");
  auto older = dom().find_by_attribute("data-tickets-older", "");
  ASSERT_TRUE(older);
  EXPECT_EQ(dom().text(*older), "Loading\u2026");
  EXPECT_EQ(dom().attribute(*older, "disabled"), "true");
  EXPECT_EQ(dom().style(*older, "opacity"), "0.55");
  EXPECT_FALSE(text_of("data-tickets-error")) << "a new page clears the old error";
  ASSERT_TRUE(list_settled());
  EXPECT_EQ(rows().size(), 130u);
  EXPECT_EQ(rows().back(), "1");
  EXPECT_FALSE(dom().find_by_attribute("data-tickets-older", "")) << "the last page";
  // Cleared so that the checks below can be met only by what the second read finds.
  cached.Clear();
  ASSERT_TRUE(app_client_store::read_value_into(kCacheKey, cached));
  wire::TicketListResponse first;
  ASSERT_TRUE(first.ParseFromString(cached.response()));
  EXPECT_EQ(first.tickets_size(), 100) << "older pages are not cached";
}

// The older page repeats ticket 8 and brings 5 and 6 with the same activity. The joined list has 8
// once and puts the higher id first in a tie, so it reads 9, 8, 6, 5.
TEST_F(TicketsOverlayTest, AnOlderPageWithDuplicatesTiesAndNoNextIdEndsTheList) {
  seed(json::array({ticket_json(9, 9000), ticket_json(8, 8000)}));
  wire::TicketListResponse first;
  for (const auto& [id, at] : {std::pair{9, 9000}, std::pair{8, 8000}}) {
    auto* t = first.add_tickets();
    t->set_id(id);
    t->set_last_activity_ms(at);
  }
  first.set_has_more(true);
  first.set_next_before_activity_ms(8000);
  first.set_next_before_ticket_id(8);
  wire::TicketListResponse older;
  for (const auto& [id, at] : {std::pair{8, 8000}, std::pair{5, 7000}, std::pair{6, 7000}}) {
    auto* t = older.add_tickets();
    t->set_id(id);
    t->set_last_activity_ms(at);
  }
  older.set_has_more(true);
  older.set_next_before_activity_ms(7000);  // next_before_ticket_id 0
  // Each fault serves one request and they are used in the order added, so the mount gets the
  // first page and the click gets the older one.
  stand_in().add_fault(fault("/mine", {{"body_base64", api::testing::body_base64_of(first)}, {"count", 1}}));
  stand_in().add_fault(fault("/mine", {{"body_base64", api::testing::body_base64_of(older)}, {"count", 1}}));
  open();
  ASSERT_TRUE(list_settled());
  click("data-tickets-older");
  ASSERT_TRUE(list_settled());
  EXPECT_EQ(rows(), (std::vector<std::string>{"9", "8", "6", "5"}));
  // The page said has_more, but without a ticket id there is no cursor to ask with, so joining it
  // ends the list. A cached first page differs: its flag is kept as stored and only the button is
  // missing.
  EXPECT_FALSE(s().has_more.peek());
  EXPECT_FALSE(dom().find_by_attribute("data-tickets-older", ""));
}

TEST_F(TicketsOverlayTest, AThreadShowsItsMessagesAndTakesReplies) {
  seed(json::array({ticket_json(
      7, kStart - 5000, "open", "hi",
      json::array({{{"id", 1}, {"body", "It broke."}, {"created_at_ms", 0}},
                   {{"id", 2}, {"sender", "staff"}, {"body", " \t"}, {"created_at_ms", 1000}},
                   {{"id", 3}, {"sender", "moderator"}, {"body", "Fixed?"}, {"created_at_ms", 2000}}}))}));
  // The user's own lines carry their name, and times read in this device's
  // offset with its label.
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid7");
  me.set_display_name("Mia");
  app_client_store::set_value(local_store::kMeCacheKey, me);
  // 330 minutes is 5 h 30 min, so a message made at 0 ms reads 05:30 with the label GMT+5:30.
  device_time::DEVICE_TZ_OFFSET_MINUTES.set(330);
  open();
  ASSERT_TRUE(list_settled());
  open_thread(7);
  EXPECT_EQ(text_of("data-tickets-title"), "Chat Ticket #7");
  EXPECT_TRUE(dom().find_by_text("Back to tickets"));
  EXPECT_EQ(dom().text(*dom().find_by_attribute("data-ticket-message", "1")),
            "Mia1970-01-01 05:30 GMT+5:30It broke.");
  EXPECT_EQ(dom().text(*dom().find_by_attribute("data-ticket-message", "2")),
            "moderator1970-01-01 05:30 GMT+5:30")
      << "any sender but the user is the moderator; a blank body has no line";
  // At -60 minutes, 2000 ms falls an hour before midnight, so both the day and the hour change.
  // The label leaves out the minutes when they are zero: GMT-1.
  device_time::DEVICE_TZ_OFFSET_MINUTES.set(-60);
  dom().settle();
  EXPECT_EQ(dom().text(*dom().find_by_attribute("data-ticket-message", "3")),
            "moderator1969-12-31 23:00 GMT-1Fixed?")
      << "a new offset shows at once";
  // The offset is a global, not part of the mounted state, so unmounting would not reset it.
  device_time::DEVICE_TZ_OFFSET_MINUTES.set(0);
  EXPECT_EQ(text_of("data-ticket-status"), "Open");

  type("reply", "  Yes, thanks!  ");
  click("data-ticket-send", "reply");
  ASSERT_TRUE(thread_settled());
  const json replies = stand_in().requests("accounts", std::string(kTickets) + "/7/reply");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(api::testing::recorded_body<wire::TicketReplyRequest>(replies[0]).body(), "Yes, thanks!");
  ASSERT_EQ(s().thread.peek()->messages.size(), 4u);
  EXPECT_EQ(s().thread.peek()->messages.back().body(), "Yes, thanks!");
  EXPECT_EQ(s().reply_text.peek(), "");
  EXPECT_EQ(s().thread_error.peek(), std::nullopt);

  // A 2xx answer that does not decode was delivered all the same.
  stand_in().add_fault(fault("/7/reply", {{"body_base64", "/////w=="}, {"count", 1}}));
  type("reply", "Another");
  click("data-ticket-send", "reply");
  ASSERT_TRUE(thread_settled());
  EXPECT_EQ(s().reply_text.peek(), "");
  EXPECT_EQ(s().thread_error.peek(), std::nullopt);

  stand_in().add_fault(fault("/7/reply", {{"status", 500}, {"count", 1}}));
  type("reply", "Third");
  click("data-ticket-send", "reply");
  ASSERT_TRUE(thread_settled());
  EXPECT_EQ(text_of("data-ticket-error"), "Couldn't send your reply. Please try again.");
  EXPECT_EQ(s().reply_text.peek(), "Third") << "kept for another try";
}

TEST_F(TicketsOverlayTest, ClosingAndReopeningACase) {
  json messages = json::array();
  for (int i = 1; i <= 120; ++i) messages.push_back({{"id", i}, {"body", "m"}, {"created_at_ms", i}});
  // Ticket 6 is a second newer than 7 and so starts ahead of it. Finding 7 at the front later
  // proves that the status change moved it. Its 120 messages are more than the first load brings,
  // which leaves an older-messages button to click at the end.
  seed(json::array({ticket_json(7, kStart - 5000, "open", "hi", messages), ticket_json(6, kStart - 4000)}));
  open();
  ASSERT_TRUE(list_settled());
  open_thread(7);
  // The toggle is the last child of the status element. It is looked up on each call, since a
  // render in between may have replaced the node.
  const auto toggle = [&] {
    return dom().node(*dom().find_by_attribute("data-ticket-status", "")).children().back()->id();
  };

  stand_in().add_fault(fault("/7/status", {{"action", "delay"}, {"delay_ms", 1000}, {"count", 1}}));
  dom().click(toggle());
  EXPECT_EQ(text_of("data-ticket-status"), "Updating\u2026");
  EXPECT_EQ(dom().attribute(reply_field(), "disabled"), "true") << "no replies while the status changes";
  ASSERT_TRUE(thread_settled());
  EXPECT_EQ(text_of("data-ticket-status"), "Closed");
  EXPECT_EQ(dom().attribute(reply_field(), "placeholder"),
            "Ticket is closed. Reopen the ticket to continue.");
  EXPECT_EQ(dom().attribute(reply_field(), "disabled"), "true");
  EXPECT_EQ(s().tickets.peek().front().id(), 7) << "the change made it the latest";
  EXPECT_EQ(s().tickets.peek().front().status(), "closed");
  const json changes = stand_in().requests("accounts", std::string(kTickets) + "/7/status");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(api::testing::recorded_body<wire::TicketStatusRequest>(changes[0]).status(), "closed");
  // The field is disabled, so the test sets the text and calls the send directly. This checks that
  // post_ticket_reply itself turns down a closed ticket, whatever the screen allows.
  s().reply_text.set("still here");
  post_ticket_reply(s());
  EXPECT_FALSE(s().sending.peek()) << "a closed ticket takes no reply";

  dom().click(toggle());
  ASSERT_TRUE(thread_settled());
  EXPECT_EQ(text_of("data-ticket-status"), "Open");
  EXPECT_EQ(dom().attribute(reply_field(), "placeholder"), "Write a reply");
  EXPECT_EQ(dom().attribute(reply_field(), "disabled"), std::nullopt);

  // Unlike a reply, a status answer that does not decode is reported as an error, and the status
  // shown stays as it was.
  stand_in().add_fault(fault("/7/status", {{"body_base64", "/////w=="}, {"count", 1}}));
  dom().click(toggle());
  ASSERT_TRUE(thread_settled());
  EXPECT_EQ(text_of("data-ticket-error"), "Couldn't read the updated case. Please try again.");
  EXPECT_EQ(text_of("data-ticket-status"), "Open");

  // The older-messages load starts with a clean slot.
  click("data-ticket-older");
  ASSERT_TRUE(thread_settled());
  EXPECT_FALSE(text_of("data-ticket-error"));
  EXPECT_EQ(s().thread.peek()->messages.size(), 120u);
  EXPECT_FALSE(dom().find_by_attribute("data-ticket-older", ""));
}

TEST_F(TicketsOverlayTest, OpeningATicketTellsEachOutcome) {
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid7");
  me.set_display_name("Mia");
  app_client_store::set_value(local_store::kMeCacheKey, me);
  const struct {
    const char* what;
    json fault;  // none: the service's own answer
    std::optional<std::string> error;
  } cases[] = {
      {"opened", nullptr, std::nullopt},
      {"an answer that does not decode", fault("", {{"body_base64", "/////w=="}, {"method", "POST"}}),
       std::nullopt},
      {"refused", fault("", {{"status", 500}, {"method", "POST"}}),
       "Couldn't submit your ticket. Please try again."},
      {"no connection", fault("", {{"action", "close"}, {"method", "POST"}}),
       "Couldn't reach support right now. Check your connection and try again."},
      {"cooling down", nullptr, "You're opening tickets too fast. Try again in 5m."},
  };
  open();
  ASSERT_TRUE(list_settled());
  for (const auto& c : cases) {
    stand_in().reset();
    // Every answer is held a moment, so the click can be seen in flight.
    json held = c.fault.is_null() ? fault("", {{"action", "delay"}, {"method", "POST"}}) : c.fault;
    held["delay_ms"] = 1000;
    // A lost connection is lost on the client's one retry as well.
    held["count"] = held.value("action", "") == "close" ? 2 : 1;
    stand_in().add_fault(held);
    // The wait of 300'000 ms is 300 seconds, which the error shows as "5m".
    if (c.error && c.fault.is_null()) {
      stand_in().put_state(std::string("ticket-cooldown/") + kToken, {{"retry_after_ms", 300'000}});
    }
    click("data-tickets-new");
    EXPECT_EQ(text_of("data-tickets-title"), "New ticket");
    type("new", "My card vanished");
    click("data-ticket-send", "new");
    EXPECT_TRUE(s().submitting.peek()) << c.what;
    ASSERT_TRUE(until([&] { return !s().submitting.peek() && !s().loading.peek(); })) << c.what;
    if (c.error) {
      EXPECT_EQ(text_of("data-ticket-submit-error"), *c.error) << c.what;
      EXPECT_EQ(s().new_text.peek(), "My card vanished") << c.what;
      // A failed submit leaves the composer open with its text, so the loop goes back by itself;
      // the next case needs the list screen to find data-tickets-new.
      click("data-tickets-back");
    } else {
      EXPECT_EQ(text_of("data-tickets-title"), "Support tickets") << c.what;
      EXPECT_EQ(s().new_text.peek(), "") << c.what;
    }
  }
  const json opened = stand_in().requests("accounts", kTickets);
  ASSERT_FALSE(opened.empty());
  // Every case types the same text, so any recorded request will do. The email comes from the
  // session and the name from the cached MeResp.
  const auto body = api::testing::recorded_body<wire::TicketSubmitRequest>(opened[0]);
  EXPECT_EQ(body.app(), "chat");
  EXPECT_EQ(body.email(), "me@example.com");
  EXPECT_EQ(body.body(), "My card vanished");
  EXPECT_EQ(body.subject(), "");
  EXPECT_EQ(body.name(), "Mia");
  EXPECT_EQ(rows().size(), 1u) << "the opened ticket is listed";
}

TEST_F(TicketsOverlayTest, ALateAnswerLeavesTheScreenTheUserMovedTo) {
  seed(json::array(
      {ticket_json(1, 1000, "open", "a", json::array({{{"id", 11}, {"body", "first ticket"}}})),
       ticket_json(2, 2000, "open", "b", json::array({{{"id", 21}, {"body", "second ticket"}}}))}));
  open();
  ASSERT_TRUE(list_settled());
  stand_in().add_fault(
      fault("/1", {{"action", "delay"}, {"delay_ms", 1200}, {"count", 1}, {"method", "GET"}}));
  // Long enough that a busy machine still reads "Loading…" before it lands.
  stand_in().add_fault(
      fault("/2", {{"action", "delay"}, {"delay_ms", 400}, {"count", 1}, {"method", "GET"}}));
  click("data-ticket-row", "1");
  click("data-tickets-back");
  click("data-ticket-row", "2");
  EXPECT_EQ(note(), "Loading\u2026");
  ASSERT_TRUE(until([&] {
    return stand_in().requests("accounts", std::string(kTickets) + "/1").size() == 1u &&
           s().thread.peek().has_value();
  }));
  // The condition never holds, so this simply runs the loop for 1200 ms, as long as ticket 1's
  // whole delay. Its answer thus arrives while ticket 2 is on the screen.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(1200));  // the late answer lands
  dom().settle();
  EXPECT_EQ(text_of("data-tickets-title"), "Chat Ticket #2");
  EXPECT_TRUE(dom().find_by_text("second ticket"));
  EXPECT_FALSE(dom().find_by_text("first ticket"));

  // A reply that lands after the user went back leaves the composer and the list alone.
  stand_in().add_fault(fault("/2/reply", {{"action", "delay"}, {"delay_ms", 1000}, {"count", 1}}));
  type("reply", "Hello?");
  click("data-ticket-send", "reply");
  click("data-tickets-back");
  ASSERT_TRUE(until([&] { return !s().sending.peek(); }));
  // A reply that succeeds with its thread still open clears the field; here the user has left, so
  // the text stays.
  EXPECT_EQ(s().reply_text.peek(), "Hello?");
  EXPECT_EQ(rows(), (std::vector<std::string>{"2", "1"}));
}

TEST_F(TicketsOverlayTest, TheOpenThreadRefreshesEveryFourSecondsAndIgnoresFailures) {
  seed(json::array({ticket_json(7, 1000, "open", "a", json::array({{{"id", 1}, {"body", "one"}}}))}));
  open();
  ASSERT_TRUE(list_settled());
  open_thread(7);
  stand_in().add_fault(fault("/7", {{"status", 500}, {"count", 1}, {"method", "GET"}}));
  dom().advance(4000);
  // A failed refresh leaves nothing to see, so the request log is the proof that it ran: one
  // request from opening the thread, one from the refresh. The short run after it gives the 500
  // time to land before the checks.
  ASSERT_TRUE(
      until([&] { return stand_in().requests("accounts", std::string(kTickets) + "/7").size() == 2u; }));
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(100));
  dom().settle();
  EXPECT_FALSE(text_of("data-ticket-error"));
  EXPECT_EQ(s().thread.peek()->messages.size(), 1u);

  seed(json::array({ticket_json(7, 3000, "open", "a",
                                json::array({{{"id", 1}, {"body", "one"}}, {{"id", 2}, {"body", "two"}}}))}));
  // A further period brings another refresh, so the failure before it did not stop the loop.
  dom().advance(4000);
  ASSERT_TRUE(until([&] { return s().thread.peek()->messages.size() == 2u; }));
  EXPECT_EQ(s().thread.peek()->ticket->last_activity_ms(), 3000);
}

TEST_F(TicketsOverlayTest, UploadedReplyAttachmentsGoAsAReplyOfTheirOwn) {
  seed(json::array({ticket_json(7, 1000, "open", "a", json::array({{{"id", 1}, {"body", "one"}}}))}));
  open();
  ASSERT_TRUE(list_settled());
  open_thread(7);
  // Builds an entry in one of two stages: uploaded, with the attachment a reply can carry, or
  // still uploading, with none.
  const auto entry = [](std::string id, bool uploaded) {
    PendingTicketAttachment e;
    e.id = std::move(id);
    e.name = e.id + ".png";
    e.mime = "image/png";
    if (uploaded) {
      wire::TicketAttachment a;
      a.set_url("https://media.test/blob/" + e.id);
      a.set_kind("image");
      a.set_name(e.name);
      e.uploaded = a;
    } else {
      e.uploading = true;
    }
    return e;
  };

  stand_in().add_fault(fault("/7/reply", {{"status", 500}, {"count", 1}}));
  // No click is needed: the effect sees the uploaded entries and sends them. After the failure,
  // the waiting mark holds a and b back, or the effect would send them again at once; the count of
  // two requests below relies on this.
  s().reply_attachments.set({entry("a", true), entry("b", true), entry("c", false)});
  ASSERT_TRUE(thread_settled());
  EXPECT_EQ(text_of("data-ticket-error"), "Couldn't send your reply. Please try again.");
  for (const auto& e : s().reply_attachments.peek()) {
    if (e.id == "c") continue;
    EXPECT_EQ(e.status, "Waiting for connection") << e.id;
    EXPECT_TRUE(e.waiting) << e.id;
  }
  EXPECT_TRUE(dom().find_by_key("pending-ticket-att-a"));

  // The retry pass clears the mark of an uploaded entry, and the effect sends it again.
  s().reply_attachments.with_mut([](Attachments& entries) {
    for (auto& e : entries) {
      if (e.uploaded) {
        e.status.reset();
        e.waiting = false;
      }
    }
  });
  ASSERT_TRUE(thread_settled());
  ASSERT_EQ(s().reply_attachments.peek().size(), 1u);
  EXPECT_EQ(s().reply_attachments.peek().front().id, "c") << "the entry still uploading stays";
  EXPECT_FALSE(text_of("data-ticket-error"));
  const json replies = stand_in().requests("accounts", std::string(kTickets) + "/7/reply");
  ASSERT_EQ(replies.size(), 2u);
  const auto body = api::testing::recorded_body<wire::TicketReplyRequest>(replies[1]);
  EXPECT_EQ(body.body(), "");
  // Both uploaded entries travel in a single reply, and c is left out because it has no uploaded
  // attachment yet.
  ASSERT_EQ(body.attachments_size(), 2);
  EXPECT_EQ(s().thread.peek()->messages.size(), 2u) << "the thread was refreshed";

  // Another thread drops the unsent entry with its staged bytes.
  ASSERT_TRUE(deleted_staged.empty());
  click("data-tickets-back");
  ASSERT_TRUE(list_settled());
  // This is ticket 7 again: opening a thread drops unsent entries even when it is the same one.
  // Only c is deleted, as a and b left the list when their reply was sent.
  open_thread(7);
  EXPECT_TRUE(s().reply_attachments.peek().empty());
  EXPECT_EQ(deleted_staged, std::vector<std::string>{"c"});
}

// Starting a new ticket clears the new-ticket attachments alone, so r1 survives the click.
// Unmounting then drops both lists, the new-ticket one first, which gives the order n1, n2, r1.
TEST_F(TicketsOverlayTest, StagedBytesGoWithTheOverlayAndANewTicket) {
  open();
  ASSERT_TRUE(list_settled());
  PendingTicketAttachment entry;
  entry.id = "n1";
  entry.status = "Upload failed";
  s().new_attachments.set({entry});
  entry.id = "r1";
  s().reply_attachments.set({entry});
  click("data-tickets-new");
  EXPECT_TRUE(s().new_attachments.peek().empty());
  EXPECT_EQ(deleted_staged, std::vector<std::string>{"n1"});
  entry.id = "n2";
  s().new_attachments.set({entry});
  dom().settle();
  dom_.reset();
  // The deletions are tasks, so the loop has to run once more after the unmount before their ids
  // are recorded.
  veltra::testing::run_until_idle();
  EXPECT_EQ(deleted_staged, (std::vector<std::string>{"n1", "n2", "r1"}));
}

}  // namespace
}  // namespace tavik::support_tickets
