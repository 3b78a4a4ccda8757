#pragma once
// Tests only: the composer area as the chat screen lays it out, over its real
// state (use_composer_state), a conversation opened with use_conversation
// (its key the chat id, its list empty at first) and the real posting gate:
// the reply and GIF bars, the attachment menu, the contact picker and the
// emoji and GIF sheet while their flags are set, and the composer or the
// slot that replaces it. The voice button records with the composer's own
// voice note; the typed text's send and a shared contact's or place's send
// are the frame's, so the probe only records them. The probe keeps the
// handles of its last render for the test to read and write; fixtures call
// reset_composer_probe as their test ends, so no test reads what another
// left.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/chat_view/composer/attach_menu.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/chat_view/composer/composer_look.h"
#include "src/ui/chat_view/composer/composer_scripts.h"
#include "src/ui/chat_view/composer/composer_slot.h"
#include "src/ui/chat_view/composer/composer_state.h"
#include "src/ui/chat_view/composer/contact_picker.h"
#include "src/ui/chat_view/composer/gif_bar.h"
#include "src/ui/chat_view/composer/reply_bar.h"
#include "src/ui/chat_view/composer/voice_note.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/gif_picker/gif_picker.h"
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
// typed text, and the shared contacts and places.
struct ComposerProbeRecord {
  int sends = 0;
  std::vector<SharedSend> shared;
};
inline ComposerProbeRecord probe_record;

inline void reset_composer_probe() {
  probed_composer.reset();
  probe_record = {};
}

struct ComposerProbeProps {
  std::string chat_id;
  std::string title;
  std::string group_id;
  bool is_group = false;
  bool operator==(const ComposerProbeProps&) const = default;
};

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
      .on_shared_send = [](SharedSend send) { probe_record.shared.push_back(std::move(send)); }};

  std::vector<veltra::Element> column;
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
