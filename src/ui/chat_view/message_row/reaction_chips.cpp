/*
 * Gathers a message's reactions into counted chips and draws them as a row. merged_reaction_chips
 * collects account ids per emoji from the message, the pending index and, on request, the user's
 * own reactions; reaction_row takes a list of chips by value and builds the elements. Accounts are
 * collected into sets before anything is counted, so an account named by several sources counts
 * once. The collecting step borrows its strings from the arguments, while the finished chips own
 * theirs.
 */
#include "src/ui/chat_view/message_row/reaction_chips.h"

#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "src/ui/components/icons.h"
#include "src/ui/emoji_catalog/emoji_catalog.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {

namespace {

constexpr const char* kReactionRow = "display: flex; gap: 4px; margin-top: 4px; flex-wrap: wrap;";
constexpr const char* kChip =
    "display: flex; align-items: center; gap: 3px; padding: 2px 8px; border-radius: 12px; background: {}; "
    "border: 1px solid {}; font-size: 13px; cursor: {};";
// With pointer events off, a click on the picture lands on the chip around it, which holds the
// handler.
constexpr const char* kChipPicture = "width: 17px; height: 17px; pointer-events: none;";
constexpr const char* kChipCount = "color: {}; font-weight: 600;";
constexpr const char* kAddButton =
    "display: flex; align-items: center; padding: 2px 7px; border-radius: 12px; background: {}; border: 1px "
    "solid transparent; cursor: pointer; opacity: 0.6;";
constexpr const char* kAddIcon = "display: flex; align-items: center; color: {}; pointer-events: none;";

bool holds(const user_content::MyReactions& mine, std::string_view chat, std::int64_t message,
           std::string_view emoji) {
  // The set keeps message ids in 32 bits, as the user state carries them.
  return mine.contains(user_content::MyReactionKey{chat, static_cast<std::int32_t>(message), emoji});
}

// Every emoji `mine` holds for the message.
template <typename Add>
void each_own(const user_content::MyReactions& mine, std::string_view chat, std::int64_t message, Add add) {
  const auto id = static_cast<std::int32_t>(message);
  // An empty emoji sorts before the others, so the walk starts at the message's first entry and
  // ends at the first one of another chat or id. This relies on the set ordering by chat, then id,
  // then emoji.
  for (auto it = mine.lower_bound(user_content::MyReactionKey{chat, id, {}});
       it != mine.end() && it->chat_id == chat && it->msg_id == id; ++it)
    add(it->emoji);
}

}  // namespace

std::vector<ReactionChip> merged_reaction_chips(const wire::ChatMessage& m, std::string_view chat_id,
                                                const api::ReactionIndex& pending,
                                                std::string_view own_account,
                                                const user_content::MyReactions& mine, bool own_from_list) {
  // Views compare as unsigned bytes, which gives the chip order: F0 9F 91 8D (thumb) comes before
  // F0 9F 98 82 (laughing face). They point into the arguments' strings, which must stay in place
  // until the chips are built.
  std::map<std::string_view, std::set<std::string_view>> accounts;
  for (const wire::ChatMessageReaction& r : m.reactions()) {
    // An emoji gets an entry here even when its account list is empty; the loop that builds the
    // chips drops such entries.
    auto& set = accounts[r.emoji()];
    for (const std::string& account : r.tavikaccountid()) set.insert(account);
  }
  const bool has_source = m.has_source_chat_id() && m.has_source_message_id();
  std::optional<api::MessageKeyView> key;
  // The source key replaces the row's own: with source id 44 and server id 900, only the pending
  // reactions under 44 are read. With neither key, `pending` is not consulted.
  if (has_source) {
    key = api::MessageKeyView{m.source_chat_id(), m.source_message_id()};
  } else if (m.has_server_message_id()) {
    key = api::MessageKeyView{chat_id, m.server_message_id()};
  }
  if (key) {
    if (auto found = pending.find(*key); found != pending.end()) {
      for (const auto& [emoji, ids] : found->second) {
        auto& set = accounts[emoji];
        for (const std::string& account : ids) set.insert(account);
      }
    }
  }
  // An account already listed leaves the count as it is. Without the check for an empty account, a
  // signed-out user would be counted as one more account.
  if (own_from_list && !own_account.empty()) {
    const auto add = [&](const std::string& emoji) { accounts[emoji].insert(own_account); };
    if (has_source) each_own(mine, m.source_chat_id(), m.source_message_id(), add);
    if (m.has_server_message_id()) each_own(mine, chat_id, m.server_message_id(), add);
  }
  std::vector<ReactionChip> chips;
  for (const auto& [emoji, ids] : accounts) {
    if (ids.empty()) continue;
    bool is_mine = false;
    if (!own_account.empty()) {
      for (const wire::ChatMessageReaction& r : m.reactions()) {
        if (r.emoji() != emoji) continue;
        for (const std::string& account : r.tavikaccountid()) is_mine = is_mine || account == own_account;
      }
    }
    // A hit here marks the chip without touching its count: a list of one other account plus an
    // entry in `mine` gives count 1, marked, unless `own_from_list` added the user above.
    is_mine = is_mine || (has_source && holds(mine, m.source_chat_id(), m.source_message_id(), emoji)) ||
              (m.has_server_message_id() && holds(mine, chat_id, m.server_message_id(), emoji)) ||
              holds(mine, chat_id, m.id(), emoji);
    chips.push_back({std::string(emoji), static_cast<std::uint32_t>(ids.size()), is_mine});
  }
  return chips;
}

veltra::Element reaction_row(ReactionRowInput in) {
  using namespace veltra::html;
  // Without chips the add button is left out too, even where the user may post.
  if (in.chips.empty()) return veltra::empty();
  std::vector<veltra::Element> items;
  for (ReactionChip& chip : in.chips) {
    const std::string code = emoji_catalog::emoji_picture_code(chip.emoji);
    const std::string look =
        fmt::format(kChip, chip.mine ? "#111214" : "var(--tc-accent-bg)",
                    chip.mine ? "#4B4D52" : "transparent", in.can_post ? "pointer" : "default");
    // The handler holds its own copies because `in` is gone by the time a click comes. Stopping
    // propagation keeps the click from the row, whose own click would close the menu or clear the
    // selection.
    items.push_back(
        div({attr("data-reaction-chip", chip.emoji), chip.mine ? attr("data-mine", "1") : Attr::nothing(),
             style(look),
             on_click(
                 [toggle = in.on_toggle, id = in.local_id, emoji = chip.emoji, can_post = in.can_post] {
                   if (can_post) toggle(id, emoji);
                 },
                 Propagation::Stop)},
            img({src(emoji_catalog::emoji_picture_src(code)), alt(chip.emoji), style(kChipPicture)}),
            span({style(fmt::format(kChipCount, chip.mine ? "var(--tc-text-primary)" : "var(--tc-accent)"))},
                 std::to_string(chip.count))));
  }
  if (in.can_post) {
    items.push_back(
        div({attr("data-add-reaction", "1"), style(fmt::format(kAddButton, "var(--tc-accent-bg)")),
             on_click([add = in.on_add, id = in.local_id] { add(id); }, Propagation::Stop)},
            span({style(fmt::format(kAddIcon, "var(--tc-text-secondary)")),
                  dangerous_inner_html(components::icon(components::Icon::EmojiPlus, {.size = 18}))})));
  }
  return div({attr("data-reactions", "1"), style(kReactionRow)}, std::move(items));
}

}  // namespace tavik::chat_view::message_row
