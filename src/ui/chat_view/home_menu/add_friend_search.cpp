/*
 * Turns the typed text, the dial index and the server's hits into what the dialog shows and opens.
 * classify_query decides the kind, and the other functions branch on it: phone queries are
 * compared as bare digit strings under the dial code, while names and e-mails take the hits as
 * received. found_rows joins the hits with the user's own profile, and the found_row functions
 * then derive texts, chat and key from a row. Callers should pass them the kind of the query that
 * produced the rows.
 */
#include "src/ui/chat_view/home_menu/add_friend_search.h"

#include <fmt/format.h>

#include <algorithm>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_local/phone_number.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/contacts/phone_prefixes/phone_prefixes.h"

namespace tavik::chat_view::home_menu {

namespace {

// Plain range checks on char ignore the locale and accept negative values, so the bytes of
// non-ASCII UTF-8 text count as neither digit nor letter.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reduces a number to a comparable form: "+65 9123-4567" becomes "6591234567".
std::string digits_of(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (is_digit(c)) digits.push_back(c);
  }
  return digits;
}

// Lower-cased, every leading "@" removed.
std::string handle_key(std::string_view text) {
  while (text.starts_with('@')) text.remove_prefix(1);
  return models::ascii_lower(text);
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Compares ids first, then user names without "@" and case, so "@Avery" equals "avery". Empty ids
// and empty own names are ruled out, as two blanks would otherwise count as the same account.
bool is_own_hit(const wire::UserSearchHit& hit, const OwnAccount& own) {
  if (!own.account_id.empty() && hit.tavikaccountid() == own.account_id) return true;
  if (!own.username) return false;
  const std::string mine = handle_key(*own.username);
  return !mine.empty() && handle_key(hit.username()) == mine;
}

// Names match on a part, the phone just as a whole: "ave" finds "Avery Demo", but a phone needs
// equal digits. `normalized` must include the dial code.
bool profile_matches(std::string_view query, QueryKind kind, std::string_view normalized,
                     const OwnAccount& own) {
  const std::string lower = models::ascii_lower(query);
  if (own.display_name && contains(models::ascii_lower(*own.display_name), lower)) return true;
  if (own.username && contains(handle_key(*own.username), handle_key(query))) return true;
  return kind == QueryKind::Phone && own.phone && !normalized.empty() && digits_of(*own.phone) == normalized;
}

}  // namespace

QueryKind classify_query(std::string_view query) {
  const std::string_view q = models::trim_white_space(query);
  const auto digits = std::count_if(q.begin(), q.end(), is_digit);
  const auto letters = std::count_if(q.begin(), q.end(), is_ascii_letter);
  if (digits >= 3 && letters < 2) return QueryKind::Phone;
  const std::size_t at = q.find('@');
  if (at != std::string_view::npos && std::none_of(q.begin(), q.end(), is_ascii_space)) {
    const std::string_view domain = q.substr(at + 1);
    if (domain.size() >= 3 && contains(domain, ".")) return QueryKind::Email;
  }
  return QueryKind::Name;
}

const onboarding::CountryRow& dial_row(std::uint32_t dial_index) {
  return onboarding::COUNTRY_TABLE[dial_index < onboarding::kCountryCount ? dial_index : 0];
}

// The dial digits are stripped if typed and then put back, so both ways of typing a number give
// one result: "6591" and "91" under "+65" both become "6591".
std::string normalize_phone_query(std::string_view query, std::uint32_t dial_index) {
  const std::string dial = digits_of(dial_row(dial_index).dial_code);
  std::string_view rest;
  const std::string digits = digits_of(query);
  // A view into `digits`, which therefore has to stay a named local until the return.
  rest = digits;
  if (rest.starts_with(dial)) rest.remove_prefix(dial.size());
  return dial + std::string(rest);
}

// Counts the digits as typed, before normalising: "912 3456" has 7 where "+65" needs 8, so it is
// incomplete.
bool is_incomplete_phone_query(std::string_view query, std::uint32_t dial_index) {
  if (classify_query(query) != QueryKind::Phone) return false;
  return digits_of(query).size() < contacts::phone_prefixes(dial_row(dial_index).dial_code);
}

std::vector<std::uint32_t> dial_picker_rows(std::string_view picker_query,
                                            std::optional<std::uint32_t> home_index) {
  std::vector<std::uint32_t> rows;
  const std::string_view q = models::trim_white_space(picker_query);
  const auto count = static_cast<std::uint32_t>(onboarding::kCountryCount);
  if (q.empty()) {
    // An out-of-range home index is treated as unknown; the loop below then lists the table
    // without skipping a row.
    const bool home_known = home_index && *home_index < count;
    if (home_known) rows.push_back(*home_index);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (!home_known || i != *home_index) rows.push_back(i);
    }
    return rows;
  }
  const std::string lower = models::ascii_lower(q);
  const std::string wanted_digits = digits_of(q);
  for (std::uint32_t i = 0; i < count; ++i) {
    const onboarding::CountryRow& row = onboarding::COUNTRY_TABLE[i];
    // The digit test needs the non-empty check, because an empty string is found in every code and
    // a query such as "zzz" would list the whole table.
    if (contains(models::ascii_lower(row.name), lower) ||
        (!wanted_digits.empty() && contains(digits_of(row.dial_code), wanted_digits))) {
      rows.push_back(i);
    }
  }
  return rows;
}

