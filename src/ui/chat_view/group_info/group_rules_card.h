#pragma once
// The rules card at the top of a group's Welcome Lobby: the rules (the
// group's own terms, else the default naming the group), their editor for
// members with "Edit welcome lobby", the agreement row and the retry line of
// an agreement that could not be saved. A group missing from the channel
// list, not agreed yet, has its channel list asked for from an effect, once
// per (group, agreed, missing). Main thread only.

#include <string>
#include <string_view>

#include "src/ui/chat_view/group_info/group_info.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::group_info {

inline constexpr std::string_view kEditWelcomeLobby = "Edit welcome lobby";
inline constexpr std::string_view kAgreeRowText = "I agree to the group rules and conditions";
inline constexpr std::string_view kAgreementRetryText =
    "Couldn't save this \u2014 check your connection. It'll be asked again until it saves.";

// The group's terms when not blank, else the default rules naming the group
// ("this group" for a blank name).
std::string group_rules_text(std::string_view terms, std::string_view group_name);

struct GroupRulesCardProps {
  GroupInfoState state;
  std::string group_id;
  bool operator==(const GroupRulesCardProps&) const = default;
};
veltra::Element GroupRulesCard(const GroupRulesCardProps& props);

}  // namespace tavik::chat_view::group_info
