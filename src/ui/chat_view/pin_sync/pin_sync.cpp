/*
 * Sends a pin or unpin and, when that fails, repairs the local pinned set before telling the user
 * why.
 */
#include "src/ui/chat_view/pin_sync/pin_sync.h"

#include <utility>

#include "src/ui/chat_history_api/message_pins.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/user_content/pinned_by_channel.h"

namespace tavik::pin_sync {

// The chat id is taken by value so that the coroutine owns it across its suspensions.
veltra::Task<void> run_pin_task(std::string chat_id, std::int64_t message_id, bool pin) {
  auto sent =
      pin ? co_await api::pin_message(chat_id, message_id) : co_await api::unpin_message(chat_id, message_id);
  // Success writes nothing locally, as the optimistic override already holds the new state.
  if (sent) co_return;

  if (auto server_pins = co_await api::list_pins(chat_id)) {
    user_content::set_pinned_for_channel(chat_id, std::move(*server_pins));
  } else {
    user_content::set_pin_override(chat_id, message_id, !pin);
  }
  // The reason comes from the pin request, not from the later list_pins call, whose own failure
  // only selects the revert.
  const bool forbidden = sent.error().kind == api::ApiError::Kind::Forbidden;
  if (pin) {
    toast::show_toast(forbidden ? "Couldn't pin — you don't have permission."
                                : "Couldn't pin — check your connection.");
  } else {
    toast::show_toast(forbidden ? "Couldn't unpin — you don't have permission."
                                : "Couldn't unpin — check your connection.");
  }
}

}  // namespace tavik::pin_sync
