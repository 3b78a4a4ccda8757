/*
 * Boils a message record down to a few facts, then combines them with the chat's kind and the
 * user's powers to decide each menu entry. Neither step keeps state, so equal inputs give equal
 * answers.
 */
#include "src/ui/chat_view/message_menu/message_menu_look.h"

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/body_markers/display_text.h"

namespace tavik::chat_view {

bool is_system_sender(std::string_view name) {
  const std::string key = models::ascii_lower(models::trim_white_space(name));
  return key == "system message" || key == "@system_message" || key == "system_message";
}

MenuMessageFacts menu_message_facts(const wire::ChatMessage& m) {
  MenuMessageFacts f;
  f.deleted = body_markers::is_deleted_placeholder(m.text());
  f.gift = m.text().starts_with(kGiftPrefix);
  f.audit = body_markers::starts_with_chat_audit(m.text()) ||
            (m.has_sender_name() && is_system_sender(m.sender_name()));
  f.own = m.is_outgoing();
  // Zero or negative ids count as unsent, so the unsigned field never holds a wrapped value.
  if (m.has_server_message_id() && m.server_message_id() > 0) f.server_id = m.server_message_id();
  return f;
}

MessageMenuLook message_menu_look(const MessageMenuInputs& in) {
  const MenuMessageFacts& m = in.message;
  MessageMenuLook look;
  // The other fields keep their defaults, with mention and report still true, so callers must test
  // deleted_only first.
  if (m.deleted) {
    look.deleted_only = true;
    return look;
  }
  if (!m.audit && in.is_group) {
    // Order decides the reason: a gift during inspection gets the inspection text, and a gift
    // stays undeletable even with may_delete.
    if ((m.own || in.may_delete) && !in.le_mode && !m.gift) {
      look.delete_entry = DeleteEntry{.enabled = true};
    } else if (in.le_mode) {
      look.delete_entry = DeleteEntry{.reason = kLeInspectionReason};
    } else if (m.gift) {
      look.delete_entry = DeleteEntry{.reason = kGiftDeleteReason};
    } else {
      look.delete_entry = DeleteEntry{.reason = kOthersDeleteReason};
    }
  }
  look.gift_greyed = in.home_or_self;
  look.unsave = m.server_id && in.saved;
  look.save_greyed = !m.server_id;
  look.unpin = m.server_id && in.pinned;
  // Independent of unpin: a pinned message shows a greyed "Unpin Message" to a member without the
  // power.
  look.pin_greyed = !(m.server_id && in.is_group && in.may_pin);
  look.report_greyed = m.gift;
  look.mention = !in.own_notes;
  look.report = !in.own_notes;
  look.mute_member = in.is_group && !m.own && in.may_mute;
  look.kick_member = in.is_group && !m.own && in.may_kick;
  return look;
}

}  // namespace tavik::chat_view
