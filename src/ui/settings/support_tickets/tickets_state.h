#pragma once
// The support tickets state: the overlay holds one for as long as it is
// mounted (use_tickets_state in its render), and every flow reads and writes
// it there. The list, the open thread, the two composers, their busy flags
// and the three error slots. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltra/vdom/signal.h"
#include "wire/proto/ticket_records.pb.h"

namespace tavik::wire {
// Field by field, so a write of the same list or thread tells nobody.
bool operator==(const Ticket& a, const Ticket& b);
bool operator==(const TicketMessage& a, const TicketMessage& b);
bool operator==(const TicketAttachment& a, const TicketAttachment& b);
}  // namespace tavik::wire

namespace tavik::support_tickets {

// Which screen the overlay shows; `ticket_id` only on Thread.
struct TicketScreen {
  enum class Kind { List, NewTicket, Thread };
  Kind kind = Kind::List;
  std::int64_t ticket_id = 0;
  static TicketScreen thread(std::int64_t id) { return {Kind::Thread, id}; }
  bool shows_thread(std::int64_t id) const { return kind == Kind::Thread && ticket_id == id; }
  bool operator==(const TicketScreen&) const = default;
};

// Where the list's next (older) page starts. Valid only when both values are
// above 0.
struct TicketListCursor {
  bool valid = false;
  std::int64_t before_activity_ms = 0;
  std::int64_t before_ticket_id = 0;
  static TicketListCursor of(std::int64_t before_activity_ms, std::int64_t before_ticket_id) {
    return {before_activity_ms > 0 && before_ticket_id > 0, before_activity_ms, before_ticket_id};
  }
  bool operator==(const TicketListCursor&) const = default;
};

// The open ticket: messages oldest first, each id once.
struct TicketThread {
  std::vector<wire::TicketMessage> messages;
  std::optional<wire::Ticket> ticket;
  std::int64_t next_before_message_id = 0;
  bool has_more = false;
  static TicketThread of(const wire::TicketThreadResponse& answer);
  bool operator==(const TicketThread&) const = default;
};

// One attachment staged in a composer: picked, uploaded one after another
// (ticket_attachments.h), then sent with the composer's text.
struct PendingTicketAttachment {
  std::string id;  // the staged bytes' key
  std::string mime;
  std::string name;                        // the file's name, or "Photo", "Video" or "File"
  std::optional<std::string> preview_url;  // a "blob:" URL of the picked file
  std::optional<wire::TicketAttachment> uploaded;
  std::optional<std::string> status;  // shown in place of the size
  std::int64_t byte_size = 0;
  std::int64_t staged_at_ms = 0;
  bool compress = false;  // picked as a photo or video
  bool uploading = false;
  bool waiting = false;  // failed for want of connection; due for a retry
  // Uploaded, and nothing to tell the user about it.
  bool ready() const { return uploaded.has_value() && !status; }
  bool operator==(const PendingTicketAttachment&) const = default;
};

using Attachments = std::vector<PendingTicketAttachment>;
using ErrorText = std::optional<std::string>;

struct TicketsState {
  veltra::Signal<TicketScreen> screen;
  // The list.
  veltra::Signal<std::vector<wire::Ticket>> tickets;
  veltra::Signal<bool> loaded;  // a list is on screen
  veltra::Signal<bool> loading;
  veltra::Signal<ErrorText> list_error;
  veltra::Signal<bool> has_more;
  veltra::Signal<TicketListCursor> cursor;
  veltra::Signal<bool> loading_older;
  veltra::Signal<std::uint32_t> list_generation;  // each change loads the first page again
  // The open thread.
  veltra::Signal<std::optional<TicketThread>> thread;
  veltra::Signal<bool> thread_loading;
  veltra::Signal<ErrorText> thread_error;
  veltra::Signal<bool> loading_older_messages;
  veltra::Signal<bool> status_updating;
  // The new-ticket composer.
  veltra::Signal<std::string> new_text;
  veltra::Signal<Attachments> new_attachments;
  veltra::Signal<bool> new_menu_open;
  veltra::Signal<bool> submitting;
  veltra::Signal<ErrorText> submit_error;
  veltra::Signal<std::uint64_t> new_composer_generation;
  // The reply composer.
  veltra::Signal<std::string> reply_text;
  veltra::Signal<Attachments> reply_attachments;
  veltra::Signal<bool> reply_menu_open;
  veltra::Signal<bool> sending;
  veltra::Signal<std::uint64_t> reply_generation;
  bool operator==(const TicketsState&) const = default;
};

// A hook: the state, its list seeded from the cached first page when there is
// one (shown at once, not loading), else empty and loading.
TicketsState use_tickets_state();

}  // namespace tavik::support_tickets
