#include "src/ui/chat_messages_api/moderation/ticket_requests.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using tavik::testing::StandIn;
using testing::body_base64_of;
using testing::recorded_body;

using Tickets = ModerationTest;

constexpr const char* kTicketsPath = "/v1/moderation/tickets";

// `count` tickets of the account (the stand-in names an account by its
// plain token); ticket i was last active at
// 1000 * i, and tickets 7 and 8 share one activity time to show the tie.
void seed_tickets(const StandIn& stand_in, const std::string& account, int count) {
  json tickets = json::array();
  for (int i = 1; i <= count; ++i) {
    // Tickets 7 and 8 both get 7000 and no ticket gets 8000. With ticket 9 at 9000, the pair can
    // only be ordered by id.
    const int activity = (i == 8 ? 7 : i) * 1000;
    tickets.push_back({{"id", i}, {"subject", "t" + std::to_string(i)}, {"last_activity_ms", activity}});
  }
  stand_in.put_state("tickets/" + account, {{"tickets", tickets}});
}

// Stores one ticket with messages 1 to `messages`. The extra pair of braces makes "tickets" a list
// holding that one object.
void seed_thread(const StandIn& stand_in, const std::string& account, int ticket_id, int messages) {
  json list = json::array();
  for (int i = 1; i <= messages; ++i) list.push_back({{"id", i}, {"body", "m" + std::to_string(i)}});
  stand_in.put_state("tickets/" + account, {{"tickets", {{{"id", ticket_id}, {"messages", list}}}}});
}

// Keeps the page's order, so comparing the result checks the sorting as well as the content.
std::vector<std::int64_t> ids_of(const wire::TicketListResponse& page) {
  std::vector<std::int64_t> ids;
  for (const auto& ticket : page.tickets()) ids.push_back(ticket.id());
  return ids;
}

TEST_F(Tickets, TheListPagesBackwardsByActivity) {
  seed_tickets(stand_in(), kToken, 130);
  auto first = run(fetch_my_tickets(std::nullopt));
  ASSERT_TRUE(first);
  // 130 tickets at 100 a page: the first page holds 130 down to 31 and leaves 30 for the second.
  ASSERT_EQ(first->tickets_size(), 100);
  EXPECT_EQ(first->tickets(0).id(), 130);
  EXPECT_EQ(first->tickets(0).subject(), "t130");
  EXPECT_TRUE(first->has_more());

  // The cursor is passed back just as the service gave it, which is how a caller is meant to page.
  auto second = run(
      fetch_my_tickets(TicketListCursor{first->next_before_activity_ms(), first->next_before_ticket_id()}));
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->has_more());
  std::vector<std::int64_t> expected;
  // Descending ids also cover the tie: ticket 8 must come before ticket 7 although their activity
  // times are equal.
  for (int i = 30; i >= 1; --i) expected.push_back(i);
  EXPECT_EQ(ids_of(*second), expected);

  const json recorded = stand_in().requests("accounts", std::string(kTicketsPath) + "/mine");
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].at("query"), "app=chat&limit=100");
  // The cursor names the last ticket of the first page, number 31, last active at 31 * 1000.
  EXPECT_EQ(recorded[1].at("query"), "app=chat&limit=100&before_activity_ms=31000&before_ticket_id=31");
  EXPECT_EQ(StandIn::header(recorded[1], "authorization"), std::string("Bearer ") + kToken);
}

TEST_F(Tickets, ACursorWithAZeroAsksForTheNewestPage) {
  seed_tickets(stand_in(), kToken, 3);
  // One case for each number that is 0 while the other is usable, and one with both negative. Each
  // must return the whole list, newest first.
  for (const TicketListCursor cursor :
       {TicketListCursor{0, 9}, TicketListCursor{9000, 0}, TicketListCursor{-1, -1}}) {
    auto page = run(fetch_my_tickets(cursor));
    ASSERT_TRUE(page);
    EXPECT_EQ(ids_of(*page), (std::vector<std::int64_t>{3, 2, 1}));
  }
  // The page alone would not prove that the cursor was dropped, so the recorded queries are
  // checked for leftover parameters.
  for (const json& request : stand_in().requests("accounts", std::string(kTicketsPath) + "/mine")) {
    EXPECT_EQ(request.at("query"), "app=chat&limit=100");
  }
}

