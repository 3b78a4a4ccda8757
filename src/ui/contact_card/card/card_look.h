#pragma once
// The contact card's pure rules: the relationship button's label and step,
// the type-confirm word, the tag dialog's choice, the collection's income,
// net worth and pages, and the username and phone rows' texts. No state, no
// store.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::contact_card {

struct Relationship {
  bool friend_ = false;  // accepted and not a former friend
  bool incoming = false;
  bool pending = false;
};

inline constexpr std::string_view kAlreadyFriend = "Already Friend";
inline constexpr std::string_view kAcceptFriendRequest = "Accept Friend Request";
inline constexpr std::string_view kAwaitingAcceptance = "Awaiting Acceptance";
inline constexpr std::string_view kAddFriend = "Add Friend";

// Friend, else incoming, else pending, else "Add Friend".
std::string_view relationship_label(const Relationship& r);

// What the relationship button does: a friend is deleted, an own pending
// request cancelled (both behind the type-confirm dialog while the PIN gate
// guards them), a request from them accepted and anyone else asked, both
// through the tag dialog.
enum class RelationshipStep { Delete, Cancel, Accept, Add };
RelationshipStep relationship_step(const Relationship& r);

// The tag dialog's choice after a tap on `tag`: dropped when chosen, else
// added at the end.
std::vector<std::string> toggled_tag(std::vector<std::string> chosen, const std::string& tag);

// The typed text, trimmed, equals "confirm" in any ASCII case.
bool confirm_word_typed(std::string_view typed);

// One owned card of the collection, with its catalogue row.
struct CollectionCard {
  std::uint32_t id = 0;
  std::string name;
  std::string image_url;
  std::uint64_t gold_per_hour = 0;
  std::uint64_t quantity = 0;  // plain and golden copies
  bool operator==(const CollectionCard&) const = default;
};

inline constexpr std::size_t kCardsPerPage = 9;

// The sum of quantity times gold per hour, saturating at the 128-bit top.
unsigned __int128 hourly_income(const std::vector<CollectionCard>& cards);

// Income times whole hours since the count began (0 or less gives 0),
// saturating at the 128-bit top.
unsigned __int128 net_worth(unsigned __int128 hourly, std::int64_t whole_hours);

// ceil(count / 9); 0 for no cards.
std::size_t collection_page_count(std::size_t card_count);

// The page shown for the chosen one: the last when the collection has
// fewer pages now, 0 for none.
std::size_t shown_collection_page(std::size_t chosen, std::size_t page_count);

// The page's cards: from 9 x page, at most 9.
std::vector<CollectionCard> collection_page(const std::vector<CollectionCard>& cards, std::size_t page);

// The username row's value: "@" and the profile's username (trimmed), else
// the handle the opener gave when it starts with "@", else "Cannot be
// viewed".
std::string username_row_text(std::string_view username, std::string_view handle);

// The phone row's value: the flag of the first country whose name equals
// `country` (both trimmed, ASCII case ignored), a blank and the grouped
// digits; the grouped digits alone when no country matches. Empty when the
// number is blank.
std::string phone_row_text(std::string_view phone, std::string_view country);

enum class PrivateField { Phone, Email };
// The Phone or Email row's value when the card has none: on the own card,
// that nobody can see the user's own; on anyone else's, "Not shared", as the
// Country row says (the user is not the one whose field is hidden).
std::string_view private_field_text(PrivateField field, bool own_card);

}  // namespace tavik::contact_card
