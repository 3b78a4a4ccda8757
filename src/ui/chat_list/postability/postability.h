#pragma once
// Whether the signed-in member may see a group's channel. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::postability {

// The role every member holds once they agreed to the group's rules.
inline constexpr std::string_view kAgreedRole = "Agreed";

// A group's open flag as one of its sources reported it.
struct OpenFlag {
  std::int64_t revision = 0;
  bool open = false;
  bool operator==(const OpenFlag&) const = default;
};

using OpenFlagSources = std::map<std::string, OpenFlag, std::less<>>;  // source -> its report

namespace detail {
inline std::map<std::string, OpenFlagSources, std::less<>> no_open_flags() { return {}; }
}  // namespace detail

// Group id -> what each of its sources (the group list, the stored group
// record, the group configuration) says of viewing its channels; in memory,
// filled by those sources.
inline veltra::GlobalSignal<std::map<std::string, OpenFlagSources, std::less<>>> GROUP_OPEN_FLAGS{
    detail::no_open_flags};

// Records one source's report of the group's open flag.
void note_group_open_flag(std::string_view group_id, std::string_view source, OpenFlag flag);

// The flag of the source with the newest revision, the group's stored
// record (searchable, searchability revision) among them and first on a tie;
// false when none reported.
bool group_open_flag(std::string_view group_id);

// True for an empty group id, a Welcome Lobby name and an open group; else
// false without the member's "Agreed" role in the group; else true when the
// channel has no access entry, its entry lets all view, or the member holds
// one of its viewing roles. `channel` is the channel's id or name.
bool can_view_channel(std::string_view group_id, std::string_view channel);

// 8-4-4-4-12 hexadecimal digits with hyphens.
bool is_uuid_form(std::string_view text);

// A channel of a group resolved from its name or id.
struct ChannelRef {
  std::string channel_id;  // lower-cased; empty when unknown
  std::string channel_name;
  std::string category;
  bool known = false;  // the group's cached records hold it
  bool locked = false;
  bool archived = false;
  bool operator==(const ChannelRef&) const = default;
};

// The cached record matched by id, else by name (trimmed, ASCII case
// ignored, with a non-blank id); otherwise a reference in UUID form as the
// id, or any other reference as the name. Empty for an empty reference.
ChannelRef channel_access_for(std::string_view group_id, std::string_view reference);

}  // namespace tavik::postability
