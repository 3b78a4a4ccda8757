#pragma once
// Per group: what of its activity reaches the Home feed, and whether its
// members who are not contacts may send direct messages and friend requests.
// Kept under app.chat.home_group_rules; removed with the other app. keys at
// sign-out, when HOME_GROUP_RULES re-reads the (empty) store. Main thread only.

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::home_settings {

// The five switches, indexed 0 to 4 in this order (the pills of a group
// card). A group without a stored rule behaves as this default.
struct HomeGroupRules {
  bool dm_fr = false;  // members who are not contacts may DM and send friend requests
  bool all = true;     // the group always reaches Home
  bool everyone = true;
  bool you = true;
  bool role = true;
  bool operator==(const HomeGroupRules&) const = default;
};

inline constexpr std::size_t kRuleFlagCount = 5;
inline constexpr std::array<std::string_view, kRuleFlagCount> kRulePillLabels = {"DM/FR", "All", "@everyone",
                                                                                 "@you", "@role"};

// Index 0 to 4; any other index is a programming error (fatal).
bool rule_flag(const HomeGroupRules& rules, std::size_t index);
void set_rule_flag(HomeGroupRules& rules, std::size_t index, bool value);

// Group key (the id of the group's chat-list entry) -> its rule.
using HomeGroupRulesMap = std::map<std::string, HomeGroupRules, std::less<>>;

inline constexpr std::string_view kHomeGroupRulesKey = "app.chat.home_group_rules";

// The stored bytes: an entry per group, its rule omitted when all five flags
// are false (and read back as all false, not as the default), a rule two
// bytes per true flag. Bytes that do not decode give none.
std::string encode_home_group_rules(const HomeGroupRulesMap& rules);
std::optional<HomeGroupRulesMap> decode_home_group_rules(std::string_view bytes);

// Absent or undecodable: an empty map.
HomeGroupRulesMap load_home_group_rules();
void save_home_group_rules(const HomeGroupRulesMap& rules);

// The rules as the Home settings and the Home feed read them.
inline veltra::GlobalSignal<HomeGroupRulesMap> HOME_GROUP_RULES{load_home_group_rules};

// Sends the rule's four feed flags (not dm_fr) as the group's notification
// preferences, in the background; nobody waits for it or sees its result.
void spawn_notification_prefs_push(const std::string& group_key, const HomeGroupRules& rule);

// Every change of a rule: sets one flag in the signal (inserting the default
// rule first when the group has none), starts the push of that group, then
// stores the whole map.
void change_group_rule(veltra::Signal<HomeGroupRulesMap> rules, const std::string& group_key,
                       std::size_t index, bool value);

}  // namespace tavik::home_settings