TEST_F(Tickets, AThreadPagesBackwardsByMessage) {
  seed_thread(stand_in(), kToken, 500, 150);
  // Within a page messages run oldest first: of 150, the newest page holds 51 to 150, so index 99
  // is message 150 and the next cursor is 51.
  auto newest = run(fetch_ticket_messages(500, 0));
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->ticket().id(), 500);
  ASSERT_EQ(newest->messages_size(), 100);
  EXPECT_EQ(newest->messages(99).id(), 150);
  EXPECT_TRUE(newest->has_more());
  EXPECT_EQ(newest->next_before_message_id(), 51);

  auto older = run(fetch_ticket_messages(500, newest->next_before_message_id()));
  ASSERT_TRUE(older);
  // Messages 1 to 50 remain. The cursor itself is excluded, so message 51 does not show up twice.
  ASSERT_EQ(older->messages_size(), 50);
  EXPECT_EQ(older->messages(0).body(), "m1");
  EXPECT_FALSE(older->has_more());

  const json recorded = stand_in().requests("accounts", std::string(kTicketsPath) + "/500");
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].at("query"), "limit=100") << "a cursor of 0 is the newest page";
  EXPECT_EQ(recorded[1].at("query"), "limit=100&before_message_id=51");
}

TEST_F(Tickets, RepliesJoinTheThread) {
  seed_thread(stand_in(), kToken, 600, 2);
  wire::TicketAttachment shot;
  shot.set_url("https://media.test/blob/abc");
  shot.set_kind("image");
  shot.set_name("shot.png");
  shot.set_size(1234);
  auto sent = run(reply_to_ticket(600, "It still fails.", {shot}));
  ASSERT_TRUE(sent) << sent.error();
  // The thread was seeded with messages 1 and 2, so the reply becomes number 3.
  EXPECT_EQ(*sent, 3u);

  const json recorded = stand_in().requests("accounts", std::string(kTicketsPath) + "/600/reply");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(StandIn::header(recorded[0], "content-type"), "application/x-protobuf");
  // Decodes what was really sent, to show that the text and the attachment both went into the
  // request.
  const auto body = recorded_body<wire::TicketReplyRequest>(recorded[0]);
  EXPECT_EQ(body.body(), "It still fails.");
  ASSERT_EQ(body.attachments_size(), 1);
  EXPECT_EQ(body.attachments(0).name(), "shot.png");

  // Reads the thread back through the API, so the reply is checked as stored and not only as sent.
  auto thread = run(fetch_ticket_messages(600, std::nullopt));
  ASSERT_TRUE(thread);
  ASSERT_EQ(thread->messages_size(), 3);
  EXPECT_EQ(thread->messages(2).body(), "It still fails.");
}

