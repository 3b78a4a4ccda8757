#pragma once
// How ticket lists and threads fold in the service's pages, and how ticket
// times read. Pure.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/settings/support_tickets/tickets_state.h"

namespace tavik::support_tickets {

// Latest activity first, ties by the larger id; stable.
void sort_tickets(std::vector<wire::Ticket>& tickets);

// An older page: each ticket not yet listed joins, then the list is sorted.
void add_older_tickets(std::vector<wire::Ticket>& tickets, const wire::TicketListResponse& page);

// A ticket the service changed takes the place of the listed one with its id;
// the list is sorted again.
void replace_ticket(std::vector<wire::Ticket>& tickets, const wire::Ticket& changed);

// Folds a thread page into the open thread. An empty thread takes the page as
// it is. The answered ticket replaces the shown one unless it is older (by
// last activity); `older` pages alone move has_more and the cursor; each
// message id once, oldest first, ties by the smaller id.
void merge_ticket_thread(std::optional<TicketThread>& thread, const wire::TicketThreadResponse& page,
                         bool older);

// A ticket time as a clock `offset_minutes` east of UTC reads it (the
// device's offset, device_time::DEVICE_TZ_OFFSET_MINUTES, where the screens
// show it), followed by that offset's label: "%Y-%m-%d %H:%M GMT+5:30"; ""
// when it cannot be represented. Seconds truncate toward zero.
std::string ticket_timestamp_text(std::int64_t ms, std::int32_t offset_minutes);

}  // namespace tavik::support_tickets
