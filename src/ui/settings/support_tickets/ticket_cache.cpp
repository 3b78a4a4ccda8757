/*
 * Keeps the first ticket page as serialized response bytes inside a small record with an expiry
 * time, and turns it back into tickets and a paging position.
 */
#include "src/ui/settings/support_tickets/ticket_cache.h"

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/moderation/ticket_requests.h"
#include "veltra/time.h"

namespace tavik::support_tickets {

std::optional<CachedTickets> read_cached_tickets() {
  const std::optional<std::string> key = api::my_tickets_cache_key();
  if (!key) return std::nullopt;
  const auto stored = app_client_store::get_value<wire::CachedTicketList>(*key);
  if (!stored) return std::nullopt;
  // An entry is stale from the very millisecond it expires, and this is settled before any work
  // goes into parsing the page.
  if (stored->expires_at_ms() <= veltra::wall_clock_unix_ms()) {
    app_client_store::remove_value(*key);
    return std::nullopt;
  }
  wire::TicketListResponse page;
  // The page is nested as bytes, so the outer record can decode while the page inside does not;
  // removal spares the next read the same failure.
  if (!page.ParseFromString(stored->response())) {
    app_client_store::remove_value(*key);
    return std::nullopt;
  }
  CachedTickets cached;
  cached.tickets.assign(page.tickets().begin(), page.tickets().end());
  cached.has_more = page.has_more();
  cached.cursor = TicketListCursor::of(page.next_before_activity_ms(), page.next_before_ticket_id());
  return cached;
}

void store_first_page(const wire::TicketListResponse& page) {
  const std::optional<std::string> key = api::my_tickets_cache_key();
  if (!key) return;
  wire::CachedTicketList cached;
  cached.set_expires_at_ms(veltra::wall_clock_unix_ms() + kTicketCacheLifetimeMs);
  cached.set_response(page.SerializeAsString());
  app_client_store::set_value(*key, cached);
}

}  // namespace tavik::support_tickets
