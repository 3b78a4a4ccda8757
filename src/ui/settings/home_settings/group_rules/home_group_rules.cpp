/*
 * Holds the per-group rule flags in three forms and moves between them: the map in memory, the
 * protobuf record in the client store and the preferences pushed to the service. change_group_rule
 * ties these together; encoding and storing share the same two record converters.
 */
#include "src/ui/settings/home_settings/group_rules/home_group_rules.h"

#include <string>
#include <utility>

#include "client_store/typed_access.h"
#include "src/ui/groups_api/notification_prefs.h"
#include "src/ui/settings/home_settings/group_rules/proto/home_group_rules.pb.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/fatal.h"
#include "veltra/spawn.h"

namespace tavik::home_settings {

namespace {

// Fixes which index means which flag, for reading and writing alike. An index above 4 ends in a
// fatal error and returns no pointer.
bool* flag_slot(HomeGroupRules& rules, std::size_t index) {
  switch (index) {
    case 0:
      return &rules.dm_fr;
    case 1:
      return &rules.all;
    case 2:
      return &rules.everyone;
    case 3:
      return &rules.you;
    case 4:
      return &rules.role;
    default:
      veltra::fatal("home group rules: no flag at index " + std::to_string(index));
  }
}

HomeGroupRulesMapRecord to_record(const HomeGroupRulesMap& rules) {
  HomeGroupRulesMapRecord record;
  for (const auto& [key, rule] : rules) {
    HomeGroupRulesEntry& entry = *record.add_entries();
    entry.set_group_key(key);
    // A rule with all flags off keeps its key but gets no rules message. The key must stay: a
    // group missing from the map falls back to the defaults, which are not all off.
    if (rule == HomeGroupRules{false, false, false, false, false}) continue;
    HomeGroupRulesRecord& flags = *entry.mutable_rules();
    flags.set_dm_fr(rule.dm_fr);
    flags.set_all(rule.all);
    flags.set_everyone(rule.everyone);
    flags.set_you(rule.you);
    flags.set_role(rule.role);
  }
  return record;
}

HomeGroupRulesMap from_record(const HomeGroupRulesMapRecord& record) {
  HomeGroupRulesMap rules;
  for (const HomeGroupRulesEntry& entry : record.entries()) {
    const HomeGroupRulesRecord& flags = entry.rules();  // absent: every flag false
    // Filled by position, so the order must match the struct's fields. If a key occurs twice, the
    // later entry wins.
    rules[entry.group_key()] = {flags.dm_fr(), flags.all(), flags.everyone(), flags.you(), flags.role()};
  }
  return rules;
}

}  // namespace

bool rule_flag(const HomeGroupRules& rules, std::size_t index) {
  // flag_slot needs a mutable object, so the read goes through a copy.
  HomeGroupRules copy = rules;
  return *flag_slot(copy, index);
}

void set_rule_flag(HomeGroupRules& rules, std::size_t index, bool value) { *flag_slot(rules, index) = value; }

std::string encode_home_group_rules(const HomeGroupRulesMap& rules) {
  return to_record(rules).SerializeAsString();
}

std::optional<HomeGroupRulesMap> decode_home_group_rules(std::string_view bytes) {
  HomeGroupRulesMapRecord record;
  // Malformed bytes give none, while empty input parses as an empty map.
  if (!record.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) return std::nullopt;
  return from_record(record);
}

HomeGroupRulesMap load_home_group_rules() {
  auto record = app_client_store::get_value<HomeGroupRulesMapRecord>(kHomeGroupRulesKey);
  // Nothing stored also gives an empty map, so each group then follows the defaults.
  return record ? from_record(*record) : HomeGroupRulesMap{};
}

void save_home_group_rules(const HomeGroupRulesMap& rules) {
  app_client_store::set_value(kHomeGroupRulesKey, to_record(rules));
}

void spawn_notification_prefs_push(const std::string& group_key, const HomeGroupRules& rule) {
  // DM/FR is left out of the push; only the other four flags are sent.
  identity::spawn_for_session(groups_api::push_notification_prefs(
      group_key, groups_api::NotificationPrefs{rule.all, rule.everyone, rule.you, rule.role}));
}

void change_group_rule(veltra::Signal<HomeGroupRulesMap> rules, const std::string& group_key,
                       std::size_t index, bool value) {
  HomeGroupRulesMap map = rules.peek();
  // A group seen for the first time starts from the default flags and then has this one changed,
  // so its other flags are stored as defaults too.
  HomeGroupRules& rule = map.try_emplace(group_key).first->second;
  set_rule_flag(rule, index, value);
  const HomeGroupRules changed = rule;
  rules.set(map);
  spawn_notification_prefs_push(group_key, changed);
  save_home_group_rules(map);
}

}  // namespace tavik::home_settings
