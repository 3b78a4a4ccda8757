#pragma once
// What the Add Friend dialog derives from the typed query: its kind, the
// phone number it stands for under the chosen dial code, whether that number
// is whole yet, the dial-code list, the rows shown for a search answer (with
// the user's own row), their texts and the chat each opens. Pure functions
// of their inputs, except `found_row_chat`, which reads the signed-in id.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/home_menu/new_chat_actions.h"
#include "src/ui/friends_api/proto/user_search.pb.h"
#include "src/ui/onboarding/country_table/country_table.h"

namespace tavik::chat_view::home_menu {

inline constexpr std::string_view kAddFriendIncompletePhoneText = "Enter the full phone number to search.";
inline constexpr std::string_view kAddFriendNoMatchText =
    "No matches found. Try a different name, @username, or phone number.";
inline constexpr std::string_view kDialNoMatchText = "No match. Try a country name or dial code.";
inline constexpr std::string_view kOwnRowHint = "This is you \u2014 tap to open your notepad";
inline constexpr std::string_view kSelfChatTitle = "Self (Only You)";
// How many accounts one search asks for.
inline constexpr std::uint32_t kUserSearchLimit = 10;

enum class QueryKind { Name, Phone, Email };

// On the trimmed query: a phone query has at least 3 digits and fewer than 2
// ASCII letters; an e-mail query has no white space and an "@" followed by
// at least 3 characters holding a "."; anything else is a name.
QueryKind classify_query(std::string_view query);

// The dial-code row of the index; 214 and above are row 0, Singapore "+65".
const onboarding::CountryRow& dial_row(std::uint32_t dial_index);

// The dial code's digits followed by the query's digits, without those dial
// digits when the query starts with them ("+65" with "9123 4567" or
// "+65 9123-4567": "6591234567").
std::string normalize_phone_query(std::string_view query, std::uint32_t dial_index);

// A phone query with fewer digits (a typed dial prefix counted) than the dial
// code's numbers have at least.
bool is_incomplete_phone_query(std::string_view query, std::uint32_t dial_index);

// The dial-code list's rows: for a blank picker query the home country first
// (when in range) and then every other row; else the rows whose lower-cased
// name holds the lower-cased query, or, when the query has digits, whose
// code's digits hold them, in table order.
std::vector<std::uint32_t> dial_picker_rows(std::string_view picker_query,
                                            std::optional<std::uint32_t> home_index);

// The user, as the rows compare against.
struct OwnAccount {
  std::string account_id{};  // empty when unknown
  std::optional<std::string> display_name{};
  std::optional<std::string> username{};
  std::optional<std::string> phone{};
};

// One row of the results.
struct FoundRow {
  std::string display_name{};
  std::string country{};
  std::string username{};
  std::string phone{};
  std::string account_id{};
  std::uint32_t mutual_friends = 0;
  bool own = false;
  std::string avatar_url{};
  bool operator==(const FoundRow&) const = default;
};

// The rows the dialog lists for the search answer: phone queries keep the
// hits whose phone digits equal the normalised number; a hit whose user name
// or account id is the user's own is the own row; a synthetic own row comes
// first when the user's profile matches the query and no hit is the own,
// except for a blank or incomplete phone query.
std::vector<FoundRow> found_rows(std::string_view query, std::uint32_t dial_index,
                                 const std::vector<wire::UserSearchHit>& hits, const OwnAccount& own);

// The text of the empty box: none for a blank query or when rows are shown.
std::optional<std::string_view> add_friend_empty_text(std::string_view query, std::uint32_t dial_index,
                                                      bool rows_empty);

// The row's name line: the phone as received for a phone query, else the
// display name.
std::string found_row_name(const FoundRow& row, QueryKind kind);
// The detail lines: "@user · country" (one line, parts when not empty), or
// for a phone query the account id and the country on two lines.
std::vector<std::string> found_row_details(const FoundRow& row, QueryKind kind);
// The third line: the own row's hint, "1 mutual friend", "{} mutual friends",
// or nothing for none.
std::optional<std::string> found_row_third_line(const FoundRow& row);

// The chat a row opens: "self" for the own row; else the direct chat with
// the row's account, titled with its display name (a phone query: the
// formatted phone digits). None when no chat id can be built.
std::optional<FoundChat> found_row_chat(const FoundRow& row, QueryKind kind);

// "home-search-{index}-{chat title, else display name}".
std::string found_row_key(std::size_t index, const FoundRow& row, const std::optional<FoundChat>& chat);

// How each listed row with a chat was found, recorded for its DM room:
// "email" with the trimmed query, "phone number" with the row's phone
// digits, else "username".
void remember_found_row_hints(std::string_view query, const std::vector<FoundRow>& rows);

}  // namespace tavik::chat_view::home_menu
