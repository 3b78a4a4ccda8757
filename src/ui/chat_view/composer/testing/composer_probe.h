#pragma once
// Tests only: the composer area as the chat screen lays it out, over its real
// state (use_composer_state), a conversation opened with use_conversation
// (its key the chat id, its list empty at first) and the real posting gate:
// the reply and GIF bars, the attachment menu, the contact picker and the
// emoji and GIF sheet while their flags are set, and the composer or the
// slot that replaces it. The voice button records with the composer's own
// voice note, and a shared contact or place goes out through the composer's
// shared send (in the own notes, to `probe_note_sender`); the typed text's
// send is the frame's, so the probe only counts it. The probe keeps the
// handles of its last render for the test to read and write; fixtures call
// reset_composer_probe as their test ends, so no test reads what another
// left.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/models/clock.h"
#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/chat_view/composer/attach_menu.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/chat_view/composer/composer_look.h"
#include "src/ui/chat_view/composer/composer_scripts.h"
#include "src/ui/chat_view/composer/composer_send.h"
#include "src/ui/chat_view/composer/composer_slot.h"
#include "src/ui/chat_view/composer/composer_state.h"
#include "src/ui/chat_view/composer/contact_picker.h"
#include "src/ui/chat_view/composer/voice_note.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/gif_picker/gif_picker.h"
#include "src/ui/chat_view/message_list/message_list.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view::testing {

// What the probe's last render made.
struct ProbedComposer {
  ComposerState composer;
  conversation::Conversation conversation;
};
inline std::optional<ProbedComposer> probed_composer;

// What the frame's callbacks were handed: the action button's sends of the
// typed text.
struct ComposerProbeRecord {
  int sends = 0;
};
inline ComposerProbeRecord probe_record;
// What the shell's note sender does with a shared contact or place in the
// own notes; nothing unless a test sets it.
inline veltra::Callback<SelfNote> probe_note_sender;

inline void reset_composer_probe() {
  probed_composer.reset();
  probe_record = {};
  probe_note_sender = {};
}

struct ComposerProbeProps {
  std::string chat_id;
  std::string title;
  std::string group_id;
  bool is_group = false;
  bool with_rows = false;  // the conversation's rows above the bars, as the screen shows them
  bool operator==(const ComposerProbeProps&) const = default;
};

// The message list's row handles, each of its own but for the composer's.
inline message_row::RowHandles use_probe_row_handles(const ComposerState& composer) {
  return {.selected_message = veltra::use_signal(message_row::kNoSelectedMessage),
          .menu_target = veltra::use_signal(std::int32_t{-1}),
          .pending_press = veltra::use_signal(std::optional<message_row::PendingPress>()),
          .jump_target = veltra::use_signal(std::optional<message_row::JumpTarget>()),
          .composer_text = composer.composer_text,
          .composer_focus = veltra::use_signal(false),
          .sender_card = veltra::use_signal(message_row::SenderCard{}),
          .shown_card = composer.shown_brainrot_card,
          .attach_menu_open = composer.attach_menu_open,
          .brainrot_popup_open = composer.brainrot_popup_open,
          .open_chat = veltra::use_signal(std::optional<std::string>()),
          .peer_name = veltra::use_signal(std::string("Eight")),
          .clock_ms = veltra::use_signal(models::now_unix_ms()),
          .age_clocks = {.minute = veltra::use_signal(models::now_unix_ms()),
                         .hour = veltra::use_signal(models::now_unix_ms())}};
}

// The conversation's rows as the screen lists them.
inline veltra::Element probe_rows(const conversation::Conversation& open, const std::string& chat_id,
                                  bool is_group, bool own_notes, const message_row::RowHandles& handles) {
  message_list::MessageListProps list;
  list.chat_id = chat_id;
  list.chat_title = "Eight";
  list.messages = open.messages;
  list.window = veltra::use_signal(RowWindow{});
  list.older_cursor = open.history_cursor;
  list.read_mark = open.last_seen_message_id;
  list.hide_unread_divider = own_notes;
  list.is_home_feed = chat_id == "home";
  list.is_group = is_group;
  list.can_post = true;
  list.handles = handles;
  return veltra::component(message_list::MessageList, std::move(list));
}

