/*
 * Renders the bottom sheet that lists who reacted to the message named by `reactions_target`. A
 * render looks the message up in the open conversation, joins its entry in the shared index with
 * the user's own emojis, sorts the result into groups, and draws the tabs plus the rows of one
 * group. The groups are not kept between renders; the state holds just the target and the chosen
 * tab's position. Setting the target to nullopt closes the sheet.
 */
#include "src/ui/chat_view/message_menu/reactions_sheet.h"

#include <algorithm>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/overlay.h"
#include "src/ui/emoji_catalog/emoji_catalog.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/member_names/account_display_name.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

constexpr components::OverlayLook kSheetLook{
    .z_index = 5099, .backdrop = "rgba(0,0,0,0.45)", .padding = "0", .align_items = "flex-end"};
constexpr const char* kCard =
    "background: #000000; color: {}; border-top: 0.5px solid {}; border-radius: 16px 16px 0 0; padding: 18px "
    "18px calc(var(--safe-area-bottom-effective, env(safe-area-inset-bottom, 0px)) + 18px); width: 100%; "
    "max-width: 480px; max-height: 72vh; overflow-y: auto; box-shadow: 0 -8px 32px rgba(0,0,0,0.5);";
constexpr const char* kTitle = "font-size: 16px; font-weight: 700; margin-bottom: 4px;";
constexpr const char* kClose =
    "margin-top: 14px; padding: 10px 14px; border-radius: 10px; background: #000000; border: 1px solid "
    "rgba(255,255,255,0.18); color: white; font-size: 14px; font-weight: 700; cursor: pointer; text-align: "
    "center;";
constexpr const char* kEmpty = "font-size: 13px; color: {}; line-height: 1.5; margin-top: 8px;";
constexpr const char* kTabs =
    "display: flex; flex-wrap: wrap; gap: 6px; padding: 10px 0 8px; border-top: 0.5px solid {}; "
    "border-bottom: 0.5px solid {}; margin-bottom: 6px;";
constexpr const char* kTab =
    "display: flex; align-items: center; gap: 5px; padding: 4px 9px; border-radius: 999px; background: {}; "
    "border: 1px solid {}; cursor: pointer; flex-shrink: 0;";
// Without pointer events the picture lets a tap reach the tab around it.
constexpr const char* kTabImage = "width: 18px; height: 18px; pointer-events: none;";
constexpr const char* kTabCount = "font-size: 12px; font-weight: 700; color: {};";
constexpr const char* kGroupHeader =
    "display: flex; align-items: center; gap: 8px; padding: 2px 0 10px; color: {}; font-size: 13px; "
    "font-weight: 600;";
constexpr const char* kHeaderImage = "width: 20px; height: 20px; pointer-events: none;";
constexpr const char* kRow =
    "display: flex; align-items: center; gap: 10px; padding: 7px 2px; cursor: pointer;";
// `min-width: 0` lets the column shrink below its text's width; without it a long name would push
// the row wider instead of ending in an ellipsis.
constexpr const char* kRowColumn = "display: flex; flex-direction: column; min-width: 0;";
constexpr std::uint32_t kAvatarSize = 34;

std::string emoji_src(std::string_view emoji) {
  return emoji_catalog::emoji_picture_src(emoji_catalog::emoji_picture_code(emoji));
}

void close_sheet(const MessageMenuState& s) { s.reactions_target.set(std::nullopt); }

// The key the shared map files the message under, and the emojis the user's
// own list holds for it.
struct MessageReactions {
  api::ReactionMap indexed;
  std::set<std::string> own_emojis;
};

