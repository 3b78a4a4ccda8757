#pragma once
// The support tickets screen over the settings page: the user's ticket list,
// one ticket's thread with the reply composer, and the new-ticket composer.
// It owns the tickets state for as long as it is mounted and runs the first
// page load (again at each list generation), the thread refresh and the
// sending of uploaded reply attachments. The settings page mounts it while
// its flag is up; on_close lowers the flag. Main thread only.

#include "src/ui/settings/support_tickets/tickets_state.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::support_tickets {

struct TicketsOverlayProps {
  veltra::Callback<> on_close;
  bool operator==(const TicketsOverlayProps&) const = default;
};

veltra::Element TicketsOverlay(const TicketsOverlayProps& props);

// Its parts, for a host that keeps the state: the first page load (again at
// each list generation), the thread refresh loop and the sending of uploaded
// reply attachments, as hooks; and the screens.
void use_tickets_effects(const TicketsState& s);
veltra::Element tickets_overlay_view(const TicketsState& s, const TicketsOverlayProps& props);

}  // namespace tavik::support_tickets
