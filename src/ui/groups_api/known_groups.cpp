/*
 * Checks text for use as a name or id, and keeps KNOWN_GROUPS ordered from oldest to newest with
 * one entry per id. An update takes the old entry out and appends the merged one, so the front is
 * what goes when the list is full.
 */
#include "src/ui/groups_api/known_groups.h"

#include <algorithm>

#include "src/models/utf8.h"
#include "src/models/white_space.h"

namespace tavik::groups_api {

namespace {

constexpr std::size_t kMaxNameBytes = 200;

bool is_forbidden(char32_t c) { return c <= 31 || (c >= 127 && c <= 159) || c == U'/' || c == U'\\'; }

}  // namespace

bool is_valid_name_text(std::string_view text) {
  const std::string_view trimmed = models::trim_white_space(text);
  if (trimmed.empty() || trimmed.size() > kMaxNameBytes) return false;
  for (std::string_view rest = trimmed; !rest.empty();) {
    const auto c = models::decode_first_char(rest);
    if (!c || is_forbidden(c->code_point)) return false;
    rest.remove_prefix(c->length);
  }
  return true;
}

void remember_searchable_group(std::string_view group_id, std::string_view name, std::int64_t revision) {
  const std::string_view id = models::trim_white_space(group_id);
  if (revision <= 0 || !is_valid_name_text(id)) return;
  KNOWN_GROUPS.with_mut([&](std::vector<KnownGroup>& groups) {
    KnownGroup entry{std::string(id), std::string(name), revision};
    auto stored = std::ranges::find(groups, id, &KnownGroup::group_id);
    if (stored != groups.end()) {
      if (stored->searchability_revision > revision) {
        // Copied before the erase below destroys the stored entry. At an equal revision the new
        // name wins.
        entry = *stored;
      } else if (name.empty()) {
        entry.name = stored->name;
      }
      groups.erase(stored);
    }
    groups.push_back(std::move(entry));
    // With 129 entries the range covers just the first, the one longest without an update.
    if (groups.size() > kMaxKnownGroups) groups.erase(groups.begin(), groups.end() - kMaxKnownGroups);
  });
}

}  // namespace tavik::groups_api
