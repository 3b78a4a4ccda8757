#pragma once
// How a ticket thread shows attachments: a delivered one inline (a picture,
// a video player, or a file chip that opens the file viewer), and a reply
// attachment not yet delivered, laid out as a message with its status line.
// Attachment addresses come from the ticket service and are not trusted: a
// picture or video plays only from the media blob address of its own
// content hash (or the local copy of it); anything else is a chip that opens
// nothing. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/settings/support_tickets/tickets_state.h"
#include "veltra/vdom/element.h"

namespace tavik::support_tickets {

// The meta line of a thread entry: who and when.
veltra::Element ticket_meta_line(std::string label, std::int64_t at_ms);

// The address an attachment may be shown and opened from: the canonical
// media blob address of its content hash, or none.
std::optional<std::string> ticket_attachment_address(const wire::TicketAttachment& attachment);

struct TicketAttachmentViewProps {
  wire::TicketAttachment attachment;
  bool operator==(const TicketAttachmentViewProps&) const = default;
};
veltra::Element TicketAttachmentView(const TicketAttachmentViewProps& props);

struct PendingTicketAttachmentViewProps {
  PendingTicketAttachment entry;
  std::string own_label;
  bool operator==(const PendingTicketAttachmentViewProps&) const = default;
};
veltra::Element PendingTicketAttachmentView(const PendingTicketAttachmentViewProps& props);

}  // namespace tavik::support_tickets
