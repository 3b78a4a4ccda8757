/*
 * Moves channel renames, archived names and added channels between the client store and the
 * signals. The load and store pairs are the callbacks the stored signals are built with, and the
 * save functions set a signal to its own value to have it written again. Added channels have no
 * signal of their own, so each write raises a counter that screens can watch.
 */
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"

#include "src/ui/chat_local/added_channels_key.h"
#include "src/ui/local_store/text_maps.h"

namespace tavik::chat_list {

using local_store::load_text_list_map;
using local_store::load_text_map;
using local_store::store_text_list_map;
using local_store::store_text_map;

TextMap load_channel_renames() { return load_text_map(kChannelRenamesKey); }
void store_channel_renames(const TextMap& renames) { store_text_map(kChannelRenamesKey, renames); }
TextMap load_category_renames() { return load_text_map(kCategoryRenamesKey); }
void store_category_renames(const TextMap& renames) { store_text_map(kCategoryRenamesKey, renames); }
TextListMap load_archived_channels() { return load_text_list_map(kArchivedChannelsKey); }
void store_archived_channels(const TextListMap& archived) {
  store_text_list_map(kArchivedChannelsKey, archived);
}

void save_channel_renames() { CHANNEL_RENAMES.set(CHANNEL_RENAMES.peek()); }
void save_category_renames() { CATEGORY_RENAMES.set(CATEGORY_RENAMES.peek()); }
void save_archived_channels() { ARCHIVED_CHANNELS.set(ARCHIVED_CHANNELS.peek()); }

TextListMap load_added_channels(std::string_view group_id) {
  return load_text_list_map(chat_local::added_channels_key(group_id));
}

void save_added_channels(std::string_view group_id, const TextListMap& added) {
  store_text_list_map(chat_local::added_channels_key(group_id), added);
  // Counted after the write, so a screen that reloads when the count changes finds the new map.
  ADDED_CHANNELS_SAVES.change([](std::uint64_t& saves) {
    ++saves;
    return true;
  });
}

void add_local_channel_key(const std::string& key) {
  // The result of insert tells change whether the key was new, so a repeated add reports no
  // change.
  LOCAL_CHANNEL_KEYS.change([&](ChannelKeys& keys) { return keys.insert(key).second; });
}

void remove_local_channel_key(const std::string& key) {
  LOCAL_CHANNEL_KEYS.change([&](ChannelKeys& keys) { return keys.erase(key) > 0; });
}

}  // namespace tavik::chat_list
