#pragma once
// The composer of the support ticket screens, once for a new ticket ("new")
// and once for replies ("reply"): the attachment menu ("Photo/Video" and
// "File") behind the "+" button, which refuses at 10 staged; the strip of
// staged attachments (new ticket only); a text field cut at 4096 characters;
// and a send button, allowed while nothing staged holds the send back and
// there is text or an uploaded attachment. The text and the staged list live
// in the tickets state, so they survive screen changes. Main thread only.

#include <cstdint>
#include <string>

#include "src/ui/settings/support_tickets/tickets_state.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::support_tickets {

inline constexpr std::size_t kTicketTextMaxChars = 4096;

struct TicketComposerProps {
  std::string composer_id;  // "new" or "reply"
  std::string placeholder;
  veltra::Signal<std::string> text;
  veltra::Signal<Attachments> staged;
  veltra::Signal<bool> menu_open;
  veltra::Callback<> on_send;
  std::uint64_t generation = 0;  // a new value renders the composer afresh
  bool disabled = false;
  bool show_strip = false;
  bool operator==(const TicketComposerProps&) const = default;
};

veltra::Element TicketComposer(const TicketComposerProps& props);

// Whether the composer's send goes: nothing uploading or with a status, not
// disabled, and trimmed text or an uploaded attachment.
bool ticket_send_allowed(std::string_view text, const Attachments& staged, bool disabled);

}  // namespace tavik::support_tickets