// Finds the message by its row id and collects both sources of its reactions. A message that is
// not in the list gives two empty containers, and the sheet then shows its empty text.
MessageReactions message_reactions(const conversation::Conversation& open, std::uint32_t local_id) {
  MessageReactions out;
  const auto& items = open.messages.read().items.list();
  const auto found =
      std::ranges::find_if(items, [&](const wire::ChatMessage& m) { return m.id() == local_id; });
  if (found == items.end()) return out;
  const wire::ChatMessage& m = *found;
  const std::string chat = m.source_chat_id().empty() ? open.chat_key.read() : m.source_chat_id();
  // The server's id wins, then the source id, then the row's own id; the index and the user's list
  // are both searched with this one value. A message with id 1 and server id 900 is looked up as
  // {chat, 900}.
  std::int64_t target = m.id();
  if (m.server_message_id() > 0) {
    target = static_cast<std::int64_t>(m.server_message_id());
  } else if (m.source_message_id() > 0) {
    target = m.source_message_id();
  }
  const auto& index = api::REACTION_INDEX.read();
  if (const auto entry = index.find(api::MessageKeyView{chat, target}); entry != index.end())
    out.indexed = entry->second;
  const auto account = identity::signed_in_account_id();
  // The user's own emojis come from two places: chips on the message that list the signed-in
  // account, and the stored list of own reactions below. Either is enough, and the set keeps an
  // emoji found in both once. Signed out, the chips add nothing.
  for (const auto& chip : m.reactions()) {
    if (account && std::ranges::find(chip.tavikaccountid(), *account) != chip.tavikaccountid().end())
      out.own_emojis.insert(chip.emoji());
  }
  for (const user_content::MyReaction& r : user_content::MY_REACTIONS.read()) {
    if (r.chat_id == chat && r.msg_id == static_cast<std::int32_t>(target)) out.own_emojis.insert(r.emoji);
  }
  return out;
}

std::string reactor_name(const std::string& account) {
  if (account == kSelfReactor) return profile::display_name_or_you();
  std::string name = member_names::account_display_name(account);
  // An account without a known name shows its id, so the row still has text.
  return name.empty() ? account : name;
}

veltra::Element tabs(const MessageMenuState& s, const std::vector<ReactionGroup>& groups, std::size_t shown) {
  using namespace veltra::html;
  std::vector<veltra::Element> items;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const bool on = i == shown;
    // The key follows the emoji, but the tap stores the position. When the groups change, a stored
    // 1 means whichever group is second by then.
    items.push_back(div({key("etab-" + groups[i].emoji), attr("data-reaction-tab", groups[i].emoji),
                         style(fmt::format(kTab, on ? "rgba(88,101,242,0.30)" : "rgba(255,255,255,0.06)",
                                           on ? "var(--tc-accent)" : "transparent")),
                         on_click([tab = s.reactions_tab, i] { tab.set(static_cast<std::uint32_t>(i)); })},
                        img({src(emoji_src(groups[i].emoji)), alt(groups[i].emoji), style(kTabImage)}),
                        span({style(fmt::format(kTabCount, "var(--tc-text-primary)"))},
                             std::to_string(groups[i].accounts.size()))));
  }
  return div({style(fmt::format(kTabs, "var(--tc-separator)", "var(--tc-separator)"))}, std::move(items));
}

veltra::Element reactor_row(const MessageMenuProps& p, const MessageMenuState& s,
                            const std::string& account) {
  using namespace veltra::html;
  const std::string name = reactor_name(account);
  components::AvatarProps avatar{.name = name, .size = kAvatarSize};
  // kSelfReactor is a marker and no account id, so the avatar needs the real one here; it is empty
  // when nobody is signed in.
  if (account == kSelfReactor) {
    avatar.account_id = identity::signed_in_account_id().value_or("");
  } else {
    avatar.account_id = account;
  }
  return div({key("rr-" + account), attr("data-reactor", account), style(kRow),
              on_click([p, s, account, name] { on_reactor_row(p, s, account, name); })},
             veltra::component(components::Avatar, std::move(avatar)),
             div({style(kRowColumn)}, span({class_("tc-nowrap-ellipsis")}, name)));
}

}  // namespace

