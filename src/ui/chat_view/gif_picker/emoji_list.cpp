/*
 * Picks the emoji to show by scanning the built-in catalogue in its own order. emoji_list chooses
 * between a name search, the most used row and one category, and the row falls back to the first
 * smileys. Search reads a table of lower-cased names, built once and matched to the catalogue by
 * index.
 */
#include "src/ui/chat_view/gif_picker/emoji_list.h"

#include <algorithm>
#include <string>
#include <utility>

#include "src/models/fold_case.h"
#include "src/models/white_space.h"

namespace tavik::gif_picker {

namespace {

using emoji_catalog::EmojiEntry;

// Every catalogue name lower-cased, in catalogue order: the catalogue never
// changes, so each keystroke only scans.
const std::vector<std::string>& lowered_names() {
  // One name per entry, an empty one where the catalogue has none, so that names[i] belongs to
  // all[i].
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    out.reserve(emoji_catalog::all_emoji().size());
    for (const EmojiEntry& e : emoji_catalog::all_emoji())
      out.push_back(models::fold_case(emoji_catalog::emoji_name(e.code).value_or("")));
    return out;
  }();
  return names;
}

EmojiList first_smileys() {
  const auto& smileys = emoji_catalog::EMOJI_CATEGORIES[0].entries;
  return EmojiList(smileys.begin(), smileys.begin() + std::min(kMostUsedCount, smileys.size()));
}

}  // namespace

EmojiList search_emoji(std::string_view query) {
  const std::string q = models::fold_case(models::trim_white_space(query));
  EmojiList found;
  // An empty string is found in every name, so without this a blank query would return the first
  // 200 entries.
  if (q.empty()) return found;
  const auto all = emoji_catalog::all_emoji();
  const auto& names = lowered_names();
  for (std::size_t i = 0; i < all.size() && found.size() < kMaxSearchResults; ++i) {
    if (names[i].find(q) != std::string::npos) found.push_back(all[i]);
  }
  return found;
}

EmojiList most_used_emoji(const user_content::EmojiUsage& usage) {
  if (usage.empty()) return first_smileys();
  struct Kept {
    std::size_t number;
    std::uint32_t count;
  };
  std::vector<Kept> kept;
  const auto all = emoji_catalog::all_emoji();
  for (std::size_t i = 0; i < all.size(); ++i) {
    auto it = usage.find(all[i].glyph);
    if (it != usage.end() && it->second > 0) kept.push_back({i, it->second});
  }
  if (kept.empty()) return first_smileys();
  // `kept` was filled in catalogue order, and a stable sort preserves that among equals: counts 3,
  // 3, 5 become 5, 3, 3 with the two threes unswapped.
  std::ranges::stable_sort(kept, [](const Kept& a, const Kept& b) { return a.count > b.count; });
  EmojiList row;
  for (std::size_t i = 0; i < kept.size() && row.size() < kMostUsedCount; ++i)
    row.push_back(all[kept[i].number]);
  return row;
}

EmojiList emoji_list(std::string_view query, std::uint32_t category, const user_content::EmojiUsage& usage) {
  if (!query.empty()) return search_emoji(query);
  if (category == kMostUsedCategory) return most_used_emoji(usage);
  // Category 0 has returned by now, so the subtraction below cannot wrap: 1 reads index 0, 11
  // reads index 10, and 12 stops here.
  if (category > emoji_catalog::kEmojiCategoryCount) return {};
  const auto& entries = emoji_catalog::EMOJI_CATEGORIES[category - 1].entries;
  return EmojiList(entries.begin(), entries.end());
}

}  // namespace tavik::gif_picker
