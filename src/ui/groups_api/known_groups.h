#pragma once
// Groups the user has come across (search hits among them), newest last, so
// group links and names can be shown without another lookup. In memory only.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::groups_api {

inline constexpr std::size_t kMaxKnownGroups = 128;

struct KnownGroup {
  std::string group_id;
  std::string name;
  std::int64_t searchability_revision = 0;
  bool operator==(const KnownGroup&) const = default;
};

namespace detail {
inline std::vector<KnownGroup> no_known_groups() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<std::vector<KnownGroup>> KNOWN_GROUPS{detail::no_known_groups};

// True when the text, trimmed, is 1 to 200 bytes of UTF-8 and holds no
// character 0-31 or 127-159, no "/" and no "\".
bool is_valid_name_text(std::string_view text);

// Records the group as the newest entry. A stored entry with a higher
// revision moves to the newest place unchanged; an empty name keeps the
// stored one. Revisions below 1 and invalid ids are ignored.
void remember_searchable_group(std::string_view group_id, std::string_view name, std::int64_t revision);

}  // namespace tavik::groups_api
