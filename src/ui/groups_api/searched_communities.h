#pragma once
// Searchable communities seen in global search, newest last, so their names
// and open flags are known without another lookup; and the readers that
// blend them with the user's group rows and the server's group records. In
// memory only. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::groups_api {

inline constexpr std::size_t kMaxSearchedCommunities = 128;
// A remembered name keeps at most this many characters.
inline constexpr std::size_t kMaxCommunityNameChars = 200;

struct SearchedCommunity {
  std::string group_id;
  std::string name;
  std::int64_t searchability_revision = 0;
  bool operator==(const SearchedCommunity&) const = default;
};

namespace detail {
inline std::vector<SearchedCommunity> no_searched_communities() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<std::vector<SearchedCommunity>> SEARCHED_COMMUNITIES{
    detail::no_searched_communities};

// True when the text, trimmed, is 1 to 200 bytes of UTF-8 and holds no
// character 0-31 or 127-159, no "/" and no "\".
bool is_valid_name_text(std::string_view text);

// Records the community as the newest entry. A stored entry with a higher
// revision moves to the newest place unchanged; the name is trimmed and cut
// to 200 characters, and an empty one keeps the stored name. Revisions below
// 1 and invalid ids are ignored.
void remember_searched_community(std::string_view group_id, std::string_view name, std::int64_t revision);

struct Searchability {
  bool searchable = false;
  std::int64_t revision = 0;
  bool operator==(const Searchability&) const = default;
};

// The group's searchability as the newest of three sources says: its user
// group row, its cached server record, its search entry (searchable, at the
// entry's revision); on equal revisions the earlier in that order. None
// without any. Reads the signals.
std::optional<Searchability> resolve_group_searchability(std::string_view group_id);
// The revision of that answer; 0 without one.
std::int64_t group_searchability_revision(std::string_view group_id);

// Whether the group is a searchable community: the resolved value, false
// without any.
bool group_open_flag(std::string_view group_id);

// Removes the group's search entries whose revision is not above `revision`.
void drop_searched_community(std::string_view group_id, std::int64_t revision);
// drop_searched_community, then the group's cached server record goes
// unless its revision is above `revision`.
void retire_cached_group_record(std::string_view group_id, std::int64_t revision);

// A community seen in search that is not one of the user's groups.
bool is_visited_community(std::string_view group_id);

}  // namespace tavik::groups_api
