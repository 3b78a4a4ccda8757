#pragma once
// The composer's state: the text being written, what goes with it (a chosen
// GIF, the message a reply names), the popups of its round controls and the
// refusal of a mention, as one copyable bundle of signal handles. The chat
// view creates it once with its own state and passes it to the composer and
// to whatever else writes into the composer (a menu's Reply, a send that
// puts its text back). Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "src/ui/brainrot_catalog/catalog.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view {

// The message a reply names: its local id, or its server id.
using ReplyTargetId = std::variant<std::int32_t, std::uint64_t>;

struct ComposerState {
  veltra::Signal<std::string> composer_text;
  veltra::Signal<bool> composer_has_text;
  // A GIF chosen to go with the composer text as its caption.
  veltra::Signal<std::optional<GifSelection>> pending_gif;
  // The pickers and popups at the bottom of the screen.
  veltra::Signal<bool> attach_menu_open;
  veltra::Signal<bool> contact_picker_open;
  veltra::Signal<bool> gif_picker_open;
  veltra::Signal<bool> brainrot_popup_open;
  veltra::Signal<std::optional<brainrot_catalog::BrainrotCatalogEntry>> shown_brainrot_card;
  // The reply bar's quoted text, and the message it names.
  veltra::Signal<std::optional<std::string>> reply_target;
  veltra::Signal<std::optional<ReplyTargetId>> reply_target_id;
  // The refusal's text of a mention the peer does not accept.
  veltra::Signal<std::optional<std::string>> mention_blocked;

  bool operator==(const ComposerState&) const = default;
};

// Creates the state in its fixed order (call at the top of a body).
ComposerState use_composer_state();

// The composer's effects: when the view goes, the user no longer types in
// the chat `chat_key` last named.
void use_composer_effects(const veltra::Signal<std::string>& chat_key);

}  // namespace tavik::chat_view
