#pragma once
// Each group's channel names as this device changed them: local renames of
// channels and categories, archived channel names per group, channels added
// per group (under added_channels_key), and the channel keys created or added
// during this run. Main thread only.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/process_signal.h"

namespace tavik::chat_list {

inline constexpr std::string_view kChannelRenamesKey = "app.chat.channel_renames";
inline constexpr std::string_view kCategoryRenamesKey = "app.chat.category_renames";
inline constexpr std::string_view kArchivedChannelsKey = "app.chat.archived_channels";

using TextMap = std::map<std::string, std::string, std::less<>>;
using TextListMap = std::map<std::string, std::vector<std::string>, std::less<>>;

// Absent or undecodable keys read as empty.
TextMap load_channel_renames();
void store_channel_renames(const TextMap& renames);
TextMap load_category_renames();
void store_category_renames(const TextMap& renames);
TextListMap load_archived_channels();
void store_archived_channels(const TextListMap& archived);

// Channel -> its local display name.
inline app_client_store::StoredSignal<TextMap> CHANNEL_RENAMES{load_channel_renames, store_channel_renames};
// Category -> its local display name.
inline app_client_store::StoredSignal<TextMap> CATEGORY_RENAMES{load_category_renames,
                                                                store_category_renames};
// Group id -> the names of its archived channels.
inline app_client_store::StoredSignal<TextListMap> ARCHIVED_CHANNELS{load_archived_channels,
                                                                     store_archived_channels};

// Write the present signal under its key.
void save_channel_renames();
void save_category_renames();
void save_archived_channels();

// The group's added channels; empty when absent or undecodable.
TextListMap load_added_channels(std::string_view group_id);
// Writes the map and counts the write in ADDED_CHANNELS_SAVES.
void save_added_channels(std::string_view group_id, const TextListMap& added);

// How many times save_added_channels wrote, any group: a screen that holds a
// group's added channels reads it to learn of a write made behind its back
// (a create the service never saved takes its channel back).
inline veltra::GlobalSignal<std::uint64_t> ADDED_CHANNELS_SAVES{[]() -> std::uint64_t { return 0; }};

using ChannelKeys = std::set<std::string, std::less<>>;

// Group id + "::" + channel name of every channel created or added on this
// device since the program started, while its create on the service has not
// ended. Process-wide: it outlives sign-out. A signal, so a channel list
// drops a channel the moment its mark goes.
inline veltra::ProcessSignal<ChannelKeys> LOCAL_CHANNEL_KEYS{[] { return ChannelKeys(); }};
void add_local_channel_key(const std::string& key);
void remove_local_channel_key(const std::string& key);

}  // namespace tavik::chat_list
