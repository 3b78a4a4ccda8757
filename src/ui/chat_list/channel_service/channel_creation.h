#pragma once
// A channel added on this device, created on the service in the background.
// The local entry (added-channels map and pending mark) is the caller's;
// this module turns it into the server's record or takes it back and tells
// the user. Main thread only, except the in-flight set, which is shared by
// the whole process behind its own lock.

#include <optional>
#include <string>
#include <string_view>

#include "veltra/task.h"

namespace tavik::channel_service {

struct ChannelCreate {
  std::string group_id;
  std::string category;  // blank: "Channels"
  std::string name;
  // The entry the add put into the pending marks (chat_list::LOCAL_CHANNEL_KEYS):
  // group id + "::" + name. None for a group's default channel.
  std::optional<std::string> pending_key;
  // No failure notice: the default channel, made behind the user's back.
  bool quiet = false;
};

// Trimmed group id, "::", the trimmed name lower-cased with full Unicode rules.
std::string channel_create_inflight_key(std::string_view group_id, std::string_view name);

// POST /v1/groups/{group}/channels with {1: name, 2: category}, tried at 0,
// 1, 3, 7 and 15 s; any failure (no session, network, non-2xx, a body that
// is no ChannelRecord) is retried. True once the server created it: its
// record replaces the cached one of the same channel_uuid or is appended,
// and the local entry and pending mark go. Nothing is sent for a blank group
// or name, a Welcome Lobby name, or a channel whose create is already
// running (same group, same name up to case); those clear only their own
// pending mark. After the last failure the local entry and the pending mark
// go and, unless quiet, CHANNEL_CREATION_NOTICE says the channel was not saved.
veltra::Task<bool> create_group_channel(ChannelCreate create);

// The detached create an add starts; nothing waits for it.
void create_channel_task(ChannelCreate create);

// Removes the pending mark, when there is one.
void clear_pending_channel_create(const std::optional<std::string>& pending_key);

// Removes `name` (trimmed, ASCII case ignored) from every category of the
// group's added channels; stores the map only when something went.
void forget_added_channel(std::string_view group_id, std::string_view name);

}  // namespace tavik::channel_service