TEST_F(Tickets, FailuresGiveNoneOrTheReplyTexts) {
  constexpr const char* kRefused = "Couldn't send your reply. Please try again.";
  constexpr const char* kUnreachable = "Couldn't send your reply. Check your connection and try again.";
  // ok stays unset and so reads false. The id is there to show that an id alone does not make a
  // reply count as sent.
  wire::TicketReplyResponse not_ok;
  not_ok.set_message_id(9);
  struct Case {
    const char* what;
    json fault;
    const char* reply_text;
  } cases[] = {
      {"refused", {{"path", std::string(kTicketsPath) + "/*"}, {"status", 500}}, kRefused},
      {"ok false",
       {{"path", std::string(kTicketsPath) + "/*"}, {"body_base64", body_base64_of(not_ok)}},
       kRefused},
      {"connection lost", {{"path", std::string(kTicketsPath) + "/*"}, {"action", "close"}}, kUnreachable},
      {"no directory", {{"path", "/v1/services"}, {"status", 502}}, kUnreachable},
  };
  for (const Case& c : cases) {
    stand_in().reset();
    stand_in().add_fault(c.fault);
    auto reply = run(reply_to_ticket(600, "hello", {}));
    ASSERT_FALSE(reply) << c.what;
    EXPECT_EQ(reply.error(), c.reply_text) << c.what;
    if (std::string(c.what) == "ok false") continue;  // an answer that decodes as a list
    EXPECT_FALSE(run(fetch_my_tickets(std::nullopt))) << c.what;
    EXPECT_FALSE(run(fetch_ticket_messages(600, std::nullopt))) << c.what;
  }
  stand_in().reset();
  EXPECT_FALSE(run(fetch_ticket_messages(404404, std::nullopt))) << "another account's or no ticket";

  // The same undecodable body is read in two ways: the reply succeeds with id 0, the thread fetch
  // fails.
  stand_in().add_fault({{"path", std::string(kTicketsPath) + "/*"}, {"body_base64", "/////w=="}});
  auto taken = run(reply_to_ticket(600, "hello", {}));
  ASSERT_TRUE(taken) << "a 2xx answer that does not decode was still delivered";
  EXPECT_EQ(*taken, 0u);
  EXPECT_FALSE(run(fetch_ticket_messages(600, std::nullopt))) << "a list or thread must decode";
}

TEST_F(Tickets, StatusChangesTellEachFailure) {
  // Decodes without trouble but carries no ticket, which must give the same text as an answer that
  // cannot be decoded.
  wire::TicketStatusResponse empty;
  const struct {
    const char* what;
    json fault;
    const char* text;
  } cases[] = {
      {"refused", {{"status", 500}}, "Couldn't change this case. Please try again."},
      {"connection lost",
       {{"action", "close"}},
       "Couldn't change this case. Check your connection and try again."},
      {"undecodable", {{"body_base64", "/////w=="}}, "Couldn't read the updated case. Please try again."},
      {"no ticket",
       {{"body_base64", body_base64_of(empty)}},
       "Couldn't read the updated case. Please try again."},
  };
  for (const auto& c : cases) {
    stand_in().reset();
    json fault = c.fault;
    // The cases leave out the path, which is the same for all of them and is filled in here.
    fault["path"] = std::string(kTicketsPath) + "/*";
    stand_in().add_fault(fault);
    auto changed = run(send_ticket_status(600, "closed"));
    ASSERT_FALSE(changed) << c.what;
    EXPECT_EQ(changed.error(), c.text) << c.what;
  }
  // Kept out of the table because the loop would overwrite this fault's path.
  stand_in().reset();
  stand_in().add_fault({{"path", "/v1/services"}, {"status", 502}});
  auto changed = run(send_ticket_status(600, "open"));
  ASSERT_FALSE(changed);
  EXPECT_EQ(changed.error(), "Couldn't change this case. Check your connection and try again.");
}

TEST_F(Tickets, SignedOutSendsNothing) {
  EXPECT_EQ(my_tickets_cache_key(), "app.chat.my_tickets.tavikaccountid7");
  // Only the session goes; the account record stored by SetUp stays. The key must turn to none all
  // the same.
  app_client_store::remove_value(local_store::kAccountSessionKey);
  EXPECT_EQ(my_tickets_cache_key(), std::nullopt);
  EXPECT_FALSE(run(fetch_my_tickets(std::nullopt)));
  EXPECT_FALSE(run(fetch_ticket_messages(1, std::nullopt)));
  auto reply = run(reply_to_ticket(1, "hello", {}));
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "You need to be signed in to reply.");
  wire::TicketSubmitRequest ticket;
  ticket.set_body("hello");
  auto opened = run(send_new_ticket(ticket));
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "You need to be signed in to open a ticket.");
  auto changed = run(send_ticket_status(1, "closed"));
  ASSERT_FALSE(changed);
  EXPECT_EQ(changed.error(), "You need to be signed in to change this case.");
  // Asked without a host or path, so it covers the directory lookup too: each call has to give up
  // before it looks for the ticket base.
  EXPECT_TRUE(stand_in().requests().empty());
}

}  // namespace
}  // namespace tavik::api
