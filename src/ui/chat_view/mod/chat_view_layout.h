#pragma once
// The element tree of an open chat: one full-height column (the header, the
// sheets and dialogs, the message scroll area, the popups and pickers of the
// bottom, the composer slot), then the group info panel and the member role
// picker beside it. Every slot keeps its place: a closed one holds an empty
// placeholder, so opening an overlay never moves the scroll area or the
// composer.

#include <cstdint>
#include <string>

#include "src/ui/chat_view/brainrot_cards_popup/brainrot_cards_popup.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

// The number of slots between the header and the scroll area.
inline constexpr int kOverlaySlots = 16;

veltra::Element chat_view_layout(const ChatViewProps& props, const ChatViewState& state,
                                 const PostingGate& gate);

// Which pickers at the bottom of the screen are mounted: each only while its
// flag is set and the user may post (post kind 0).
struct MountedPickers {
  bool attach_menu = false;
  bool contact_picker = false;
  bool gif_picker = false;
  bool brainrot_popup = false;
  bool operator==(const MountedPickers&) const = default;
};
MountedPickers mounted_pickers(std::uint8_t post_kind, MountedPickers flags);

// The cards sheet's pick as a gift in the chat `chat_key`: shown as "@" + the
// handle (the label without one), numbered by its gold per hour.
conversation::GiftSelection gift_selection_of(std::string chat_key,
                                              const brainrot_cards_popup::GiftRequest& request);

}  // namespace tavik::chat_view
