#pragma once
// The Credits page's list: every open-source component of the build and every
// asset it ships, with what it does here and its licence, read from
// assets/credits.tsv (compiled in).

#include <string>
#include <vector>

namespace tavik::settings {

struct CreditsEntry {
  std::string name;
  std::string purpose;
  std::string licence;
  bool operator==(const CreditsEntry&) const = default;
};

// The file's lines in order; blank lines and "#" comments skipped, and a
// line without its three tab-separated fields left out.
std::vector<CreditsEntry> parse_credits(std::string_view tsv);

const std::vector<CreditsEntry>& credits_entries();

}  // namespace tavik::settings
