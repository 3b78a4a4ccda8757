#include "src/ui/components/avatar/avatar_profile_refresh.h"

#include <map>

#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::components {

namespace {

// Table key -> monotonic ms of its last request.
veltra::GlobalState<std::map<std::string, std::int64_t>> AVATAR_PROFILE_REQUESTS;

}  // namespace

bool note_avatar_profile_request(const std::string& table_key) {
  auto& table = *AVATAR_PROFILE_REQUESTS;
  const std::int64_t now = veltra::monotonic_ms();
  if (auto last = table.find(table_key); last != table.end() && now - last->second < kAvatarProfileRefreshMs)
    return false;
  if (table.size() >= kAvatarRefreshTableLimit) table.clear();
  table[table_key] = now;
  return true;
}

void refresh_avatar_profile(std::string_view account_key, std::string_view name) {
  if (!account_key.empty()) {
    std::string key(account_key);
    if (!note_avatar_profile_request(key)) return;
    // Every avatar of one render joins one lookup: a list of members costs a
    // request, not one per row.
    api::queue_profile_lookup(key);
    return;
  }
  std::string slug(name);
  if (!note_avatar_profile_request("slug:" + slug)) return;
  identity::spawn_for_session([slug]() -> veltra::Task<void> { co_await api::fetch_account_by_slug(slug); });
}

namespace testing {
std::size_t avatar_refresh_table_size() { return AVATAR_PROFILE_REQUESTS->size(); }
}  // namespace testing

}  // namespace tavik::components
