#include "src/ui/chat_list/channel_service/channel_creation.h"

#include <algorithm>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/app/toast/toast.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/channel_writes.h"
#include "veltra/time.h"

namespace tavik::channel_service {

veltra::Task<void> create_group_channel(std::string group_id, std::string category, std::string name,
                                        std::string local_key, bool quiet) {
  group_id = std::string(models::trim_white_space(group_id));
  name = std::string(models::trim_white_space(name));
  category = std::string(models::trim_white_space(category));
  if (category.empty()) category = "Channels";
  if (group_id.empty() || name.empty() || chat_list::is_welcome_lobby_slug(name)) co_return;
  for (std::size_t attempt = 0;; ++attempt) {
    auto created = co_await groups_api::create_channel_request(group_id, category, name);
    if (created) {
      // The list shows it from the cache once the view's edit mode ends.
      chat_list::put_cached_channel(group_id, *created);
      co_return;
    }
    if (attempt == std::size(kCreateRetryDelaysMs)) break;
    co_await veltra::sleep(kCreateRetryDelaysMs[attempt]);
  }
  chat_list::local_channel_keys().erase(local_key);
  chat_list::TextListMap added = chat_list::load_added_channels(group_id);
  if (auto it = added.find(category); it != added.end()) {
    std::erase(it->second, name);
    chat_list::save_added_channels(group_id, added);
  }
  if (quiet) co_return;
  toast::show_toast(
      "Couldn’t create channel: “" + name +
      "” was not saved to the server, so it is not a real channel yet. Check your connection and add "
      "it again.");
}

}  // namespace tavik::channel_service
