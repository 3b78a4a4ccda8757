/*
 * Checks the wait and ticket time texts at their limits, and the ordering and merge rules on small
 * lists with deliberate ties and duplicates. The helpers build records with just the fields the
 * rules look at, and ids() reduces a result to its order. The steps within each ordering test
 * build on one another, so moving one changes what the later ones expect.
 */
#include "src/ui/settings/support_tickets/ticket_order.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "src/ui/chat_messages_api/moderation/minutes_text.h"

namespace tavik::support_tickets {
namespace {

wire::Ticket ticket(std::int64_t id, std::int64_t activity, std::string status = "open") {
  wire::Ticket t;
  t.set_id(id);
  t.set_last_activity_ms(activity);
  t.set_status(std::move(status));
  return t;
}

wire::TicketMessage message(std::int64_t id, std::int64_t at) {
  wire::TicketMessage m;
  m.set_id(id);
  m.set_created_at_ms(at);
  m.set_body("m" + std::to_string(id));
  return m;
}

template <typename Records>
std::vector<std::int64_t> ids(const Records& records) {
  std::vector<std::int64_t> out;
  for (const auto& r : records) out.push_back(r.id());
  return out;
}

TEST(TicketTexts, CoolDownsAndDeskTimes) {
  // The values sit on both sides of each change of unit: 59'999 ms is still under a minute, 60'000
  // is the first full one, and 3'599'999 stays at 59 minutes.
  const struct {
    std::uint64_t ms;
    const char* text;
  } waits[] = {{59'999, "less than a minute"}, {60'000, "1m"}, {3'599'999, "59m"}, {3'600'000, "1h"},
               {5'400'000, "1h 30m"},          {300'000, "5m"}};
  for (const auto& w : waits) EXPECT_EQ(api::minutes_text(w.ms), w.text) << w.ms;

  // The device's own offset, labelled; the system's zone plays no part.
  const char* zone = std::getenv("TZ");
  // Copied at once, since the setenv below may invalidate the pointer getenv returned.
  const std::string kept = zone ? zone : "";
  setenv("TZ", "America/Los_Angeles", 1);
  // The limits apply to the shifted time: 253'402'271'999 s plus 480 minutes is exactly
  // 253'402'300'799, the last second of 9999, and one second more gives "". An hour west of UTC,
  // the first second of year 1 falls before the range. The int64 extremes must come back empty
  // without overflowing.
  const struct {
    std::int64_t ms;
    std::int32_t offset;
    const char* text;
  } times[] = {
      {0, 0, "1970-01-01 00:00 GMT+0"},
      {0, 480, "1970-01-01 08:00 GMT+8"},
      {-1, 0, "1970-01-01 00:00 GMT+0"},  // seconds truncate toward 0
      {1'767'225'600'000, 330, "2026-01-01 05:30 GMT+5:30"},
      {1'767'225'600'000, -480, "2025-12-31 16:00 GMT-8"},
      {253'402'300'799'000, 0, "9999-12-31 23:59 GMT+0"},
      {253'402'300'800'000, 0, ""},
      {253'402'271'999'000, 480, "9999-12-31 23:59 GMT+8"},
      {253'402'272'000'000, 480, ""},
      {-62'135'596'800'000, 0, "0001-01-01 00:00 GMT+0"},
      {-62'135'596'800'000, -60, ""},
      {std::numeric_limits<std::int64_t>::max(), 840, ""},
      {std::numeric_limits<std::int64_t>::min(), -720, ""},
  };
  for (const auto& t : times)
    EXPECT_EQ(ticket_timestamp_text(t.ms, t.offset), t.text) << t.ms << " " << t.offset;
  // The environment belongs to the whole test process, so later tests get the zone back, or its
  // absence.
  if (zone) {
    setenv("TZ", kept.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
}

TEST(TicketOrder, OlderPagesJoinOnceAndSortByActivityThenLargerId) {
  std::vector<wire::Ticket> list{ticket(9, 9000), ticket(8, 7000)};
  wire::TicketListResponse page;
  // Ticket 8 is already listed and comes with another activity, ticket 3 comes twice, and 10 ties
  // with 8 and 7 at 7000, so the larger id leads: 10, 8, 7.
  for (const auto& t : {ticket(8, 1), ticket(7, 7000), ticket(3, 3000), ticket(3, 3000), ticket(10, 7000)}) {
    *page.add_tickets() = t;
  }
  add_older_tickets(list, page);
  EXPECT_EQ(ids(list), (std::vector<std::int64_t>{9, 10, 8, 7, 3}));
  EXPECT_EQ(list[2].last_activity_ms(), 7000) << "the listed record stays";

  // At 9500 the changed ticket passes ticket 9 at 9000, so it moves from last place to first.
  replace_ticket(list, ticket(3, 9500, "closed"));
  EXPECT_EQ(ids(list), (std::vector<std::int64_t>{3, 9, 10, 8, 7}));
  EXPECT_EQ(list[0].status(), "closed");
}

TEST(TicketOrder, ThreadsMergeByTheirRules) {
  std::optional<TicketThread> thread;
  wire::TicketThreadResponse first;
  *first.mutable_ticket() = ticket(5, 2000);
  // Out of order on purpose, to show that the first page is taken without sorting.
  for (const auto& m : {message(12, 300), message(11, 300), message(10, 100)}) *first.add_messages() = m;
  first.set_has_more(true);
  first.set_next_before_message_id(10);
  merge_ticket_thread(thread, first, false);
  ASSERT_TRUE(thread);
  EXPECT_EQ(ids(thread->messages), (std::vector<std::int64_t>{12, 11, 10}))
      << "an empty thread takes the page as is";

  // The cases run in turn on the same thread, each starting from the result of the one before.
  // Messages 11 and 12 tie at 300 and 4 and 14 at 50, so the smaller id comes first. The pages
  // leave has_more and the cursor at false and 0: the three refreshes must keep true and 10, and
  // only the older page may bring the defaults in.
  const struct {
    const char* what;
    std::int64_t ticket_activity;  // 0: the page has no ticket
    std::vector<wire::TicketMessage> messages;
    bool older;
    std::int64_t kept_activity;
    std::vector<std::int64_t> order;
    bool has_more;
    std::int64_t cursor;
  } cases[] = {
      {"a refresh with an older ticket record",
       1000,
       {message(13, 400), message(11, 300)},
       false,
       2000,
       {10, 11, 12, 13},
       true,
       10},
      {"a refresh as recent as the shown ticket", 2000, {}, false, 2000, {10, 11, 12, 13}, true, 10},
      {"a refresh with a newer ticket", 2500, {message(14, 50)}, false, 2500, {14, 10, 11, 12, 13}, true, 10},
      {"an older page without a ticket",
       0,
       {message(4, 50), message(10, 100)},
       true,
       2500,
       {4, 14, 10, 11, 12, 13},
       false,
       0},
  };
  for (const auto& c : cases) {
    wire::TicketThreadResponse page;
    // Left unset for 0, so the merge sees a page without a ticket and keeps the shown one.
    if (c.ticket_activity) *page.mutable_ticket() = ticket(5, c.ticket_activity);
    for (const auto& m : c.messages) *page.add_messages() = m;
    merge_ticket_thread(thread, page, c.older);
    EXPECT_EQ(thread->ticket->last_activity_ms(), c.kept_activity) << c.what;
    EXPECT_EQ(ids(thread->messages), c.order) << c.what;
    EXPECT_EQ(thread->has_more, c.has_more) << c.what;
    EXPECT_EQ(thread->next_before_message_id, c.cursor) << c.what;
  }
}

}  // namespace
}  // namespace tavik::support_tickets
