/*
 * Turns what the user picks in the message menu into writes on the chat view's signals.
 * `message_menu_props` hands the menu a set of callbacks, each holding its own copy of the state,
 * and the longer ones call the functions above it. Muting and kicking go no further here than
 * storing a `MemberTarget` for their dialogs.
 */
#include "src/ui/chat_view/mod/menu_answers.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "src/ui/body_markers/preview.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/state/member_names/display_name_in_chat.h"

namespace tavik::chat_view {

namespace {

// The chat key is read when the user picks the action, not when the props are built. The audit
// line later goes to this chat, even if the view has moved on by then.
MemberTarget member_target(const ChatViewState& s, const std::string& group_key, std::string member,
                           std::string reference) {
  return MemberTarget{.group_id = group_key,
                      .chat_id = s.conversation.chat_key.peek(),
                      .member = std::move(member),
                      .reference = std::move(reference)};
}

}  // namespace

void reply_to_message(const ChatViewState& s, std::string_view author, const wire::ChatMessage& m) {
  s.composer.reply_target.set(fmt::format("{}: {}", author, body_markers::chat_preview_text(m.text())));
  // The integer type tells which kind of id is stored: unsigned 64-bit for a server id, signed
  // 32-bit for a local one. A message with server id 0 and local id 12 is therefore kept as the
  // 32-bit 12.
  if (m.server_message_id() > 0) {
    s.composer.reply_target_id.set(ReplyTargetId{static_cast<std::uint64_t>(m.server_message_id())});
  } else {
    s.composer.reply_target_id.set(ReplyTargetId{static_cast<std::int32_t>(m.id())});
  }
}

void open_reaction_picker(const ChatViewState& s, std::uint32_t local_id) {
  s.reaction_target.set(local_id);
  s.picker_tab.set(0);
  // The other popups are shut before the picker opens, so two never stay open together.
  s.composer.brainrot_popup_open.set(false);
  s.composer.attach_menu_open.set(false);
  s.composer.contact_picker_open.set(false);
  s.composer.gif_picker_open.set(true);
}

void mention_in_composer(const ChatViewState& s, const std::string& group_key, std::string_view account,
                         std::string_view shown) {
  const std::string label = member_names::chat_member_label(group_key, account).value_or(std::string(shown));
  // The mention goes at the end of the text: "hi " with the label "Kim" becomes "hi @Kim ".
  const std::string text = fmt::format("{}@{} ", s.composer.composer_text.peek(), label);
  s.composer.composer_text.set(text);
  // The text holds at least the "@" and a space, so it is marked as present without a check.
  s.composer.composer_has_text.set(true);
  set_composer_text(text);
  s.composer_focus.set(true);
}

MessageMenuProps message_menu_props(const ChatViewProps& p, const ChatViewState& s) {
  // A chat without a group id of its own is looked up by its chat id. The fallback serves mention,
  // mute and kick; the `group_id` prop is passed on as it came.
  const std::string group_key = p.group_id.empty() ? p.chat_id : p.group_id;
  // Designated initializers must follow the order in which the struct declares its fields, so a
  // new prop has to be placed accordingly.
  return {
      .chat_id = p.chat_id,
      .title = p.title,
      .group_id = p.group_id,
      .is_group = p.is_group,
      .conversation = s.conversation,
      .copied = s.copied,
      .on_open_contact = p.callbacks.on_open_contact,
      .on_send_self_note = p.callbacks.on_send_self_note,
      .on_home_reply = p.callbacks.on_home_reply,
      .reply = [s](std::string author, wire::ChatMessage m) { reply_to_message(s, author, m); },
      .mention = [s, group_key](std::string account,
                                std::string author) { mention_in_composer(s, group_key, account, author); },
      .more_emoji = [s](std::uint32_t local_id) { open_reaction_picker(s, local_id); },
      .open_gift =
          [s] {
            s.composer.attach_menu_open.set(false);
            s.composer.brainrot_popup_open.set(true);
          },
      .mute_member =
          [s, group_key](std::string member, std::string reference) {
            // The duration goes back to the first choice before the target is set, so an earlier
            // pick does not carry over to another member.
            s.group_info.mute_duration.set(0);
            s.group_info.mute_target.set(
                member_target(s, group_key, std::move(member), std::move(reference)));
          },
      .kick_member =
          [s, group_key](std::string member, std::string reference) {
            s.group_info.kick_target.set(
                member_target(s, group_key, std::move(member), std::move(reference)));
          }};
}

}  // namespace tavik::chat_view
