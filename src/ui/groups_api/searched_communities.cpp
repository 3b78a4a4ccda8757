/*
 * Keeps a bounded list of communities found by search and works out whether a group is open. That
 * answer is drawn from three places, the user's rows, the cached records and the search list, and
 * the highest revision wins. Removal is guarded by revision as well, so late news about an old
 * state does not remove a newer entry. Ids are trimmed before they are stored.
 */
#include "src/ui/groups_api/searched_communities.h"

#include <algorithm>
#include <optional>

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"

namespace tavik::groups_api {

namespace {

constexpr std::size_t kMaxNameBytes = 200;

bool is_forbidden(char32_t c) { return c <= 31 || (c >= 127 && c <= 159) || c == U'/' || c == U'\\'; }

// The first `count` characters of the text (its bytes up to a character
// that does not decode, kept whole).
std::string first_chars(std::string_view text, std::size_t count) {
  std::string_view rest = text;
  for (std::size_t n = 0; n < count && !rest.empty(); ++n) {
    const auto c = models::decode_first_char(rest);
    // A byte that does not decode counts as one character, so the loop still moves forward.
    // Decoded characters are skipped whole and the cut can't split one.
    rest.remove_prefix(c ? c->length : 1);
  }
  return std::string(text.substr(0, text.size() - rest.size()));
}

void consider(std::optional<Searchability>& best, Searchability candidate) {
  // Strictly greater, so on a tie the candidate considered first stays; the order of the calls is
  // the order of precedence.
  if (!best || candidate.revision > best->revision) best = candidate;
}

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

void remember_searched_community(std::string_view group_id, std::string_view name, std::int64_t revision) {
  const std::string_view id = models::trim_white_space(group_id);
  // The id has to pass the same text rules as a name, 200 bytes included. The name is not checked,
  // only trimmed and cut below.
  if (revision <= 0 || !is_valid_name_text(id)) return;
  SEARCHED_COMMUNITIES.with_mut([&](std::vector<SearchedCommunity>& communities) {
    SearchedCommunity entry{std::string(id),
                            first_chars(models::trim_white_space(name), kMaxCommunityNameChars), revision};
    auto stored = std::ranges::find(communities, id, &SearchedCommunity::group_id);
    if (stored != communities.end()) {
      if (stored->searchability_revision > revision) {
        // Older news keeps the stored name and revision but still counts as a use: stored revision
        // 2 met by revision 1 stays at 2 and moves to the end. The copy must come before the
        // erase.
        entry = *stored;
      } else if (entry.name.empty()) {
        // Tested after trimming, so a name of spaces also keeps the stored one, while the new
        // revision is taken.
        entry.name = stored->name;
      }
      communities.erase(stored);
    }
    communities.push_back(std::move(entry));
    if (communities.size() > kMaxSearchedCommunities) {
      // Drops from the front, where the entries longest without an update are.
      communities.erase(communities.begin(), communities.end() - kMaxSearchedCommunities);
    }
  });
}

std::optional<Searchability> resolve_group_searchability(std::string_view group_id) {
  const std::string_view id = models::trim_white_space(group_id);
  if (id.empty()) return std::nullopt;
  // Rows are considered first, then records, then search entries. With all three at revision 3 the
  // row decides; a record at 4 would overrule it.
  std::optional<Searchability> best;
  const auto& rows = USER_GROUPS.read();
  if (auto row = std::ranges::find(rows, id, &wire::UserGroupRecord::id); row != rows.end()) {
    consider(best, {row->searchable(), row->searchability_revision()});
  }
  const auto& records = GROUP_RECORD_CACHE.read();
  if (auto record = records.find(id); record != records.end()) {
    consider(best, {record->second.searchable, record->second.searchability_revision});
  }
  const auto& communities = SEARCHED_COMMUNITIES.read();
  if (auto seen = std::ranges::find(communities, id, &SearchedCommunity::group_id);
      seen != communities.end()) {
    // Search entries carry no flag, so presence in the list means searchable.
    consider(best, {true, seen->searchability_revision});
  }
  return best;
}

std::int64_t group_searchability_revision(std::string_view group_id) {
  const auto resolved = resolve_group_searchability(group_id);
  // 0 stands for an unknown group and lies below the revisions the search list accepts, which
  // start at 1.
  return resolved ? resolved->revision : 0;
}

bool group_open_flag(std::string_view group_id) {
  const auto resolved = resolve_group_searchability(group_id);
  // An unknown group counts as closed, the same as one known not to be searchable.
  return resolved && resolved->searchable;
}

void drop_searched_community(std::string_view group_id, std::int64_t revision) {
  const std::string_view id = models::trim_white_space(group_id);
  // The callback's result tells whether an entry was removed.
  SEARCHED_COMMUNITIES.change([&](std::vector<SearchedCommunity>& communities) {
    return std::erase_if(communities, [&](const SearchedCommunity& entry) {
             // An entry at revision 5 survives a drop at 4 but not one at 5.
             return entry.group_id == id && entry.searchability_revision <= revision;
           }) > 0;
  });
}

// Clears the group from the search list and the record cache under the same revision rule. The
// user's own row stays, so the group may still resolve through it.
void retire_cached_group_record(std::string_view group_id, std::int64_t revision) {
  drop_searched_community(group_id, revision);
  const std::string_view id = models::trim_white_space(group_id);
  GROUP_RECORD_CACHE.change([&](auto& records) {
    auto record = records.find(id);
    if (record == records.end() || record->second.searchability_revision > revision) return false;
    records.erase(record);
    return true;
  });
}

bool is_visited_community(std::string_view group_id) {
  const auto& communities = SEARCHED_COMMUNITIES.read();
  // The id is compared as given, without trimming, so pass it in its trimmed form. Membership is
  // asked last, and joining a group ends its visited state even while the search entry remains.
  return std::ranges::find(communities, group_id, &SearchedCommunity::group_id) != communities.end() &&
         group_kind_of(group_id) != GroupKind::Member;
}

}  // namespace tavik::groups_api
