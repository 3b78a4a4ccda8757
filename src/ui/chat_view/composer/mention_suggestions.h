#pragma once
// The composer's completions for the word being typed at the end of the
// text: people and roles after "@", channels after "#". Pure functions over
// what the caller read; `mention_choices_for_chat` and
// `channel_choices_for_group` read the group state and are called inside the
// composer's memos. Main thread only.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>
#include "src/ui/state/group_members/group_members.h"
#include "wire/proto/channel_record.pb.h"

namespace tavik::chat_view {

inline constexpr std::size_t kMaxSuggestions = 6;
inline constexpr std::string_view kEveryoneInGroupLabel = "Everyone in this group";
inline constexpr std::string_view kEveryoneLabel = "Everyone";
inline constexpr std::string_view kEveryoneKey = "everyone";

// The token the text ends with: the text after the last `trigger` that has
// no white space after it, lower-cased. None when white space comes first,
// or the trigger neither starts the text nor follows white space.
std::optional<std::string> suggestion_query(std::string_view text, char trigger);

// Lower-cased; every character but an ASCII letter or digit becomes "_";
// "_" trimmed from both ends.
std::string mention_key(std::string_view name);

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

struct MentionChoice {
  std::string label;
  std::string key;  // inserted after "@"
  bool operator==(const MentionChoice&) const = default;
};

// What the "@" list draws from for one chat.
struct MentionSources {
  bool is_group = false;
  std::vector<std::string> role_labels{};  // the group's roles as shown
  std::vector<MentionMember> members{};
  std::string peer_name{};    // a direct message's other party
  std::string peer_handle{};  // their user name, when known
};

// The first six choices the query passes (all for an empty query; else the
// label, lower-cased, or the key contains it): in a group everyone, the
// roles and the members with a handle; in a direct message the peer (by
// their user name, a handle that exists; without one, by the mention key
// of their name) and everyone.
std::vector<MentionChoice> mention_choices(std::string_view query, const MentionSources& sources);

// The "@" list for the composer text: none in "home" and "self" or without a
// token; a group's roles and members as the group state holds them now; a
// direct message's peer by the user name of their cached profile.
std::vector<MentionChoice> mention_choices_for_chat(std::string_view text, std::string_view chat_id,
                                                    bool is_group, std::string_view group_id,
                                                    std::string_view peer_name);

// The "#" list for the composer text: only in a group, from its cached
// channels, at most six.
std::vector<std::string> channel_choices_for_group(std::string_view text, bool is_group,
                                                   std::string_view group_id);

}  // namespace tavik::chat_view
