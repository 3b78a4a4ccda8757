/*
 * Sets up the composer's signals for a view and ends the typing state when that view is dropped.
 */
#include "src/ui/chat_view/composer/composer_state.h"

#include <memory>

#include "src/ui/chat_view/composer/typing_control.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {

// Hooks are told apart by call order, so keep these calls unconditional and in the same sequence
// on every render.
ComposerState use_composer_state() {
  ComposerState s;
  s.composer_text = veltra::use_signal(std::string());
  s.composer_has_text = veltra::use_signal(false);
  s.pending_gif = veltra::use_signal(std::optional<GifSelection>());
  s.attach_menu_open = veltra::use_signal(false);
  s.contact_picker_open = veltra::use_signal(false);
  s.gif_picker_open = veltra::use_signal(false);
  s.brainrot_popup_open = veltra::use_signal(false);
  s.shown_brainrot_card = veltra::use_signal(std::optional<brainrot_catalog::BrainrotCatalogEntry>());
  s.reply_target = veltra::use_signal(std::optional<std::string>());
  s.reply_target_id = veltra::use_signal(std::optional<ReplyTargetId>());
  s.mention_blocked = veltra::use_signal(std::optional<std::string>());
  return s;
}

void use_composer_effects(const veltra::Signal<std::string>& chat_key) {
  // The key is kept aside: the view's own signals are gone when it drops.
  auto& last_key = veltra::use_hook([] { return std::make_shared<std::string>(); });
  // Both closures hold the same shared string. Reading chat_key inside the effect ties it to the
  // signal: after a change from chat A to chat B, the drop stops typing in B.
  veltra::use_effect([chat_key, last_key] { *last_key = chat_key.read(); });
  veltra::use_drop([last_key] { stop_typing(*last_key); });
}

}  // namespace tavik::chat_view
