#pragma once
// What the Law Enforcement search screen derives from its state: pure
// functions, tested by tables.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "src/ui/le_api/proto/le_records.pb.h"

namespace tavik::le_search {

// The row the inspector picked: an account or a group.
using LeTarget = std::variant<le_api::LeSearchHit, le_api::LeSearchGroupHit>;

// The Search button takes a query whose trimmed text is not empty while no
// search runs.
bool search_enabled(std::string_view query, bool searching);
std::string search_button_label(bool searching);

// "No matches." shows once a search was started, when it is over and both
// lists are empty.
bool shows_no_matches(bool searched, bool searching, std::size_t accounts, std::size_t groups);

// The names shown, with the fallbacks for an empty one.
std::string account_name(const le_api::LeSearchHit& hit);     // "(no display name)"
std::string group_name(const le_api::LeSearchGroupHit& hit);  // "(no group name)"

// The group's public link: the web front's host + "/u/" + the slug.
std::string group_link(std::string_view web_front_host, const le_api::LeSearchGroupHit& hit);

// The search view's hint, naming the web front's host.
std::string search_hint(std::string_view web_front_host);

// The confirm view's title and the submit button's text.
std::string confirm_title(const LeTarget& target);
std::string submit_label(const LeTarget& target, bool starting);

// An optional text of a hit that is present and not empty.
bool shows_line(bool present, std::string_view text);

}  // namespace tavik::le_search
