/*
 * Holds one fixed table of powers and answers each lookup by scanning it. Labels lead to
 * descriptions and server keys, and keys lead back to labels, so a row edited here changes every
 * direction at once. The results are copies, so callers hold nothing that points into the table.
 * The comparisons are exact, with no trimming or case folding.
 */
#include "src/ui/state/roles_powers/power_catalogue.h"

#include <array>

namespace tavik::roles_powers {

namespace {

struct GroupPower {
  std::string_view label;
  // An empty key marks a power that has no server name, and both key lookups have to treat it as
  // absent.
  std::string_view key;  // empty: none
  std::string_view description;
};

// Row order is the order power_catalogue() returns. The size is explicit, so a new row needs the
// count raised with it, while a count above the number of rows would leave blank entries at the
// end.
constexpr std::array<GroupPower, 14> kPowers{{
    {kGroupOwnerPower, "",
     "Holds every power. Singleton role \u2014 granting it transfers ownership and demotes you."},
    {"Kick members", "kick", "Remove a member from this group. They can rejoin if re-invited."},
    {"Ban members", "ban", "Block a member permanently \u2014 they cannot rejoin this group."},
    {"Mute members", "mute",
     "Silence a member for a moderator-chosen duration (5 minutes up to 24 hours max). They stay in the "
     "group "
     "but cannot send messages while muted."},
    {"Delete messages", "delete_messages",
     "Delete ANY member's message in this group, at any time. Every member can already delete their OWN "
     "messages without this power."},
    {"Pin messages", "pin", "Pin or unpin a message at the top of a channel."},
    {kManageChannelsPower, "manage_channels",
     "Create, rename, reorder, lock, or remove channels and categories, and edit which group roles can VIEW "
     "and POST in each channel (the \u201cwho can view and post?\u201d editor in channel edit mode)."},
    {"Manage roles", "manage_roles", "Create custom roles and assign them to members."},
    {"Edit role", "grant_roles",
     "Create, rename, and delete custom roles (the role-builder) \u2014 not just leaders."},
    {kNameColorPower, "name_color",
     "Set any member's name colour in this group \u2014 their own included; without this power a member "
     "cannot even recolour themselves. Cosmetic only: a colour grants no moderation power."},
    {"Manage powers", "manage_powers",
     "Grant or revoke individual powers (except Group owner) on other members."},
    {"Edit group info", "manage_group",
     "Change the group's name, bio, and photo. (Group URL is system-assigned and not editable.)"},
    {"Edit welcome lobby", "edit_welcome_lobby",
     "Edit the Welcome Lobby agreement (the Terms & Conditions new members must accept before they gain "
     "access "
     "to the group)."},
    {"Invite members", "invite", "Share the group invite link or pull friends in via the Invite modal."},
}};

// The pointer leads into the constant table and stays valid for the whole run; null means the text
// is not a label.
const GroupPower* by_label(std::string_view label) {
  for (const GroupPower& power : kPowers)
    if (power.label == label) return &power;
  return nullptr;
}

}  // namespace

std::vector<std::string> power_catalogue() {
  std::vector<std::string> labels;
  for (const GroupPower& power : kPowers) labels.emplace_back(power.label);
  return labels;
}

std::string power_description(std::string_view label) {
  const GroupPower* power = by_label(label);
  return power ? std::string(power->description) : std::string();
}

std::optional<std::string> power_key_for_label(std::string_view label) {
  const GroupPower* power = by_label(label);
  // Covers two cases with one answer: text that is no label, and the owner row with its empty key.
  if (!power || power->key.empty()) return std::nullopt;
  return std::string(power->key);
}

std::optional<std::string> power_label_for_key(std::string_view key) {
  // Without this check an empty key would match the owner row, whose key is empty too, and come
  // back as "Group owner".
  if (key.empty()) return std::nullopt;
  // This second key has no row of its own, so it is matched before the scan. The way back differs:
  // "Manage channels" gives "manage_channels".
  if (key == "manage_channel_access") return std::string(kManageChannelsPower);
  for (const GroupPower& power : kPowers)
    if (power.key == key) return std::string(power.label);
  return std::nullopt;
}

}  // namespace tavik::roles_powers
