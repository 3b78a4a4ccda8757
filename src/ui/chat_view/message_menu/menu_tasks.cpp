#include "src/ui/chat_view/message_menu/menu_tasks.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "src/ui/chat_history_api/message_pins.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_view/chat_messages/message_order.h"
#include "src/ui/chat_view/history_sync/chat_side_loads.h"
#include "src/ui/groups_api/saved_messages.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

namespace {

bool home_or_self(std::string_view chat_id) { return chat_id == "home" || chat_id == "self"; }

// Puts the saved copy back in place of the entry with the same local key and
// server id; false (nothing changed) when no entry is both.
bool restore_copy(std::vector<wire::ChatMessage>& list, const wire::ChatMessage& copy) {
  auto found = std::ranges::find_if(list, [&](const wire::ChatMessage& m) {
    return m.id() == copy.id() && m.server_message_id() == copy.server_message_id();
  });
  if (found == list.end()) return false;
  *found = copy;
  sort_messages(list);
  return true;
}

veltra::Task<void> delete_message_task(conversation::Conversation open, std::string chat_key,
                                       wire::ChatMessage copy) {
  auto answer = co_await api::delete_message(chat_key, copy.server_message_id());
  if (answer || answer.error().kind != api::ApiError::Kind::Forbidden) co_return;
  if (conversation::shows_chat(open, chat_key)) {
    ChatMessageList shown = open.messages.peek();
    if (restore_copy(shown.items.mut(), copy)) {
      chat_local::save_chat_messages_local(chat_key, shown.items);
      open.messages.set(std::move(shown));
    }
  } else if (auto stored = chat_local::load_cached_chat_messages(chat_key)) {
    if (restore_copy(*stored, copy)) chat_local::save_chat_messages_local(chat_key, std::move(*stored));
  }
  toast::show_toast(kPermanentMessageText);
}

}  // namespace

veltra::Task<void> save_message_task(std::string channel_key, std::int64_t message_id) {
  if (!co_await groups_api::save_message(std::move(channel_key), message_id)) co_return;
  co_await history_sync::load_saved_messages();
}

veltra::Task<void> unsave_message_task(std::int64_t message_id) {
  if (!co_await groups_api::unsave_message(message_id)) co_return;
  co_await history_sync::load_saved_messages();
}

void delete_message_locally(const MessageMenuState& menu, const conversation::Conversation& open,
                            std::string chat_id, std::uint32_t local_key) {
  menu.menu_target.set(-1);
  ChatMessageList list = open.messages.peek();
  const auto& items = list.items.list();
  auto found = std::ranges::find_if(items, [&](const wire::ChatMessage& m) { return m.id() == local_key; });
  if (found == items.end()) return;
  const wire::ChatMessage copy = *found;
  const auto index = static_cast<std::size_t>(found - items.begin());
  auto& edited = list.items.mut();
  wire::ChatMessage& m = edited[index];
  history_sync::show_deleted(m);
  sort_messages(edited);
  const std::string chat_key = open.chat_key.peek();
  if (!home_or_self(chat_id)) chat_local::save_chat_messages_local(chat_key, list.items);
  open.messages.set(std::move(list));
  if (copy.server_message_id() <= 0 || home_or_self(chat_id)) return;
  veltra::spawn_detached(
      [open, chat_key, copy]() -> veltra::Task<void> { return delete_message_task(open, chat_key, copy); });
}

}  // namespace tavik::chat_view
