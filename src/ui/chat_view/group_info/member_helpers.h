#pragma once
// The group helpers behind member adds and the composer's suggestions:
// typed member keys as account ids, the open group's members as mention
// entries, and the group's channels as "#" suggestions. Each reads only
// what it is given, the profile cache and the member names. Main thread
// only.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>
#include "src/ui/app/group_members/group_members.h"
#include "src/ui/friends_api/friend_graph.h"

#include "wire/proto/channel_record.pb.h"

namespace tavik::chat_view::group_info {

// The account ids the keys name, in key order, at most one per key: an
// account key as it is; else the first friend whose user name (or cached
// profile's user name) equals the key ignoring case and whose trimmed id is
// not empty. A key naming no friend gives nothing; a friend named twice
// comes twice.
std::vector<std::string> resolve_member_keys(const std::vector<std::string>& keys,
                                             const std::vector<friends_api::FriendEntry>& friends);

// One member offered for a mention: the name shown and the handle inserted.
struct MentionMember {
  std::string label{};
  std::string handle{};  // may be empty
  bool operator==(const MentionMember&) const = default;
};

// The group's members in list order, without the signed-in account: the
// handle is the user name, else the cached profile's; the label the name in
// the group, else the handle. A member without a label is left out, and so
// is one whose lower-cased handle (or label, without a handle) is already in
// `used` (the caller's, empty at the start; taken keys are added).
std::vector<MentionMember> group_member_entries(const std::vector<group_members::GroupMember>& members,
                                                std::string_view group_id,
                                                const std::optional<std::string>& own_account_id,
                                                std::set<std::string, std::less<>>& used);

// Up to `max` display names of the channels in list order ("Welcome Lobby"
// for "welcome-lobby"): blank names are skipped, a non-empty query must be
// contained in the ASCII-lower-cased name, and a name already in `produced`
// (the caller's; names given are added) is skipped.
std::vector<std::string> channel_suggestions(
    const google::protobuf::RepeatedPtrField<wire::ChannelRecord>& channels, std::string_view query,
    std::set<std::string, std::less<>>& produced, std::size_t max);

}  // namespace tavik::chat_view::group_info
