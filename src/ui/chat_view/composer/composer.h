#pragma once
// The composer area of the chat view, as the frame sees it: the area's state
// (composer_state.h), the bottom slot and the bars above it, the sends the
// composer's buttons start, the attachment menu and the contact picker, the
// user's own typing signal (typing_control.h), and what other parts of the
// view write into the text area. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/chat_view/composer/composer_state.h"
#include "src/ui/chat_view/composer/typing_control.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

using conversation::SelfNote;

// The bottom slot of the chat screen: the composer, or a one-line bar that
// takes its place when the user cannot write at all.
enum class ComposerSlot { Nothing, BlockedByPeerBar, BlockedByMeBar, LockedChannelBar, Composer };
// The first that applies: hidden, blocked by the peer, blocked by the user,
// the posting notice, the composer.
ComposerSlot choose_composer_slot(bool hide_composer, const PostingGate& gate);
// The slot's element when a bar takes it; empty for the composer, which
// the layout mounts itself.
veltra::Element composer_slot(bool hide_composer, bool embedded, const PostingGate& gate);

// The composer: the suggestion lists, the typing line, the bar with the
// attach and gift buttons, the text area "chat-composer-input" with its
// emoji button, the send or voice button, and the character counter. A
// component of its own, so a keystroke re-renders only it. The text area has
// no key handler: Enter is a line break, and only the action button sends;
// the send itself and the voice note are the caller's.
struct ComposerProps {
  std::string chat_id;
  std::string title;
  std::string group_key;  // the group id, else the chat id
  bool is_group = false;
  bool embedded = false;
  PostingGate gate;
  ComposerState state;
  conversation::Conversation conversation;
  veltra::Signal<std::string> peer_display_name;  // a direct message's other party
  veltra::Callback<> on_send;                     // the action button's send
  veltra::Callback<> on_voice;                    // the action button's voice note
  bool operator==(const ComposerProps&) const = default;
};

veltra::Element Composer(const ComposerProps& props);

// The bar above the composer while the user replies to a message: "Reply",
// the quoted preview under it, and a close control that drops the reply.
// Nothing while no reply is chosen.
veltra::Element reply_bar(const ComposerState& s);
// The bar above the composer while a GIF is staged to go with the text: its
// preview, "GIF attachment - " with its tags, its name, and a close control
// that unstages it. Nothing while no GIF is staged.
veltra::Element gif_bar(const ComposerState& s);

// What the composer's send callback captured at render time.
struct SendContext {
  std::string chat_id;
  bool posting_open = false;  // post kind 0
  bool home_or_self = false;
  bool is_group = false;
  ComposerState composer;
  conversation::Conversation conversation;
  veltra::Callback<SelfNote> on_self_note;  // takes what the own notes send
};
// The composer's send action (composer_send.h): nothing while posting is
// closed; a non-blank text without a GIF goes through the PIN gate of its
// chat kind.
void confirm_and_send(const SendContext& context);

// What the composer's voice callback captured at render time.
struct VoiceNoteContext {
  std::string chat_id;
  bool posting_open = false;  // post kind 0
  conversation::Conversation conversation;
};
// The composer's voice action (voice_note.h): nothing while posting is
// closed; else the recording starts, after the PIN when the voice switch
// asks for it.
void confirm_and_record_voice(const VoiceNoteContext& context);

// A shared contact or place for the chat's send: its text, nonce, the chat
// it goes to, and the local id of its record, which already shows in the
// open list or waits in the chat's stored list (0 in the own notes, where
// the note sender takes it).
struct SharedSend {
  std::string body;
  std::string nonce;
  std::string chat_id;
  std::uint32_t local_id = 0;
  bool operator==(const SharedSend&) const = default;
};
// The chat's send of a shared contact or place: spawned detached and settled
// by conversation::settle_shared_send; in the own notes handed to
// `on_self_note` instead.
veltra::Callback<SharedSend> shared_sender(const conversation::Conversation& conversation, bool self_notes,
                                           veltra::Callback<SelfNote> on_self_note);

// What the attachment menu, the contact picker and their send tasks work
// on: the composer's state, the open conversation, the chat id the view was
// opened with, whether it is the own notes chat, and the chat's send of a
// shared text.
struct AttachMenuProps {
  ComposerState composer;
  conversation::Conversation conversation;
  std::string chat_id;
  bool self_notes = false;
  bool hidden = false;  // renders an empty placeholder
  veltra::Callback<SharedSend> on_shared_send;
  bool operator==(const AttachMenuProps&) const = default;
};
// The attachment menu (attach_menu.h): the row of choices the view shows
// while its attach-menu flag is set.
veltra::Element AttachMenu(const AttachMenuProps& props);
// The contact picker (contact_picker.h): a bottom sheet of the user's
// friends, opened from the attachment menu.
veltra::Element ContactPicker(const AttachMenuProps& props);

// Characters the composer keeps: 1024 while a GIF waits (the text is its
// caption), else 4096.
std::size_t composer_max_chars(bool gif_pending);

// Puts `text` into the text area (JSON-quoted; the empty text when it cannot
// be quoted), the caret at its end, focuses it and grows it to fit. A write
// from here passes no input listener, so the composer's signal is the
// caller's to set.
void set_composer_text(std::string_view text);

// The composer's text area grows with its text up to 220 px
// (page/composer_autosize.js, embedded); guarded by a window flag, so
// evaluating it again in the same page does nothing. Fire-and-forget.
void install_composer_autosize();

// The push-notification switch: refused in Law Enforcement mode with a
// toast; otherwise turns in-app notifications the other way.
void toggle_push_permission();

}  // namespace tavik::chat_view
