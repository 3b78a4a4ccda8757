#pragma once
// The chat header: the back button, the chat's picture, the title block
// (title and secondary text, a group channel's line, or the Home and notes
// switches) and the icon cluster with the gear's "Chat options" menu or, in
// the Home chat, the search icon, the settings gear and the "+" menu. Also
// the privacy sheet that the Home chat's house opens. Render parts only:
// their clicks go to header_handlers.h.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "src/ui/components/icons.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

veltra::Element chat_header_row(const ChatViewProps& p, const ChatViewState& s, const PostingGate& gate);

// The privacy sheet while it is open: the Home chat's variant (green, with
// the device's push switch) or every other chat's (orange).
veltra::Element privacy_sheet(const ChatViewProps& p, const ChatViewState& s);

// One row of a header menu.
struct HeaderMenuEntry {
  std::string id;
  std::string label;
  components::Icon icon = components::Icon::Circle;  // drawn 20 px
  std::string icon_color = "var(--tc-text-primary)";
  bool enabled = true;
  std::function<void()> act;
};

// A header menu while open: the click-catcher (style `catcher`) that closes
// it, then the panel of rows; the last row has no bottom border.
veltra::Element header_menu(std::string_view catcher, const veltra::Signal<bool>& open,
                            std::vector<HeaderMenuEntry> entries);

}  // namespace tavik::chat_view
