/*
 * Turns what the message rows report into changes of the chat view's state. Row controls call the
 * callbacks from row_actions directly, while jumps and sender cards wait in signals that the
 * effects of use_row_answers read, clear and pass on to the view's callbacks. A search hit in
 * another chat takes that second path too, as a jump target.
 */
#include "src/ui/chat_view/mod/row_answers.h"

#include <cstdint>
#include <string>
#include <utility>

#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/message_menu/message_menu.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/chat_view/mod/chat_view_effects.h"
#include "src/ui/chat_view/mod/menu_answers.h"
#include "src/ui/state/member_names/display_name_in_chat.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {

message_row::RowActions row_actions(const ChatViewProps& p, const ChatViewState& s) {
  // Without a group id the chat's own id serves for the label lookup in mention_member.
  const std::string group_id = p.group_id.empty() ? p.chat_id : p.group_id;
  const bool home_or_self = p.chat_id == "home" || p.chat_id == "self";
  return {
      .toggle_reaction = [open = s.conversation](std::uint32_t id,
                                                 std::string emoji) { toggle_reaction(open, id, emoji); },
      .add_reaction = [s](std::uint32_t id) { open_reaction_picker(s, id); },
      .mention = [s, group_id](std::string account) { mention_member(s, group_id, account); },
      // Home and the own notes send through the note sync, which resends by itself.
      .retry_send = home_or_self
                        ? veltra::Callback<std::uint32_t>()
                        : [open = s.conversation](std::uint32_t id) { conversation::retry_unsent(open, id); },
      .remove_unsent =
          home_or_self ? veltra::Callback<std::uint32_t>()
                       : [open = s.conversation](std::uint32_t id) { conversation::remove_unsent(open, id); },
  };
}

void mention_member(const ChatViewState& s, std::string_view group_id, std::string_view account_id) {
  const auto label = member_names::chat_member_label(group_id, account_id);
  if (!label) return;
  std::string text = message_row::mention_text(s.composer.composer_text.peek(), *label);
  s.composer.composer_text.set(text);
  // The same text goes to the signal and to set_composer_text, so the two agree; "hi" and the
  // label "Ann" give "hi@Ann ".
  set_composer_text(text);
  s.composer_focus.set(true);
}

void open_search_hit(const ChatViewState& s, std::string_view chat_id, std::string_view hit_chat,
                     std::uint64_t target) {
  // The open chat is matched by the id in the props and by the conversation's present key, since
  // the two can differ once a send has moved the chat to a new id.
  if (hit_chat.empty() || hit_chat == chat_id || hit_chat == s.conversation.chat_key.peek()) {
    s.focus_target.set(target);
    s.focus_reached.set(false);
    return;
  }
  // The jump target holds a signed number, and a larger value would turn negative in the cast
  // below.
  if (target > static_cast<std::uint64_t>(INT64_MAX)) return;
  s.jump_target.set(message_row::JumpTarget{
      std::string(hit_chat), chat_list::known_chat_title(hit_chat).value_or(std::string(hit_chat)),
      static_cast<std::int64_t>(target)});
}

void use_row_answers(const ChatViewProps& p, const ChatViewState& s) {
  veltra::use_effect([jump = s.jump_target, open = p.callbacks.on_open_listed_chat] {
    const auto target = jump.read();
    if (!target) return;
    // Cleared before the chat is opened. The clearing changes a signal this effect reads, and the
    // rerun stops at the empty target, so one jump opens one chat.
    jump.set(std::nullopt);
    open(target->chat_id, target->message_number);
  });
  veltra::use_effect([card = s.sender_card, chat_id = p.chat_id, open = p.callbacks.on_open_contact] {
    message_row::SenderCard shown = card.read();
    // A default card means that none is waiting; this is also where the rerun caused by the
    // clearing below ends.
    if (shown == message_row::SenderCard{}) return;
    card.set(message_row::SenderCard{});
    std::string account = shown.account_id;
    // A card without an account falls back to the peer of a direct chat. When there is none
    // either, the card is still cleared but no contact opens.
    if (account.empty()) account = dm_peer_id(chat_id).value_or("");
    if (!account.empty()) open(account, shown.display_name, false);
  });
}

}  // namespace tavik::chat_view
