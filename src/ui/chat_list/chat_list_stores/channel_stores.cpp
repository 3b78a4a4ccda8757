#include "src/ui/chat_list/chat_list_stores/channel_stores.h"

#include "client_store/typed_access.h"
#include "src/ui/chat_local/added_channels_key.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::chat_list {

namespace {

TextMap load_text_map(std::string_view key) {
  auto stored = app_client_store::get_value<store::StringMapValue>(key);
  if (!stored) return {};
  return {stored->entries().begin(), stored->entries().end()};
}

void store_text_map(std::string_view key, const TextMap& map) {
  store::StringMapValue value;
  for (const auto& [k, v] : map) (*value.mutable_entries())[k] = v;
  app_client_store::set_value(key, value);
}

TextListMap load_text_list_map(const std::string& key) {
  auto stored = app_client_store::get_value<store::StringListMapValue>(key);
  TextListMap out;
  if (!stored) return out;
  for (const auto& [k, list] : stored->entries()) out[k].assign(list.values().begin(), list.values().end());
  return out;
}

void store_text_list_map(const std::string& key, const TextListMap& map) {
  store::StringListMapValue value;
  for (const auto& [k, list] : map) {
    auto& entry = (*value.mutable_entries())[k];
    for (const std::string& v : list) entry.add_values(v);
  }
  app_client_store::set_value(key, value);
}

}  // namespace

TextMap load_channel_renames() { return load_text_map(kChannelRenamesKey); }
void store_channel_renames(const TextMap& renames) { store_text_map(kChannelRenamesKey, renames); }
TextMap load_category_renames() { return load_text_map(kCategoryRenamesKey); }
void store_category_renames(const TextMap& renames) { store_text_map(kCategoryRenamesKey, renames); }
TextListMap load_archived_channels() { return load_text_list_map(std::string(kArchivedChannelsKey)); }
void store_archived_channels(const TextListMap& archived) {
  store_text_list_map(std::string(kArchivedChannelsKey), archived);
}

void save_channel_renames() { CHANNEL_RENAMES.set(CHANNEL_RENAMES.peek()); }
void save_category_renames() { CATEGORY_RENAMES.set(CATEGORY_RENAMES.peek()); }
void save_archived_channels() { ARCHIVED_CHANNELS.set(ARCHIVED_CHANNELS.peek()); }

TextListMap load_added_channels(std::string_view group_id) {
  return load_text_list_map(chat_local::added_channels_key(group_id));
}

void save_added_channels(std::string_view group_id, const TextListMap& added) {
  store_text_list_map(chat_local::added_channels_key(group_id), added);
}

std::set<std::string, std::less<>>& local_channel_keys() {
  // Not per-account: channels made during this run stay known after sign-out.
  static std::set<std::string, std::less<>> keys;
  return keys;
}

}  // namespace tavik::chat_list
