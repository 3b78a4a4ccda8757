/*
 * Turns a tab-separated text into credits entries once and keeps them for later calls, skipping
 * lines that aren't exactly three filled fields.
 */
#include "src/ui/settings/screen/settings_credits.h"

namespace tavik::settings {

// extern is needed because a const at namespace scope is otherwise local to its own source file.
extern const std::string_view kCreditsTsv;

std::vector<CreditsEntry> parse_credits(std::string_view tsv) {
  std::vector<CreditsEntry> out;
  while (!tsv.empty()) {
    const auto end = tsv.find('\n');
    std::string_view line = tsv.substr(0, end);
    tsv = end == std::string_view::npos ? std::string_view() : tsv.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto a = line.find('\t');
    // Passes npos on instead of searching from a + 1, which would wrap to 0. For
    // "fmt\tformatting\tMIT", a is 3 and b is 14, so the middle field is 10 characters from 4.
    const auto b = a == std::string_view::npos ? a : line.find('\t', a + 1);
    if (b == std::string_view::npos || line.find('\t', b + 1) != std::string_view::npos) continue;
    CreditsEntry entry{std::string(line.substr(0, a)), std::string(line.substr(a + 1, b - a - 1)),
                       std::string(line.substr(b + 1))};
    if (entry.name.empty() || entry.purpose.empty() || entry.licence.empty()) continue;
    out.push_back(std::move(entry));
  }
  return out;
}

const std::vector<CreditsEntry>& credits_entries() {
  static const std::vector<CreditsEntry> entries = parse_credits(kCreditsTsv);
  return entries;
}

}  // namespace tavik::settings