std::vector<FoundRow> found_rows(std::string_view query, std::uint32_t dial_index,
                                 const std::vector<wire::UserSearchHit>& hits, const OwnAccount& own) {
  const std::string_view q = models::trim_white_space(query);
  const QueryKind kind = classify_query(q);
  const std::string normalized = normalize_phone_query(q, dial_index);
  std::vector<FoundRow> rows;
  bool own_listed = false;
  for (const wire::UserSearchHit& hit : hits) {
    // This skip comes before the own check, so an own hit with another number does not count as
    // listed and the synthetic row can still be added.
    if (kind == QueryKind::Phone && digits_of(hit.phone_e164()) != normalized) continue;
    const bool mine = is_own_hit(hit, own);
    own_listed = own_listed || mine;
    rows.push_back({.display_name = hit.display_name(),
                    .country = hit.country(),
                    .username = hit.username(),
                    .phone = hit.phone_e164(),
                    .account_id = hit.tavikaccountid(),
                    .mutual_friends = hit.mutual_friends_count(),
                    .own = mine,
                    .avatar_url = hit.avatar_url()});
  }
  // own_listed prevents a second own row when the server already returned the user's account.
  if (!q.empty() && !is_incomplete_phone_query(q, dial_index) && !own_listed &&
      profile_matches(q, kind, normalized, own)) {
    // No account id is set here; found_row_chat does not need one for an own row.
    rows.insert(rows.begin(), FoundRow{.display_name = own.display_name.value_or(std::string()),
                                       .username = own.username.value_or(std::string()),
                                       .phone = own.phone.value_or(std::string()),
                                       .own = true});
  }
  return rows;
}

// The incomplete text explains why a short number shows nothing; the no-match text is for queries
// that were complete.
std::optional<std::string_view> add_friend_empty_text(std::string_view query, std::uint32_t dial_index,
                                                      bool rows_empty) {
  if (models::trim_white_space(query).empty() || !rows_empty) return std::nullopt;
  return is_incomplete_phone_query(query, dial_index) ? kAddFriendIncompletePhoneText : kAddFriendNoMatchText;
}

std::string found_row_name(const FoundRow& row, QueryKind kind) {
  if (kind == QueryKind::Phone && !row.phone.empty()) return row.phone;
  return row.display_name;
}

std::vector<std::string> found_row_details(const FoundRow& row, QueryKind kind) {
  std::vector<std::string> lines;
  if (kind == QueryKind::Phone) {
    if (!row.account_id.empty()) lines.push_back(row.account_id);
    if (!row.country.empty()) lines.push_back(row.country);
    return lines;
  }
  std::string line;
  if (!row.username.empty()) line = "@" + row.username;
  // The separator is added just when a user name precedes it, giving "@drew · SG" or plain "SG".
  if (!row.country.empty()) line += (line.empty() ? "" : " \u00b7 ") + row.country;
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::optional<std::string> found_row_third_line(const FoundRow& row) {
  if (row.own) return std::string(kOwnRowHint);
  if (row.mutual_friends == 0) return std::nullopt;
  if (row.mutual_friends == 1) return std::string("1 mutual friend");
  return fmt::format("{} mutual friends", row.mutual_friends);
}

// The own row is settled before the account id is looked at, since a synthetic own row has none.
std::optional<FoundChat> found_row_chat(const FoundRow& row, QueryKind kind) {
  if (row.own) return FoundChat{.chat_id = "self", .title = std::string(kSelfChatTitle)};
  std::optional<std::string> chat = chat_local::dm_chat_id_for_peer(row.account_id);
  if (!chat) return std::nullopt;
  std::string title = row.display_name;
  if (kind == QueryKind::Phone) title = chat_local::format_phone_number(digits_of(row.phone));
  return FoundChat{.chat_id = std::move(*chat), .title = std::move(title)};
}

// The index makes the key unique within a list even when two titles are equal.
std::string found_row_key(std::size_t index, const FoundRow& row, const std::optional<FoundChat>& chat) {
  return fmt::format("home-search-{}-{}", index, chat ? chat->title : row.display_name);
}

void remember_found_row_hints(std::string_view query, const std::vector<FoundRow>& rows) {
  const QueryKind kind = classify_query(query);
  for (const FoundRow& row : rows) {
    // The own row does have a chat, "self", but that is no DM room, so it is skipped before the
    // chat is built.
    if (row.own) continue;
    const std::optional<FoundChat> chat = found_row_chat(row, kind);
    if (!chat) continue;
    switch (kind) {
      case QueryKind::Email:
        api::remember_dm_peer_hint(chat->chat_id, "email", "", models::trim_white_space(query));
        break;
      case QueryKind::Phone:
        api::remember_dm_peer_hint(chat->chat_id, "phone number", digits_of(row.phone), "");
        break;
      case QueryKind::Name:
        api::remember_dm_peer_hint(chat->chat_id, "username", "", "");
        break;
    }
  }
}

}  // namespace tavik::chat_view::home_menu
