/*
 * Each load awaits one request and replaces shared state only when it brought a result, so a
 * failure leaves what the views show as it was; only the loading flag of the friend events changes
 * either way. Arguments are taken by value because the coroutine keeps running after its caller
 * has moved on, and a reference could dangle across the await.
 */
#include "src/ui/chat_view/history_sync/chat_side_loads.h"

#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_history_api/message_pins.h"
#include "src/ui/chat_history_api/own_reactions_fetch.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/friends_api/friend_events.h"
#include "src/ui/groups_api/saved_messages.h"
#include "src/ui/read_state_api/read_state_report.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "src/ui/state/user_content/pinned_by_channel.h"
#include "src/ui/state/user_content/saved_messages.h"

namespace tavik::history_sync {

veltra::Task<void> load_pins(std::string chat) {
  auto pins = co_await api::list_pins(chat);
  if (!pins || pins->empty()) co_return;
  user_content::set_pinned_for_channel(chat, std::move(*pins));
}

veltra::Task<void> load_my_reactions(std::string chat) {
  auto reactions = co_await api::fetch_own_reactions(chat);
  if (reactions) user_content::store_my_reactions(chat, *reactions);
}

veltra::Task<void> load_saved_messages() {
  auto saved = co_await groups_api::fetch_saved_messages();
  if (saved) user_content::apply_saved_messages(std::move(*saved));
}

veltra::Task<void> load_friend_events() {
  // Lowered however the load ends, a cancelled one included.
  struct Lowered {
    ~Lowered() { ui_flags::FRIEND_EVENTS_LOADING.set(false); }
  };
  ui_flags::FRIEND_EVENTS_LOADING.set(true);
  Lowered lowered;
  auto events = co_await friends_api::fetch_friend_events(friends_api::kFriendEventsPage, std::nullopt);
  if (events) ui_flags::FRIEND_EVENTS.set(std::move(*events));
}

veltra::Task<void> report_chat_read(std::string chat, std::int64_t message_id) {
  // The outcome is dropped: a failed report is neither shown nor tried again here.
  co_await api::report_read_state("", std::move(chat), message_id);
}

veltra::Task<void> lookup_account_by_username(std::string username) {
  auto profile = co_await api::fetch_account_by_slug(std::move(username));
  // The profile itself is not used here: the fetch fills the cache, and the new version number
  // makes the views of cached profiles render again.
  if (profile) api::PROFILE_CACHE_VERSION.update([](std::uint64_t version) { return version + 1; });
}

veltra::Task<void> lookup_account_name_into(std::string username, veltra::Signal<std::string> target) {
  auto profile = co_await api::fetch_account_by_slug(std::move(username));
  if (!profile) co_return;
  // `name` is a view into `profile`, which outlives it, and is copied only when written to the
  // target. "  Nina Nine  " becomes "Nina Nine", and a display name of blanks alone falls through
  // to the user name.
  std::string_view name = models::trim_white_space(profile->display_name());
  if (name.empty()) name = models::trim_white_space(profile->username());
  if (name.empty()) co_return;
  target.set(std::string(name));  // a gone view ignores the write
}

}  // namespace tavik::history_sync
