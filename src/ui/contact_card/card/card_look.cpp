/*
 * Plain functions that turn the card's data into labels, steps, sums and page slices. The income
 * sums use unsigned 128-bit numbers that stop at the top instead of wrapping, and the paging
 * functions accept a page that no longer exists.
 */
#include "src/ui/contact_card/card/card_look.h"

#include <algorithm>
#include <limits>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/phone_number.h"
#include "src/ui/onboarding/country_table/country_table.h"

namespace tavik::contact_card {

namespace {

// All 128 bits set, the largest value the type holds.
constexpr unsigned __int128 kTop = ~static_cast<unsigned __int128>(0);

unsigned __int128 saturating_product(unsigned __int128 a, unsigned __int128 b) {
  // Divides before multiplying, since the product itself would wrap: for a = 2 and b = 2^127, kTop
  // / 2 is 2^127 - 1, less than b, so the result is kTop. The zero test also keeps the division
  // valid.
  if (a != 0 && b > kTop / a) return kTop;
  return a * b;
}

}  // namespace

std::string_view relationship_label(const Relationship& r) {
  if (r.friend_) return kAlreadyFriend;
  if (r.incoming) return kAcceptFriendRequest;
  if (r.pending) return kAwaitingAcceptance;
  return kAddFriend;
}

RelationshipStep relationship_step(const Relationship& r) {
  if (r.friend_) return RelationshipStep::Delete;
  // Must agree with relationship_label: with both flags set, the label offers to accept and this
  // skips Cancel for Accept.
  if (r.pending && !r.incoming) return RelationshipStep::Cancel;
  if (r.incoming) return RelationshipStep::Accept;
  return RelationshipStep::Add;
}

// Works on its own copy, so the caller's list stays as it was until the result is assigned.
std::vector<std::string> toggled_tag(std::vector<std::string> chosen, const std::string& tag) {
  if (auto it = std::ranges::find(chosen, tag); it != chosen.end()) {
    chosen.erase(it);
  } else {
    chosen.push_back(tag);
  }
  return chosen;
}

bool confirm_word_typed(std::string_view typed) {
  return models::ascii_lower(models::trim_white_space(typed)) == "confirm";
}

unsigned __int128 hourly_income(const std::vector<CollectionCard>& cards) {
  unsigned __int128 sum = 0;
  for (const CollectionCard& card : cards) {
    const unsigned __int128 part = saturating_product(card.quantity, card.gold_per_hour);
    // Compares with the room left, because sum + part could wrap before a test on it.
    sum = part > kTop - sum ? kTop : sum + part;
  }
  return sum;
}

unsigned __int128 net_worth(unsigned __int128 hourly, std::int64_t whole_hours) {
  // A negative count would turn into a huge one in the cast below.
  if (whole_hours <= 0) return 0;
  return saturating_product(hourly, static_cast<unsigned __int128>(whole_hours));
}

std::size_t collection_page_count(std::size_t card_count) {
  // Rounds up: 9 cards give 17 / 9 = 1, 10 give 18 / 9 = 2, none give 8 / 9 = 0.
  return (card_count + kCardsPerPage - 1) / kCardsPerPage;
}

std::size_t shown_collection_page(std::size_t chosen, std::size_t page_count) {
  // Zero pages are handled first, as 0 - 1 would wrap. Chosen page 3 of 2 pages gives 1, since
  // pages count from 0.
  return page_count == 0 ? 0 : std::min(chosen, page_count - 1);
}

std::vector<CollectionCard> collection_page(const std::vector<CollectionCard>& cards, std::size_t page) {
  // Both ends are held to the size: page 2 of 20 cards runs from 18 to 20, and a page past the end
  // is empty.
  const std::size_t from = std::min(cards.size(), page * kCardsPerPage);
  const std::size_t to = std::min(cards.size(), from + kCardsPerPage);
  return {cards.begin() + static_cast<std::ptrdiff_t>(from), cards.begin() + static_cast<std::ptrdiff_t>(to)};
}

std::string username_row_text(std::string_view username, std::string_view handle) {
  std::string shown = models::trimmed(username);
  if (shown.empty()) {
    const std::string given = models::trimmed(handle);
    // The "@" is cut here and put back below, so "@mia" comes out unchanged; a bare "@" leaves
    // nothing and counts as no username.
    if (given.starts_with("@")) shown = given.substr(1);
  }
  return shown.empty() ? "Cannot be viewed" : "@" + shown;
}

std::string phone_row_text(std::string_view phone, std::string_view country) {
  // Tested first, so that a blank number never shows as a lone flag.
  if (models::trim_white_space(phone).empty()) return {};
  const std::string digits = chat_local::format_phone_number(phone);
  const std::string wanted = models::ascii_lower(models::trim_white_space(country));
  if (!wanted.empty()) {
    for (const auto& row : onboarding::COUNTRY_TABLE) {
      if (models::ascii_lower(models::trim_white_space(row.name)) == wanted)
        return std::string(row.flag) + " " + digits;
    }
  }
  return digits;
}

std::string_view private_field_text(PrivateField field, bool own_card) {
  if (!own_card) return "Not shared";
  return field == PrivateField::Phone ? "Nobody can see your phone number" : "Nobody can see your email";
}

}  // namespace tavik::contact_card
