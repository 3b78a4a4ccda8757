#include "src/ui/settings/block_list/block_list_page.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/vdom/html.h"

namespace tavik::settings_block_list {

namespace {

using namespace veltra::html;
using Names = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view kMonospace = "ui-monospace, SFMono-Regular, Menlo, monospace";

BlockedRow row_for(std::string id, const std::optional<std::string>& username) {
  if (username && !username->empty()) return {id, "@" + *username, false};
  std::string name = id;
  return {std::move(id), std::move(name), true};
}

std::optional<std::string> name_in(const Names& names, std::string_view id) {
  auto found = names.find(id);
  if (found == names.end()) return std::nullopt;
  return found->second;
}

std::vector<BlockedRow> sorted(std::vector<BlockedRow> rows) {
  std::ranges::sort(rows, {}, &BlockedRow::id);
  return rows;
}

veltra::Element section_head(std::string_view title) {
  return div({style("padding: 16px 4px 8px;")},
             h3({style("margin: 0; font-size: 13px; font-weight: 600; color: var(--tc-text-secondary); "
                       "text-transform: uppercase; letter-spacing: 0.4px;")},
                std::string(title)));
}

veltra::Element blocked_card(const std::vector<BlockedRow>& rows, bool read_only) {
  if (rows.empty()) {
    return div({id("block-list-empty"),
                style("background: var(--tc-bg-primary); border-radius: 12px; padding: 40px 20px; "
                      "text-align: center; color: var(--tc-text-secondary);")},
               "No one is blocked.");
  }
  std::vector<veltra::Element> items;
  for (const BlockedRow& row : rows) {
    std::string name_style =
        "font-size: 14px; font-weight: 600; color: var(--tc-text-primary); overflow: "
        "hidden; text-overflow: ellipsis; white-space: nowrap;";
    if (row.bare_id) name_style += " font-family: " + std::string(kMonospace) + ";";
    items.push_back(div(
        {key(row.id), attr("data-blocked-row", row.id),
         style(
             "display: flex; align-items: center; gap: 12px; padding: 12px 16px; border-bottom: 0.5px solid "
             "var(--tc-separator);")},
        div({style("flex: 1; min-width: 0; display: flex; flex-direction: column; gap: 2px;")},
            div({attr("data-blocked-name", "1"), style(name_style)}, row.name),
            div({style("font-size: 12px; color: var(--tc-text-secondary);")}, "Blocked")),
        read_only
            ? veltra::empty()
            : button({type("button"), attr("data-unblock", row.id),
                      style("padding: 6px 14px; border-radius: 999px; border: 1px solid var(--tc-accent); "
                            "background: transparent; color: var(--tc-accent); font-size: 13px; "
                            "font-weight: 600; cursor: pointer; flex-shrink: 0;"),
                      on_click([id = row.id] { friend_state::remove_blocked_user(id); })},
                     "Unblock")));
  }
  return div(
      {id("block-list"), style("background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden;")},
      std::move(items));
}

// Where an inspected reaction was left: the group's name, else the direct
// chat's peer, else the chat id.
std::string reaction_place(std::string_view chat_id) {
  for (const wire::UserGroupRecord& group : le_inspect_data::LE_INSPECT_GROUPS.read()) {
    if (group.id() == chat_id) return group.name().empty() ? group.id() : group.name();
  }
  for (const models::DmChannelSummary& dm : le_inspect_data::LE_INSPECT_DM_CHANNELS.read()) {
    if (dm.channel_id != chat_id) continue;
    if (!dm.peer_username.empty()) return "@" + dm.peer_username;
    if (!dm.peer_display_name.empty()) return dm.peer_display_name;
  }
  return std::string(chat_id);
}

// Account id -> the username the inspected friend graph gives that entry.
Names inspected_friend_usernames() {
  Names names;
  const auto& graph = le_inspect_data::LE_INSPECT_FRIENDS.read();
  if (!graph) return names;
  for (const auto* list : {&graph->accepted_rich, &graph->sent_rich, &graph->received_rich,
                           &graph->removed_rich, &graph->blocked_rich}) {
    for (const models::FriendEntry& entry : *list) {
      if (entry.tavikaccountid && entry.username && !entry.username->empty())
        names[*entry.tavikaccountid] = *entry.username;
    }
  }
  return names;
}

veltra::Element reported_section(const wire::UserStateSnapshot& state) {
  Names names = inspected_friend_usernames();
  for (const models::DmChannelSummary& dm : le_inspect_data::LE_INSPECT_DM_CHANNELS.read()) {
    if (!dm.peer_tavikaccountid.empty() && !dm.peer_username.empty())
      names[dm.peer_tavikaccountid] = dm.peer_username;
  }
  std::vector<veltra::Element> rows;
  for (const std::string& id : state.reported_users_by_tavikaccountid()) {
    const BlockedRow row = row_for(id, name_in(names, id));
    rows.push_back(
        div({attr("data-reported-row", id),
             style("padding: 12px 16px; border-bottom: 0.5px solid var(--tc-separator); font-size: 14px; "
                   "font-family: " +
                   std::string(kMonospace) + "; color: var(--tc-text-primary);")},
            row.name));
  }
  return div(
      {id("le-reported")}, section_head("Reported by this account"),
      div({style("background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden; margin-bottom: "
                 "12px;")},
          std::move(rows)));
}

veltra::Element reactions_section(const wire::UserStateSnapshot& state) {
  std::vector<veltra::Element> rows;
  for (const wire::MessageReaction& reaction : state.my_reactions()) {
    rows.push_back(div(
        {attr("data-reaction-row", "1"),
         style(
             "display: flex; align-items: center; gap: 10px; padding: 12px 16px; border-bottom: 0.5px solid "
             "var(--tc-separator);")},
        span({style("font-size: 18px;")}, reaction.emoji()),
        div({style("display: flex; flex-direction: column; min-width: 0; font-size: 13px;")},
            div({style("font-weight: 600; color: var(--tc-text-primary);")},
                reaction_place(reaction.chat_id())),
            div({style("color: var(--tc-text-secondary);")},
                "on message #" + std::to_string(reaction.message_id())))));
  }
  return div({id("le-reactions")}, section_head("Message reactions"),
             div({style("background: var(--tc-bg-primary); border-radius: 12px; overflow: hidden;")},
                 std::move(rows)));
}

}  // namespace

std::vector<BlockedRow> blocked_rows() {
  std::vector<BlockedRow> rows;
  if (le_mode::is_le_mode_active()) {
    const Names names = inspected_friend_usernames();
    if (const auto& graph = le_inspect_data::LE_INSPECT_FRIENDS.read()) {
      for (const std::string& id : graph->blocked) rows.push_back(row_for(id, name_in(names, id)));
    }
    return sorted(std::move(rows));
  }
  for (const std::string& id : friend_state::BLOCKED_USERS.read()) {
    const auto profile = api::cached_profile(id);
    rows.push_back(
        row_for(id, profile && profile->has_username() ? std::optional(profile->username()) : std::nullopt));
  }
  return sorted(std::move(rows));
}

veltra::Element BlockListPage() {
  const bool le = le_mode::is_le_mode_active();
  std::vector<veltra::Element> parts;
  parts.push_back(div(
      {style(
          "background: var(--tc-bg-primary); border-radius: 12px; padding: 14px 16px; margin-bottom: 12px; "
          "font-size: 13px; color: var(--tc-text-secondary); line-height: 1.45;")},
      "Blocks are bound to the universal account identity \u2014 the durable per-account id. Even if the "
      "other "
      "party changes their username or phone number, the block stays in place because the account id never "
      "changes."));
  parts.push_back(blocked_card(blocked_rows(), le));
  if (le) {
    if (const auto& state = le_inspect_data::LE_INSPECT_STATE.read()) {
      if (state->reported_users_by_tavikaccountid_size() > 0) parts.push_back(reported_section(*state));
      if (state->my_reactions_size() > 0) parts.push_back(reactions_section(*state));
    }
  }
  return div({id("block-list-page")}, std::move(parts));
}

}  // namespace tavik::settings_block_list
