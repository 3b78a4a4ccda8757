/*
 * Carries out saving, unsaving and deleting of a message. A delete changes the list at once and
 * sends the request afterwards, so the untouched copy travels with the task in case it must be put
 * back. Save and unsave wait for the service and reload the saved list only after a success.
 */
#include "src/ui/chat_view/message_menu/menu_tasks.h"

#include <optional>
#include <utility>

#include "src/ui/chat_history_api/message_pins.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_view/history_sync/chat_side_loads.h"
#include "src/ui/groups_api/saved_messages.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

namespace {

bool home_or_self(std::string_view chat_id) { return chat_id == "home" || chat_id == "self"; }

// The arguments are taken by value because the coroutine keeps running after its caller has
// returned. Only a Forbidden answer restores the copy.
veltra::Task<void> delete_message_task(conversation::Conversation open, std::string chat_key,
                                       wire::ChatMessage copy) {
  auto answer = co_await api::delete_message(chat_key, copy.server_message_id());
  if (answer || answer.error().kind != api::ApiError::Kind::Forbidden) co_return;
  // The saved copy comes back in place of the deleted one, shown or stored.
  conversation::replace_message(open, chat_key, copy);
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
  // The menu closes even when the message is no longer in the list.
  menu.menu_target.set(-1);
  const std::optional<wire::ChatMessage> copy = conversation::open_message(open, local_key);
  if (!copy) return;
  // Only this second copy is turned into the deleted text; `copy` keeps the original for a
  // refusal.
  wire::ChatMessage deleted = *copy;
  history_sync::show_deleted(deleted);
  const std::string chat_key = open.chat_key.peek();
  conversation::replace_message(open, chat_key, deleted, !home_or_self(chat_id));
  if (copy->server_message_id() <= 0 || home_or_self(chat_id)) return;
  // This lambda is no coroutine itself: it passes its captures by value into the task, which
  // therefore does not depend on the lambda staying alive.
  identity::spawn_for_session([open, chat_key, copy = *copy]() -> veltra::Task<void> {
    return delete_message_task(open, chat_key, copy);
  });
}

}  // namespace tavik::chat_view
