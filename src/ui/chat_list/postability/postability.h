#pragma once
// Whether the signed-in member may see a group's channel, and the pieces the
// posting rule shares: resolving a channel key inside a group, its access
// entry and the member's effective roles. Pure reads of the signals they
// consult, so a render that asks follows them. Role ids compare with ASCII
// case folded and untrimmed ("member" is "Member"; "Member " is not). Main
// thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/groups_api/channel_access.h"
#include "wire/proto/channel_record.pb.h"

namespace tavik::postability {

// A channel key resolved inside a group.
struct ResolvedChannel {
  std::string channel_id;  // the cached record's, trimmed; else a UUID-shaped key; else empty
  std::string name;        // the cached record's, trimmed; else a key not UUID-shaped; else empty
  std::string category;    // the cached record's, trimmed
  bool found = false;      // a cached record was found
  bool archived = false;
  bool locked = false;
  bool operator==(const ResolvedChannel&) const = default;
};

// 36 bytes: hexadecimal digits of either case, "-" at 8, 13, 18 and 23.
bool is_uuid_form(std::string_view text);

// Among the records with a non-blank id whose trimmed name equals the
// trimmed text (ASCII case folded), the one with the smallest trimmed id;
// the earlier on equal ids.
const wire::ChannelRecord* find_channel_by_name(
    const google::protobuf::RepeatedPtrField<wire::ChannelRecord>& records, std::string_view text);

// The trimmed key matched against the group's cached channels: by id (then
// by that record's name, so two channels of one name resolve alike), else
// by name. Reads GROUP_CHANNELS_CACHE.
ResolvedChannel resolve_group_channel(std::string_view group_id, std::string_view key);

// The first cached group whose channel list holds the trimmed channel id;
// none for a blank id. Reads GROUP_CHANNELS_CACHE.
std::optional<std::string> group_of_channel(std::string_view channel_id);

// A copy of CHANNEL_ACCESS[channel id]; none for an empty group id (its
// length given), an empty channel id or no entry.
std::optional<groups_api::ChannelAccess> channel_access_for(std::size_t group_id_length,
                                                            const ResolvedChannel& channel);

struct AccessCheck {
  bool can_view = false;
  bool can_send = false;
  bool operator==(const AccessCheck&) const = default;
};
// No entry: both. Viewing: searchable, view_all or a viewing role held;
// posting: viewing and (send_all or a posting role held).
AccessCheck channel_access_check(bool searchable, const std::optional<groups_api::ChannelAccess>& access,
                                 const std::vector<std::string>& roles);

// The signed-in member's roles in the group, with "Member" added unless
// held in some case.
std::vector<std::string> member_effective_roles(std::string_view group_id);

// The entry's text before its first "::" is the group id and after its last
// "::" the key, both exactly.
bool channel_key_matches(std::string_view entry, std::string_view group_id, std::string_view key);

// True outside a group, for the Welcome Lobby and in a searchable
// community; else false until the member agreed to the group's rules; else
// the channel's access entry decides (none: visible).
bool can_view_channel(std::string_view group_id, std::string_view channel);

}  // namespace tavik::postability
