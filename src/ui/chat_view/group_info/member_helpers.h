#pragma once
// The group helpers behind member adds: typed member keys as account ids.
// Reads only what it is given and the profile cache. Main thread only.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/state/group_members/group_members.h"

#include "wire/proto/channel_record.pb.h"

namespace tavik::chat_view::group_info {

// The account ids the keys name, in key order, at most one per key: an
// account key as it is; else the first friend whose user name (or cached
// profile's user name) equals the key ignoring case and whose trimmed id is
// not empty. A key naming no friend gives nothing; a friend named twice
// comes twice.
std::vector<std::string> resolve_member_keys(const std::vector<std::string>& keys,
                                             const std::vector<friends_api::FriendEntry>& friends);

}  // namespace tavik::chat_view::group_info
