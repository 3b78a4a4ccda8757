#pragma once
// Group info's state: the group profile editor, the group's own dialogs
// (disband, un-agree, the rules editor, the own nickname), the member mute
// and kick dialogs, the invite sheet and the member sync of a group created
// here, as one copyable bundle of signal handles. The chat view creates it
// once with its own state and holds it as one member; what the area needs
// of the open chat comes in a `GroupInfoChat` the view fills on each render.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/group_info/member_target.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::group_info {

struct GroupInfoState {
  // The group profile editor: the shown texts and their edited copies, the
  // open editor (kEditingName, kEditingBio, kEditingTerms; empty: none) and
  // the group's photo.
  veltra::Signal<std::string> group_name_text;
  veltra::Signal<std::string> group_id_text;
  veltra::Signal<std::string> group_bio_text;
  veltra::Signal<std::string> group_name_edit;
  veltra::Signal<std::string> group_id_edit;
  veltra::Signal<std::string> group_bio_edit;
  veltra::Signal<std::string> editing_field;
  veltra::Signal<std::string> group_photo;
  // The mute dialog (none: shut) with its chosen duration (0 to 4), and the
  // kick dialog.
  veltra::Signal<std::optional<MemberTarget>> mute_target;
  veltra::Signal<std::uint8_t> mute_duration;
  veltra::Signal<std::optional<MemberTarget>> kick_target;
  // Adds the group's known members on the service while set: set once the
  // service accepts a group created on this device while its view is open
  // (create_pending is true from the first time the view sees the group's
  // create still pending).
  veltra::Signal<bool> member_sync;
  veltra::Signal<bool> create_pending;
  // The invite sheet: the group it invites to (none: shut).
  veltra::Signal<std::optional<std::string>> invite_group;
  // The group's own dialogs: the disband confirmation with its typed
  // sentence, the un-agree confirmation, and the rules editor's pending text
  // ("group_terms" in editing_field while it is open).
  veltra::Signal<bool> disband_open;
  veltra::Signal<std::string> disband_text;
  veltra::Signal<bool> unagree_open;
  veltra::Signal<std::string> group_terms_edit;
  // "Change name in this group": open, and the nickname being edited.
  veltra::Signal<bool> nickname_dialog_open;
  veltra::Signal<std::string> nickname_text;

  bool operator==(const GroupInfoState&) const = default;
};

// What the area needs of the open chat and of the view around it: the chat,
// its group key (the group id, else the chat id), the view's back, the
// view's "Copied!" pill, and the open conversation, where the mute and kick
// that the dialogs' confirms start leave their audit lines (each task
// outlives the view).
struct GroupInfoChat {
  std::string chat_id;
  std::string group_key;
  bool is_group = false;
  veltra::Callback<> on_back;
  veltra::Signal<bool> copied;
  conversation::Conversation conversation;
  bool operator==(const GroupInfoChat&) const = default;
};

// Creates the state in its fixed order (call at the top of a body), the
// profile texts from the group's display under `group_key` (the group id,
// else the chat id). The shown bio follows the group's row, which the
// service's record can fill after the view opened; an open bio editor keeps
// what was typed.
GroupInfoState use_group_info_state(const std::string& group_key);

// A group's first members page, loaded once the view opens, and the member
// sync of a group created on this device: once the service takes the create
// while the view is open, the members the device recorded for it meanwhile
// are added, as the retried create at start does. `group_id` is the trimmed
// group id (empty outside a group). `trace`, when given, is called with each
// effect's name as it runs.
void use_group_info_effects(const GroupInfoState& s, bool is_group, const std::string& group_id,
                            void (*trace)(std::string_view) = nullptr);

}  // namespace tavik::chat_view::group_info
