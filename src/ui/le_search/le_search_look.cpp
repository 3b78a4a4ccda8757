#include "src/ui/le_search/le_search_look.h"

#include "src/models/white_space.h"

namespace tavik::le_search {

bool search_enabled(std::string_view query, bool searching) {
  return !searching && !models::trimmed(query).empty();
}

std::string search_button_label(bool searching) { return searching ? "Searching\u2026" : "Search"; }

bool shows_no_matches(bool searched, bool searching, std::size_t accounts, std::size_t groups) {
  return searched && !searching && accounts == 0 && groups == 0;
}

std::string account_name(const le_api::LeSearchHit& hit) {
  return hit.display_name().empty() ? "(no display name)" : hit.display_name();
}

std::string group_name(const le_api::LeSearchGroupHit& hit) {
  return hit.name().empty() ? "(no group name)" : hit.name();
}

std::string group_link(std::string_view web_front_host, const le_api::LeSearchGroupHit& hit) {
  return std::string(web_front_host) + "/u/" + hit.url_slug();
}

std::string search_hint(std::string_view web_front_host) {
  return "Search by name, @username, tavikaccountid, email, phone, or a group's URL slug (" +
         std::string(web_front_host) + "/u/<slug>). Every search is immutably audited server-side.";
}

std::string confirm_title(const LeTarget& target) {
  return std::holds_alternative<le_api::LeSearchHit>(target) ? "Confirm Suspect" : "Confirm Group";
}

std::string submit_label(const LeTarget& target, bool starting) {
  if (!starting) return "Submit";
  return std::holds_alternative<le_api::LeSearchHit>(target) ? "Loading suspect data\u2026"
                                                             : "Loading group data\u2026";
}

bool shows_line(bool present, std::string_view text) { return present && !text.empty(); }

}  // namespace tavik::le_search
