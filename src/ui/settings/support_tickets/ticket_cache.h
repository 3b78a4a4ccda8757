#pragma once
// The user's first page of tickets in the client store, under
// my_tickets_cache_key, for 30 days. Nothing is read or written while signed
// out. Main thread only.

#include <optional>
#include <vector>

#include "src/ui/settings/support_tickets/tickets_state.h"

namespace tavik::support_tickets {

inline constexpr std::int64_t kTicketCacheLifetimeMs = 2'592'000'000;  // 30 days

struct CachedTickets {
  std::vector<wire::Ticket> tickets;  // in the stored order
  bool has_more = false;              // as stored, whatever the cursor
  TicketListCursor cursor;
};

// The stored page while it has not expired. An expired entry, or one whose
// page does not decode, is removed; one that does not decode at all is left
// as it is.
std::optional<CachedTickets> read_cached_tickets();

// Keeps a first page until now + 30 days.
void store_first_page(const wire::TicketListResponse& page);

}  // namespace tavik::support_tickets
