#pragma once
// Support tickets on the moderation service, under the ticket base of the
// services directory: the user's list and one thread, each paged backwards
// 100 at a time, and replies. They return the service's records and write no
// state. Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"
#include "wire/proto/ticket_records.pb.h"

namespace tavik::api {

// The cursor of the list's next (older) page.
struct TicketListCursor {
  std::int64_t before_activity_ms = 0;
  std::int64_t before_ticket_id = 0;
};

// No response gate. Without a ticket base: Network. A cursor whose numbers
// are not both above 0 asks for the newest page.
veltra::Task<std::expected<wire::TicketListResponse, ApiError>> fetch_my_tickets(
    std::optional<TicketListCursor> cursor);

// The same for one thread; a cursor below 1 asks for the newest page.
veltra::Task<std::expected<wire::TicketThreadResponse, ApiError>> fetch_ticket_messages(
    std::int64_t ticket_id, std::optional<std::int64_t> before_message_id);

// The new message's id (0 for a 2xx answer that does not decode: the reply
// was taken), or the text to show.
veltra::Task<std::expected<std::uint64_t, std::string>> reply_to_ticket(
    std::int64_t ticket_id, std::string text, std::vector<wire::TicketAttachment> attachments);

// Opens a ticket with the request as given. A 2xx answer that does not
// decode counts as opened; the text to show otherwise. No response gate.
veltra::Task<std::expected<void, std::string>> send_new_ticket(wire::TicketSubmitRequest request);

// Sets a ticket "open" or "closed"; the service's updated ticket, or the
// text to show.
veltra::Task<std::expected<wire::Ticket, std::string>> send_ticket_status(std::int64_t ticket_id,
                                                                          std::string status);

// "app.chat.my_tickets." + the signed-in account id; none when signed out.
std::optional<std::string> my_tickets_cache_key();

}  // namespace tavik::api
