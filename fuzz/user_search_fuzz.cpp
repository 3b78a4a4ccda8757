// Arbitrary bytes as an Add Friend query under a dial code and a people
// search answer. Besides not crashing: a normalised number is digits that
// start with the dial code's digits; an incomplete query is a phone query;
// the rows are the kept hits and at most one own row, and a phone query
// keeps only hits with the normalised number.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "src/ui/chat_view/home_menu/add_friend_search.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

std::string digits_of(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

}  // namespace

// Layout: one byte for the dial row (beyond the table: Singapore), then the
// query up to the first NUL, then the answer's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik::chat_view::home_menu;
  if (size == 0) return 0;
  const std::uint32_t dial = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = rest.find('\0');
  const std::string_view query = rest.substr(0, cut);
  const std::string_view answer_bytes =
      cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);

  const std::string normalized = normalize_phone_query(query, dial);
  const std::string dial_digits = digits_of(dial_row(dial).dial_code);
  check(!dial_digits.empty() && normalized.starts_with(dial_digits));
  check(digits_of(normalized) == normalized);
  const QueryKind kind = classify_query(query);
  check(!is_incomplete_phone_query(query, dial) || kind == QueryKind::Phone);

  tavik::wire::UserSearchResponse answer;
  if (!answer.ParseFromString(std::string(answer_bytes))) answer.Clear();
  const std::vector<tavik::wire::UserSearchHit> hits(answer.results().begin(), answer.results().end());
  const OwnAccount own{.account_id = "tavikaccountid7",
                       .display_name = "Avery",
                       .username = "avery",
                       .phone = "+65 8123 4567"};
  const std::vector<FoundRow> rows = found_rows(query, dial, hits, own);
  check(rows.size() <= hits.size() + 1);
  for (const FoundRow& row : rows) {
    if (kind == QueryKind::Phone && !row.account_id.empty()) check(digits_of(row.phone) == normalized);
    (void)found_row_name(row, kind);
    (void)found_row_details(row, kind);
    (void)found_row_third_line(row);
  }
  (void)add_friend_empty_text(query, dial, rows.empty());
  return 0;
}
