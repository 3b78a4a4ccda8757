#pragma once
// ServerCard: one group at a glance in a bottom sheet above a transparent
// backdrop. A click on the backdrop calls on_close; a click inside the sheet
// never reaches it. The name and description can be edited in place. A name
// commit (Enter or blur) renames the group through save_group_profile,
// shows the stored name again and switches edit mode off; a description
// commit (blur) hands the text to update_channel_profile. Nothing waits; a
// commit that was not applied (the user lacks "Manage channels") leaves the
// stored text showing, so an unsaved edit never looks saved.
//
// The edited texts are local to the mounted card: mount one card per group
// (ServerCardOverlay keys it by group id), so another group's card never
// starts from this one's edits. Main thread only.
//
// ServerCardOverlay: the overlay layer's entry, without props. Renders
// nothing while SERVER_CARD is empty; otherwise the card of the group it
// names, with bottom_offset 0 and an on_close that empties SERVER_CARD.

#include <cstdint>
#include <string>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::components {

struct ServerCardProps {
  std::string group_id;
  std::string name;
  std::string photo_url;
  veltra::Callback<> on_close;
  std::uint32_t bottom_offset = 0;  // pixels above the window's bottom edge
  bool operator==(const ServerCardProps&) const = default;
};

veltra::Element ServerCard(const ServerCardProps& props);

veltra::Element ServerCardOverlay();

// Opens the card of a group (a tap on its avatar or its header): its id, its
// name and its stored picture, when GROUP_PHOTOS has one.
void open_server_card(std::string group_id, std::string name);

}  // namespace tavik::components
