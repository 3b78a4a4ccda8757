/*
 * Merges the service's pages into what is already on screen and formats ticket times. Both merges
 * collect the ids already present, append only unknown records and then sort, so overlapping pages
 * do no harm and the order pages arrive in does not matter. Tickets sort newest first and messages
 * oldest first, with the id settling equal times.
 */
#include "src/ui/settings/support_tickets/ticket_order.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <unordered_set>

#include "src/ui/state/device_time/device_time.h"

namespace tavik::support_tickets {

namespace {

// Works on vectors and protobuf repeated fields alike; the records only need an id().
template <typename Records>
std::unordered_set<std::int64_t> ids_of(const Records& records) {
  std::unordered_set<std::int64_t> ids;
  for (const auto& record : records) ids.insert(record.id());
  return ids;
}

}  // namespace

// Keeps the page's message order as it is; sorting starts with the first merge.
TicketThread TicketThread::of(const wire::TicketThreadResponse& answer) {
  TicketThread thread;
  thread.messages.assign(answer.messages().begin(), answer.messages().end());
  if (answer.has_ticket()) thread.ticket = answer.ticket();
  thread.next_before_message_id = answer.next_before_message_id();
  thread.has_more = answer.has_more();
  return thread;
}

void sort_tickets(std::vector<wire::Ticket>& tickets) {
  std::stable_sort(tickets.begin(), tickets.end(), [](const wire::Ticket& a, const wire::Ticket& b) {
    if (a.last_activity_ms() != b.last_activity_ms()) return a.last_activity_ms() > b.last_activity_ms();
    return a.id() > b.id();
  });
}

void add_older_tickets(std::vector<wire::Ticket>& tickets, const wire::TicketListResponse& page) {
  std::unordered_set<std::int64_t> listed = ids_of(tickets);
  for (const wire::Ticket& ticket : page.tickets()) {
    // The listed record wins over one with the same id in the page, and inserting as it goes also
    // drops a ticket the page holds twice.
    if (listed.insert(ticket.id()).second) tickets.push_back(ticket);
  }
  sort_tickets(tickets);
}

void replace_ticket(std::vector<wire::Ticket>& tickets, const wire::Ticket& changed) {
  for (wire::Ticket& ticket : tickets) {
    // An id that is not in the list changes nothing; the ticket is not added.
    if (ticket.id() == changed.id()) ticket = changed;
  }
  sort_tickets(tickets);
}

void merge_ticket_thread(std::optional<TicketThread>& thread, const wire::TicketThreadResponse& page,
                         bool older) {
  if (!thread) {
    thread = TicketThread::of(page);
    return;
  }
  // Equal activity lets the page's ticket in, so a change that did not move the activity time
  // still shows.
  if (page.has_ticket() &&
      (!thread->ticket || page.ticket().last_activity_ms() >= thread->ticket->last_activity_ms())) {
    thread->ticket = page.ticket();
  }
  // A refresh brings the newest page, whose cursor would send "Load older messages" back over
  // pages already loaded.
  if (older) {
    thread->has_more = page.has_more();
    thread->next_before_message_id = page.next_before_message_id();
  }
  std::unordered_set<std::int64_t> present = ids_of(thread->messages);
  for (const wire::TicketMessage& message : page.messages()) {
    if (present.insert(message.id()).second) thread->messages.push_back(message);
  }
  std::stable_sort(thread->messages.begin(), thread->messages.end(),
                   [](const wire::TicketMessage& a, const wire::TicketMessage& b) {
                     if (a.created_at_ms() != b.created_at_ms()) return a.created_at_ms() < b.created_at_ms();
                     return a.id() < b.id();
                   });
}

std::string ticket_timestamp_text(std::int64_t ms, std::int32_t offset_minutes) {
  using namespace std::chrono;
  const std::int64_t offset_seconds = static_cast<std::int64_t>(offset_minutes) * 60;
  // Years the calendar arithmetic and "%Y" hold: 0001 to 9999.
  constexpr std::int64_t kFirst = -62135596800;  // 0001-01-01T00:00:00
  constexpr std::int64_t kLast = 253402300799;   // 9999-12-31T23:59:59
  const std::int64_t seconds = ms / 1000;
  // The offset is moved to the limits' side, so extreme inputs are rejected before anything is
  // added to them. With 480 minutes (28800 s) the last accepted second is 253402271999.
  if (seconds < kFirst - offset_seconds || seconds > kLast - offset_seconds) return "";
  const sys_seconds at{std::chrono::seconds(seconds + offset_seconds)};
  // floor, not truncation, keeps the clock part positive before 1970: -3600 s falls on the day
  // before the epoch, at 23:00.
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss clock{at - day};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02} {}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     clock.hours().count(), clock.minutes().count(),
                     device_time::gmt_offset_label(offset_minutes));
}

}  // namespace tavik::support_tickets
