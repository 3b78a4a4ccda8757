#pragma once
// A group's channel changes sent to the service after the view changed them
// locally, and what each answer does to the chat list's channel stores.
// Tasks are detached: they outlive the view. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "veltra/task.h"

namespace tavik::channel_service {

struct DeleteRequest {
  std::string group_id;
  std::string channel_id;  // the server id; may be empty when the cache has none
  std::string channel_uuid;
  std::string name;
  std::string category;
};

inline constexpr const char* kArchiveOnlyToast =
    "This family channel is older than 24 hours, so it can only be archived, not deleted. It has been moved "
    "to Archived — members can still read it, and you can Unarchive it anytime.";
inline constexpr const char* kDeleteFailedToast =
    "Couldn't delete channel — it has been restored. Try again.";

// What a delete needs from the group services above: the configuration push.
// Empty: nothing is pushed.
struct ChannelServiceHooks {
  std::function<void(const std::string& group_id)> push_group_config;
};
void install_channel_service_hooks(ChannelServiceHooks hooks);

// Deleted: the group's cached records of the channel go. Archive-only: the
// name joins the group's archived channels, the archive request runs, then
// the configuration push, then the toast. Failed: the name returns to its
// category in the stored layout (once) and a toast says so.
veltra::Task<void> delete_channel_task(DeleteRequest request);

enum class RenameOutcome : std::uint8_t { NotFound = 0, Renamed = 1, Failed = 2 };

// Finds the channel by name (trimmed, ASCII case ignored) in the cache and in
// a fresh list (which replaces the cache when it arrives), then renames it.
veltra::Task<RenameOutcome> rename_channel(std::string group_id, std::string old_name, std::string new_name);

// Sends the channel's new position; the answer is not used.
veltra::Task<void> move_channel_task(std::string channel_id, std::int32_t display_order);

}  // namespace tavik::channel_service
