#pragma once
// What the tickets overlay's controls, effects and loops do to its state and
// the ticket service. Each request runs as a task of the component that
// called the flow, so it ends with the overlay. An answer checks, as it
// lands, that its screen (a thread flow) or its list generation and cursor (a
// list flow) still hold; a late answer only clears its own busy flag. Every
// failure lands as one text in the error slot of its screen. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/settings/support_tickets/tickets_state.h"
#include "veltra/task.h"

namespace tavik::support_tickets {

// The first page of the list, for the generation it was started with.
void load_my_tickets(const TicketsState& s, std::uint32_t generation);
// "Load older tickets".
void load_older_tickets(const TicketsState& s);

// A list row: the reply composer starts empty and the thread loads.
void open_ticket_thread(const TicketsState& s, std::int64_t ticket_id);
// "Load older messages".
void load_older_messages(const TicketsState& s);
// The open thread's refresh, every 4 seconds for as long as the overlay
// lives; failures are ignored.
veltra::Task<void> load_ticket_thread(TicketsState s);

// "New ticket": an empty composer on the new-ticket screen.
void start_new_ticket(const TicketsState& s);
// The header's back action on the new-ticket and thread screens.
void back_to_list(const TicketsState& s);

// The composers' sends, and the effect that sends the reply composer's
// uploaded attachments as a reply of their own.
void submit_ticket(const TicketsState& s);
void post_ticket_reply(const TicketsState& s);
void send_ticket_reply(const TicketsState& s);

// The thread header's switch: "open" or "closed".
void change_ticket_status(const TicketsState& s, std::int64_t ticket_id, std::string status);

// Whether the thread's ticket is loaded and closed.
bool ticket_closed(const std::optional<TicketThread>& thread);

}  // namespace tavik::support_tickets
