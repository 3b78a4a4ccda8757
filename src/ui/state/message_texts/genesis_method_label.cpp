/*
 * Maps a genesis method to a fixed phrase by exact match, except for groups, whose phrase is built
 * from the group's display name.
 */
#include "src/ui/state/message_texts/genesis_method_label.h"

#include <fmt/format.h>

#include "src/ui/groups_api/group_display.h"

namespace tavik::message_texts {

std::string dm_genesis_method_label(std::string_view method) {
  if (method == "phone") return "by phone number";
  if (method == "username") return "by username";
  if (method == "profile_link") return "by your profile link";
  if (method == "nearby") return "by nearby";
  constexpr std::string_view kGroupPrefix = "group:";
  // The prefix is cut off before the lookup, so "group:g-7" looks up "g-7". Plain "group" lacks
  // the colon and ends in the empty text.
  if (method.starts_with(kGroupPrefix)) {
    return fmt::format("by {} group",
                       groups_api::lookup_group_display(method.substr(kGroupPrefix.size())).name);
  }
  return {};
}

}  // namespace tavik::message_texts
