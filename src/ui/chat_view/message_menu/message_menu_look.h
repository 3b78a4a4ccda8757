#pragma once
// What the long-press message menu shows for a message: which entries, in
// which state, with which reason. Pure: the caller reads the message, the
// chat, the powers and the saved and pinned sets, and renders the answer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

inline constexpr std::string_view kGiftPrefix = "You gifted ";

// The powers the menu asks of the group, by their labels.
inline constexpr std::string_view kDeleteMessagesPower = "Delete messages";
inline constexpr std::string_view kPinMessagesPower = "Pin messages";
inline constexpr std::string_view kMuteMembersPower = "Mute members";
inline constexpr std::string_view kKickMembersPower = "Kick members";

inline constexpr std::string_view kLeInspectionReason = "Not available during Law Enforcement inspection.";
inline constexpr std::string_view kGiftDeleteReason = "Gift messages are permanent the moment they're sent.";
inline constexpr std::string_view kOthersDeleteReason =
    "You can only delete your own messages, unless you hold the \u201cDelete messages\u201d permission.";

// What the menu knows of its message; every fact false for a key that is not
// in the list.
struct MenuMessageFacts {
  bool deleted = false;
  bool gift = false;
  bool audit = false;
  bool own = false;
  std::optional<std::uint64_t> server_id = {};  // a positive server id
  bool operator==(const MenuMessageFacts&) const = default;
};

// The name, trimmed and compared without case, is the system's.
bool is_system_sender(std::string_view name);

// The facts of a message record: deleted by its exact text, a gift by its
// opening, an audit line by its marker or a system sender name.
MenuMessageFacts menu_message_facts(const wire::ChatMessage& m);

struct MessageMenuInputs {
  MenuMessageFacts message;
  bool is_group = false;
  bool home_or_self = false;  // the Home chat or the own notes
  bool own_notes = false;     // the own notes: every message is the user's own
  bool le_mode = false;
  // The user's powers in the group (false outside a group).
  bool may_delete = false;
  bool may_pin = false;
  bool may_mute = false;
  bool may_kick = false;
  bool saved = false;   // the server id is among the saved messages
  bool pinned = false;  // the server id is pinned in the chat
  bool operator==(const MessageMenuInputs&) const = default;
};

struct DeleteEntry {
  bool enabled = false;
  std::string_view reason = {};  // empty when enabled
  bool operator==(const DeleteEntry&) const = default;
};

struct MessageMenuLook {
  // Only the grey "Deleted message" row: no reactions, no card.
  bool deleted_only = false;
  std::optional<DeleteEntry> delete_entry = {};  // none: the entry is not there
  bool gift_greyed = false;
  bool unsave = false;  // "Unsave Message" in place of "Save Message"
  bool save_greyed = false;
  bool unpin = false;  // "Unpin Message" in place of "Pin Message"
  bool pin_greyed = false;
  bool report_greyed = false;
  // Mention and Report aim at the sender, so the own notes show neither.
  bool mention = true;
  bool report = true;
  bool mute_member = false;
  bool kick_member = false;
  bool operator==(const MessageMenuLook&) const = default;
};

MessageMenuLook message_menu_look(const MessageMenuInputs& in);

}  // namespace tavik::chat_view