inline veltra::Element ComposerProbe(const ComposerProbeProps& in) {
  const conversation::Conversation conversation = conversation::use_conversation(
      {.chat_id = in.chat_id,
       .group_id = in.group_id,
       .is_group = in.is_group,
       .chat_key = [&] { return in.chat_id; },
       .messages = [](const std::string&) { return chat_local::SharedMessages(); },
       .last_seen_mark = [](const std::string&) { return std::optional<std::uint32_t>(); }});
  const ComposerState state = use_composer_state();
  const auto peer_display_name =
      veltra::use_signal([&] { return api::dm_peer_display_name(in.chat_id, in.title); });
  // What the emoji and GIF sheet shows and keeps between its openings.
  const auto emoji_category = veltra::use_signal(std::uint32_t{0});
  const auto emoji_query = veltra::use_signal(std::string());
  const auto gif_query = veltra::use_signal(std::string());
  const auto gifs_loaded = veltra::use_signal(false);
  const auto gifs = veltra::use_signal(std::vector<klipy::PickerGif>());
  const auto picker_tab = veltra::use_signal(std::uint8_t{0});
  const auto staged_card = veltra::use_signal(std::optional<brainrot_catalog::BrainrotCatalogEntry>());
  const auto reaction_target = veltra::use_signal(std::optional<std::uint32_t>());
  use_composer_effects(conversation.chat_key);

  const PostingGate gate =
      derive_posting_gate(read_posting_gate_inputs(in.chat_id, in.title, in.group_id, in.is_group));
  probed_composer = ProbedComposer{state, conversation};
  const std::string group_key = in.group_id.empty() ? in.chat_id : in.group_id;
  const AttachMenuProps attach{
      .composer = state,
      .conversation = conversation,
      .chat_id = in.chat_id,
      .self_notes = gate.is_home_or_self,
      .hidden = false,
      .on_shared_send = shared_sender(conversation, gate.is_home_or_self, probe_note_sender)};

  const message_row::RowHandles row_handles = use_probe_row_handles(state);
  std::vector<veltra::Element> column;
  column.push_back(in.with_rows
                       ? probe_rows(conversation, in.chat_id, in.is_group, gate.is_home_or_self, row_handles)
                       : veltra::empty());
  column.push_back(reply_bar(state));
  column.push_back(gif_bar(state));
  column.push_back(state.attach_menu_open.read() ? veltra::component(AttachMenu, attach) : veltra::empty());
  column.push_back(state.contact_picker_open.read() ? veltra::component(ContactPicker, attach)
                                                    : veltra::empty());
  if (state.gif_picker_open.read()) {
    column.push_back(veltra::component(
        gif_picker::GifPicker, {.chat_id = in.chat_id,
                                .messages = conversation.messages,
                                .composer_has_text = state.composer_has_text,
                                .emoji_category = emoji_category,
                                .emoji_query = emoji_query,
                                .gif_query = gif_query,
                                .composer_text = state.composer_text,
                                .gifs_loaded = gifs_loaded,
                                .gifs = gifs,
                                .picker_tab = picker_tab,
                                .card_detail = state.shown_brainrot_card,
                                .staged_card = staged_card,
                                .staged_media = state.pending_gif,
                                .reaction_target = reaction_target,
                                .attach_menu_open = state.attach_menu_open,
                                .cards_popup_open = state.brainrot_popup_open,
                                .picker_open = state.gif_picker_open,
                                .composer_cap = composer_max_chars(state.pending_gif.read().has_value()),
                                .set_composer_text = [](std::string text) { set_composer_text(text); },
                                .toggle_reaction = {}}));
  } else {
    column.push_back(veltra::empty());
  }
  if (choose_composer_slot(false, gate) == ComposerSlot::Composer) {
    const VoiceNoteContext voice{in.chat_id, gate.post_kind == 0, conversation};
    column.push_back(veltra::component(Composer, {.chat_id = in.chat_id,
                                                  .title = in.title,
                                                  .group_key = group_key,
                                                  .is_group = in.is_group,
                                                  .embedded = false,
                                                  .gate = gate,
                                                  .state = state,
                                                  .conversation = conversation,
                                                  .peer_display_name = peer_display_name,
                                                  .on_send = [] { ++probe_record.sends; },
                                                  .on_voice = [voice] { confirm_and_record_voice(voice); }}));
  } else {
    column.push_back(composer_slot(false, false, gate));
  }
  return veltra::fragment(std::move(column));
}

}  // namespace tavik::chat_view::testing
