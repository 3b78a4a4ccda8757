#pragma once
// The composer's completions for the word being typed at the end of the
// text: people and roles after "@", channels after "#". Pure functions over
// what the caller read; `mention_choices_for_chat` and
// `channel_choices_for_group` read the group state and are called inside the
// composer's memos. Main thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/mod/member_helpers.h"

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
  std::string peer_name{};  // a direct message's other party
};

// The first six choices the query passes (all for an empty query; else the
// label, lower-cased, or the key contains it): in a group everyone, the
// roles and the members with a handle; in a direct message the peer and
// everyone.
std::vector<MentionChoice> mention_choices(std::string_view query, const MentionSources& sources);

// The "@" list for the composer text: none in "home" and "self" or without a
// token; a group's roles and members as the group state holds them now.
std::vector<MentionChoice> mention_choices_for_chat(std::string_view text, std::string_view chat_id,
                                                    bool is_group, std::string_view group_id,
                                                    std::string_view peer_name);

// The "#" list for the composer text: only in a group, from its cached
// channels, at most six.
std::vector<std::string> channel_choices_for_group(std::string_view text, bool is_group,
                                                   std::string_view group_id);

}  // namespace tavik::chat_view
