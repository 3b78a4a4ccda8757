#include "src/ui/chat_view/pin_sync/pin_sync.h"

#include <set>
#include <utility>

#include "src/ui/app/pinned_messages/pinned_messages.h"
#include "src/ui/app/toast/toast.h"
#include "src/ui/chat_history_api/message_pins.h"

namespace tavik::pin_sync {

void set_pin_override(std::string_view chat_id, std::int64_t message_id, bool pin) {
  pinned_messages::set_message_pinned(chat_id, message_id, pin);
}

veltra::Task<void> run_pin_task(std::string chat_id, std::int64_t message_id, bool pin) {
  auto sent =
      pin ? co_await api::pin_message(chat_id, message_id) : co_await api::unpin_message(chat_id, message_id);
  if (sent) co_return;

  if (auto server_pins = co_await api::list_pins(chat_id)) {
    pinned_messages::set_pinned_for_channel(chat_id, std::move(*server_pins));
  } else {
    set_pin_override(chat_id, message_id, !pin);
  }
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
