/*
 * Turns taps on a message row into values that the rest of the screen reacts to. A picture tap
 * goes to one of two places: the app-wide server card signal, or the sender card signal in the row
 * handles. The other public functions write nothing themselves; they return text, a name or a jump
 * target for the caller to apply. The Home line writer lookup is shared, since the sender card
 * falls back on it too.
 */
#include "src/ui/chat_view/message_row/row_taps.h"

#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_view/message_row/body_blocks.h"
#include "src/ui/components/server_card/server_card_signal.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/member_names/account_display_name.h"
#include "src/ui/state/member_names/display_name_in_chat.h"

namespace tavik::chat_view::message_row {

namespace {

// Runs through the name sources from most to least specific and returns the first usable one, so
// the order of the checks is the priority. Outgoing messages leave first and never reach the
// member or sender lookups.
std::string card_name(const AvatarTap& t) {
  const wire::ChatMessage& m = t.message;
  if (m.is_outgoing()) return own_name_or_you();
  const std::string_view sender = models::trim_white_space(m.sender_id());
  if (t.is_group && !sender.empty()) {
    const std::string name = member_names::display_name_or(t.group_id, sender);
    // Only the checks use the trimmed view; the name is returned as stored. A name that is just an
    // account id is passed over so that a later source can give a readable one.
    const std::string_view trimmed = models::trim_white_space(name);
    if (!trimmed.empty() && !api::parse_account_id(trimmed)) return name;
  }
  // A Home line's sender name is its header, which names more than the writer.
  if (t.is_home_feed) {
    if (auto writer = home_line_writer(m)) return *writer;
  }
  if (!models::trim_white_space(m.sender_name()).empty()) return m.sender_name();
  return t.header_name;
}

}  // namespace

void avatar_tap(const RowHandles& h, const AvatarTap& t) {
  const wire::ChatMessage& m = t.message;
  if (t.is_home_feed && !m.is_outgoing() && !m.source_chat_id().empty()) {
    // A source chat that is not listed, or is listed but is not a group, falls through to the
    // sender card below.
    if (auto entry = chat_list::listed_chat_entry(m.source_chat_id()); entry && entry->is_group) {
      components::SERVER_CARD.set(components::ServerCardTarget{m.source_chat_id(), entry->title, ""});
      return;
    }
  }
  // With nobody signed in, an outgoing message gives an empty account id. The incoming branch
  // builds a string so that both branches have one type and the card owns its copy.
  const std::string account = m.is_outgoing() ? identity::signed_in_account_id().value_or("")
                                              : std::string(models::trim_white_space(m.sender_id()));
  h.sender_card.set(SenderCard{card_name(t), t.chat_id, false, account});
}

// No space is put before the "@": "hi " with the label "Casey" becomes "hi @Casey ", and an empty
// composer becomes "@Casey ".
std::string mention_text(std::string_view current, std::string_view label) {
  std::string text(current);
  text += '@';
  text += label;
  text += ' ';
  return text;
}

std::optional<std::string> home_line_writer(const wire::ChatMessage& m) {
  if (!m.source_chat_id().empty()) {
    const auto entry = chat_list::listed_chat_entry(m.source_chat_id());
    // The title of a one-to-one chat names its writer, while a group's title names the group, so
    // groups go on to the sender id.
    if (entry && !entry->is_group && !models::trim_white_space(entry->title).empty()) return entry->title;
  }
  const std::string_view sender = models::trim_white_space(m.sender_id());
  if (sender.empty()) return std::nullopt;
  std::string name = member_names::account_display_name(sender);
  const std::string_view trimmed = models::trim_white_space(name);
  if (trimmed.empty() || api::parse_account_id(trimmed)) return std::nullopt;
  return name;
}

std::optional<JumpTarget> home_line_jump(const wire::ChatMessage& m,
                                         const std::optional<chat_list::ChatListEntry>& listed) {
  if (m.source_chat_id().empty()) return std::nullopt;
  // Presence is tested rather than the value, so a message without a source number leaves this
  // empty instead of jumping to number 0.
  std::optional<std::int64_t> number;
  if (m.has_source_message_id()) number = m.source_message_id();
  return JumpTarget{m.source_chat_id(),
                    chat_list::known_chat_title(m.source_chat_id(), listed).value_or(m.source_chat_id()),
                    number};
}

}  // namespace tavik::chat_view::message_row
