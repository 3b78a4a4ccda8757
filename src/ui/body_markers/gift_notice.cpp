/*
 * Finds card names and recipients in gift texts by case-sensitive substring search. The two card
 * lookups share one search over a catalogue that is parsed once and then kept, which lets them
 * hand out views into it. The recipient lookup takes the card name as an argument, so a name found
 * by a card lookup can be passed on to it with the same text.
 */
#include "src/ui/body_markers/gift_notice.h"

#include <vector>

#include "src/models/white_space.h"
#include "src/ui/body_markers/marker_fields.h"
#include "src/ui/brainrot_catalog/catalog.h"

namespace tavik::body_markers {

namespace {

constexpr std::string_view kGiftedOpen = "You gifted ";

// Names and rates do not depend on the holdings, so one parse serves.
const std::vector<brainrot_catalog::BrainrotCatalogEntry>& catalogue_cards() {
  // Parsed on the first call and const afterwards, so pointers to its entries stay valid between
  // calls.
  static const auto cards = brainrot_catalog::parse_brainrot_catalog({}, {});
  return cards;
}

// The longest catalogue name that occurs in the text followed by `suffix`;
// of names of one length, the first in catalogue order.
const brainrot_catalog::BrainrotCatalogEntry* longest_card_in(std::string_view text,
                                                              std::string_view suffix) {
  const brainrot_catalog::BrainrotCatalogEntry* kept = nullptr;
  std::string needle;
  for (const auto& card : catalogue_cards()) {
    // An empty name has to be skipped because, with an empty suffix, it would occur in every text.
    // Skipping names no longer than the kept one makes the first of equal length win and saves a
    // search.
    if (card.name.empty() || (kept && card.name.size() <= kept->name.size())) continue;
    needle.assign(card.name);
    needle += suffix;
    if (text.find(needle) != std::string_view::npos) kept = &card;
  }
  return kept;
}

}  // namespace

std::optional<MentionTarget> resolve_mention_target(std::string_view text) {
  const auto* card = longest_card_in(text, "");
  if (!card) return std::nullopt;
  return MentionTarget{card->name, card->gold_per_hour};
}

std::optional<std::string_view> gifted_card_name(std::string_view text) {
  // The needles searched for below all end in "Brainrot", so a text without that word is turned
  // away before the catalogue is walked.
  if (text.find("Brainrot") == std::string_view::npos) return std::nullopt;
  const auto* card = longest_card_in(text, " Brainrot");
  if (!card) return std::nullopt;
  return card->name;
}

std::optional<std::string> extract_marker_field(std::string_view text, std::string_view card_name) {
  const auto open = text.find(kGiftedOpen);
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(open + kGiftedOpen.size());
  // The leading space must come after the recipient. In "You gifted Robot Pianist Brainrot" the
  // opening has already taken the only space before the card name, so the tail is not found and
  // there is no recipient.
  const std::string tail = " " + std::string(card_name) + " Brainrot";
  const auto end = rest.find(tail);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view recipient = models::trim_white_space(rest.substr(0, end));
  if (recipient.empty()) return std::nullopt;
  return std::string(recipient);
}

bool is_gift_notice_text(std::string_view text) {
  return text.find("Brainrot") != std::string_view::npos && text.find(kGiftedOpen) != std::string_view::npos;
}

std::optional<CatalogueLine> parse_card_catalogue_line(std::string_view line) {
  const auto fields = split_fields(line, '|', 8);
  // split_fields returns at least one field, so fields[0] exists even for an empty line.
  if (fields[0].empty()) return std::nullopt;
  // The seventh field ends at an eighth "|" when there is one.
  return CatalogueLine{fields[0], fields.size() > 6 ? fields[6] : brainrot_catalog::kDefaultSpriteUrl};
}

}  // namespace tavik::body_markers
