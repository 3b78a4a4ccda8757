#pragma once
// Support tickets on the moderation service, under the ticket base of the
// services directory: the user's list and one thread, each paged backwards
// 100 at a time, and replies. Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "veltra/task.h"
#include "wire/proto/ticket_records.pb.h"

namespace tavik::api {

// The cursor of the list's next (older) page.
struct TicketListCursor {
  std::int64_t before_activity_ms = 0;
  std::int64_t before_ticket_id = 0;
};

// None when signed out, without a ticket base, in transport, on a status
// outside 200 to 299 or when the answer does not decode. A cursor whose
// numbers are not both above 0 asks for the newest page.
veltra::Task<std::optional<wire::TicketListResponse>> fetch_my_tickets(
    std::optional<TicketListCursor> cursor);

// The same for one thread; a cursor below 1 asks for the newest page.
veltra::Task<std::optional<wire::TicketThreadResponse>> fetch_ticket_messages(
    std::int64_t ticket_id, std::optional<std::int64_t> before_message_id);

// The new message's id, or the text to show.
veltra::Task<std::expected<std::uint64_t, std::string>> reply_to_ticket(
    std::int64_t ticket_id, std::string text, std::vector<wire::TicketAttachment> attachments);

// "app.chat.my_tickets." + the signed-in account id; none when signed out.
std::optional<std::string> my_tickets_cache_key();

}  // namespace tavik::api