// Merges through an ordered map of ordered sets, which gives the sorting and drops duplicates. The
// order is by bytes, so "__self__" comes before ids that begin with a lowercase letter.
std::vector<ReactionGroup> reaction_groups(const api::ReactionMap& indexed,
                                           const std::set<std::string>& own_emojis,
                                           std::string_view own_account) {
  std::map<std::string, std::set<std::string>> by_emoji;
  for (const auto& [emoji, accounts] : indexed) by_emoji[emoji].insert(accounts.begin(), accounts.end());
  for (const std::string& emoji : own_emojis) {
    // `operator[]` makes the group when the index lacks the emoji. The user's account id is then
    // swapped for kSelfReactor, so the user is not counted twice: {own, A} becomes {kSelfReactor,
    // A}, still 2.
    std::set<std::string>& accounts = by_emoji[emoji];
    if (!own_account.empty()) accounts.erase(std::string(own_account));
    accounts.insert(std::string(kSelfReactor));
  }
  std::vector<ReactionGroup> groups;
  for (auto& [emoji, accounts] : by_emoji) {
    // An indexed emoji can have no accounts; dropping it here avoids a tab that counts 0 and gives
    // the shown group at least one row.
    if (accounts.empty()) continue;
    groups.push_back({emoji, {accounts.begin(), accounts.end()}});
  }
  return groups;
}

std::size_t shown_reaction_tab(std::uint32_t chosen, std::size_t group_count) {
  // Zero must be handled first: `group_count - 1` is unsigned and would wrap to a huge value. With
  // groups left, a chosen 5 of 2 groups gives 1.
  if (group_count == 0) return 0;
  return std::min<std::size_t>(chosen, group_count - 1);
}

std::string reaction_count_label(std::size_t count) {
  return fmt::format("{} {}", count, count == 1 ? "reaction" : "reactions");
}

// Both closes come before the account check, so a row that opens no card still dismisses the sheet
// and the menu.
void on_reactor_row(const MessageMenuProps& p, const MessageMenuState& s, const std::string& account,
                    const std::string& name) {
  close_sheet(s);
  s.menu_target.set(-1);
  // The user's own row, or a name the index kept for an account, has no card.
  if (account == kSelfReactor || !api::parse_account_id(account)) return;
  p.on_open_contact(account, name, false);
}

veltra::Element reactions_sheet(const MessageMenuProps& p, const MessageMenuState& s) {
  using namespace veltra::html;
  const std::optional<ReactionsTarget>& target = s.reactions_target.read();
  if (!target) return veltra::empty();
  const MessageReactions reactions = message_reactions(p.conversation, target->message_id);
  const std::vector<ReactionGroup> groups =
      reaction_groups(reactions.indexed, reactions.own_emojis, identity::signed_in_account_id().value_or(""));

  std::vector<veltra::Element> content;
  content.push_back(div({style(kTitle)}, "Reactions"));
  if (groups.empty()) {
    content.push_back(
        div({attr("data-reactions-empty", "1"), style(fmt::format(kEmpty, "var(--tc-text-secondary)"))},
            fmt::format("No one has reacted to {}'s message yet.", target->sender_name)));
  } else {
    // The clamped position is not written back, so `reactions_tab` may stay past the end; index
    // `groups` with `shown`, not with the stored value.
    const std::size_t shown = shown_reaction_tab(s.reactions_tab.read(), groups.size());
    const ReactionGroup& group = groups[shown];
    content.push_back(tabs(s, groups, shown));
    content.push_back(div(
        {attr("data-reactions-header", "1"), style(fmt::format(kGroupHeader, "var(--tc-text-secondary)"))},
        img({src(emoji_src(group.emoji)), alt(group.emoji), style(kHeaderImage)}),
        span({}, reaction_count_label(group.accounts.size()))));
    for (const std::string& account : group.accounts) content.push_back(reactor_row(p, s, account));
  }
  content.push_back(div(
      {attr("data-app-test", "reactions-close"), style(kClose), on_click([s] { close_sheet(s); })}, "Close"));
  // The overlay's own close and the Close button do the same thing: they clear the sheet's target
  // and leave `menu_target` alone, unlike a tap on a row.
  return components::overlay(
      {.name = "reactions",
       .look = kSheetLook,
       .on_close = [s] { close_sheet(s); },
       .card_style = fmt::format(kCard, "var(--tc-text-primary)", "var(--tc-separator)")},
      std::move(content));
}

}  // namespace tavik::chat_view
