/*
 * Creates the signals that the support tickets overlay runs on and gives the ticket protobuf
 * records equality by value. The cached first page is read once, and that single result decides
 * how the list signals start; the thread and both composers start empty whatever the cache holds.
 * The defaulted comparisons of TicketThread and PendingTicketAttachment rest on the operators
 * defined here.
 */
#include "src/ui/settings/support_tickets/tickets_state.h"

#include <google/protobuf/util/message_differencer.h>

#include "src/ui/settings/support_tickets/ticket_cache.h"
#include "veltra/vdom/hooks.h"

namespace tavik::wire {

using google::protobuf::util::MessageDifferencer;

// Equals also compares field presence: where a field tracks presence, one explicitly set to its
// default differs from one left unset.
bool operator==(const Ticket& a, const Ticket& b) { return MessageDifferencer::Equals(a, b); }
bool operator==(const TicketMessage& a, const TicketMessage& b) { return MessageDifferencer::Equals(a, b); }
bool operator==(const TicketAttachment& a, const TicketAttachment& b) {
  return MessageDifferencer::Equals(a, b);
}

}  // namespace tavik::wire

namespace tavik::support_tickets {

TicketsState use_tickets_state() {
  using veltra::use_signal;
  // Read once, as the overlay mounts.
  auto& seeded = veltra::use_hook([] { return read_cached_tickets(); });
  // Presence of a page counts, not its length: a cached page with no tickets still starts as
  // loaded and not loading.
  const bool cached = seeded.has_value();
  // The designated initialisers must keep the declaration order of TicketsState. Each use of
  // seeded is guarded by cached, as dereferencing an empty optional is undefined.
  return TicketsState{
      .screen = use_signal([] { return TicketScreen{}; }),
      .tickets = use_signal([&] { return cached ? seeded->tickets : std::vector<wire::Ticket>(); }),
      .loaded = use_signal(cached),
      .loading = use_signal(!cached),
      .list_error = use_signal([] { return ErrorText(); }),
      .has_more = use_signal(cached && seeded->has_more),
      .cursor = use_signal([&] { return cached ? seeded->cursor : TicketListCursor{}; }),
      .loading_older = use_signal(false),
      .list_generation = use_signal([] { return std::uint32_t{0}; }),
      .thread = use_signal([] { return std::optional<TicketThread>(); }),
      .thread_loading = use_signal(false),
      .thread_error = use_signal([] { return ErrorText(); }),
      .loading_older_messages = use_signal(false),
      .status_updating = use_signal(false),
      .new_text = use_signal([] { return std::string(); }),
      .new_attachments = use_signal([] { return Attachments(); }),
      .new_menu_open = use_signal(false),
      .submitting = use_signal(false),
      .submit_error = use_signal([] { return ErrorText(); }),
      .new_composer_generation = use_signal([] { return std::uint64_t{0}; }),
      .reply_text = use_signal([] { return std::string(); }),
      .reply_attachments = use_signal([] { return Attachments(); }),
      .reply_menu_open = use_signal(false),
      .sending = use_signal(false),
      .reply_generation = use_signal([] { return std::uint64_t{0}; }),
  };
}

}  // namespace tavik::support_tickets
