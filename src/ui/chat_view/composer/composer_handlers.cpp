/*
 * Turns the composer's input and taps into changes of the ComposerState signals, and writes the
 * page's text area where it has to follow. A tap on a round control is first checked against the
 * gate in the context: inspection mode swallows it, a notice opens its details instead, and
 * otherwise a popup toggles. Opening one popup closes the other two. Input and completed
 * suggestions go through the same text signals that a send later reads.
 */
#include "src/ui/chat_view/composer/composer_handlers.h"

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/chat_view/composer/composer_look.h"
#include "src/ui/chat_view/composer/composer_scripts.h"
#include "src/ui/chat_view/composer/typing_control.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/ui_flags/group_lock/group_lock_notice.h"

namespace tavik::chat_view {

namespace {

// One value for each popup flag in ComposerState. The emoji control opens Gif and the gift control
// opens Brainrot.
enum class Popup { Attach, Gif, Brainrot };

// Toggles one popup; opening it closes the others and the shown card.
void toggle_popup(const ComposerState& s, Popup which) {
  const veltra::Signal<bool>& flag = which == Popup::Attach ? s.attach_menu_open
                                     : which == Popup::Gif  ? s.gif_picker_open
                                                            : s.brainrot_popup_open;
  const bool opening = !flag.peek();
  flag.set(opening);
  // Closing a popup ends here, so the other flags and the shown card are touched only when one
  // opens.
  if (!opening) return;
  if (which != Popup::Attach) s.attach_menu_open.set(false);
  if (which != Popup::Gif) s.gif_picker_open.set(false);
  if (which != Popup::Brainrot) s.brainrot_popup_open.set(false);
  s.shown_brainrot_card.set(std::nullopt);
}

// The round controls: nothing in inspection mode, the notice under one,
// nothing while posting is otherwise closed.
bool round_control_acts(const ComposerContext& c) {
  // Tested before the notice, so inspection mode opens no details either.
  if (c.inspection) return false;
  if (c.gate.notice_from_account_or_group) {
    open_notice_details(c);
    return false;
  }
  return c.gate.post_kind == 0;
}

}  // namespace

void on_composer_input(const ComposerContext& c, const std::string& text) {
  // Uses the same read-only rule the text area is drawn with, so input is dropped exactly when the
  // area is shown as read-only, the lobby channel included.
  if (composer_look(c.gate, c.inspection).read_only) return;
  const ComposerState& s = c.state;
  const std::size_t cap = composer_max_chars(s.pending_gif.peek().has_value());
  const std::string_view kept = models::first_chars(text, cap);
  // kept is the front part of text, so a smaller byte size means something was cut. With no GIF
  // pending, 5,000 letters become 4,096 and the shorter text is written back.
  if (kept.size() < text.size()) set_composer_text(kept);
  const bool has_text = !kept.empty();
  // Set only when it flips, not at each key press.
  if (s.composer_has_text.peek() != has_text) s.composer_has_text.set(has_text);
  s.composer_text.set(std::string(kept));
  note_composer_typing(c.chat_key.peek(), has_text);
}

void open_notice_details(const ComposerContext& c) {
  // The flag alone is not enough: block_notice is optional and is dereferenced below.
  if (!c.gate.notice_from_account_or_group || !c.gate.block_notice) return;
  using Kind = ui_flags::ModerationBlock::Kind;
  Kind kind = Kind::GroupLocked;
  switch (c.gate.block_notice->tag) {
    case BlockTag::AccountBan:
      kind = Kind::AccountBanned;
      break;
    case BlockTag::AccountRestriction:
      kind = Kind::AccountRestricted;
      break;
    case BlockTag::GroupLocked:
      kind = Kind::GroupLocked;
      break;
    case BlockTag::PeerBlockedMe:
    case BlockTag::BlockedByMe:
      // Blocks between two people have no details to show, so these tags leave without opening
      // anything.
      return;
  }
  ui_flags::ModerationBlock block;
  block.kind = kind;
  ui_flags::show_moderation_block(block, c.chat_id);
}

void on_text_area_click(const ComposerContext& c) { open_notice_details(c); }

void on_attach_click(const ComposerContext& c) {
  if (round_control_acts(c)) toggle_popup(c.state, Popup::Attach);
}

void on_emoji_click(const ComposerContext& c) {
  if (round_control_acts(c)) toggle_popup(c.state, Popup::Gif);
}

void on_gift_click(const ComposerContext& c) {
  if (c.inspection) return;
  if (c.gate.notice_from_account_or_group) {
    open_notice_details(c);
    return;
  }
  // Stands ahead of the post_kind test, so in Home or the own notes the toast explains the tap
  // even while posting is closed.
  if (c.gate.is_home_or_self) {
    toast::show_toast(kNoGiftCounterpartText);
    return;
  }
  if (c.gate.post_kind == 0) toggle_popup(c.state, Popup::Brainrot);
}

void complete_suggestion(const ComposerState& s, std::size_t fragment_chars, std::string_view sigil,
                         std::string_view label) {
  std::string text = s.composer_text.peek();
  const std::size_t count = models::char_count(text);
  // Cuts the fragment and its sigil, counted in characters. With "hi @an" and a fragment of 2, 6 -
  // 2 - 1 = 3 characters stay, and "@", "ana" and a blank make "hi @ana ". A text shorter than
  // fragment and sigil is kept whole, which also keeps the subtraction from wrapping.
  if (count >= fragment_chars + 1) text.resize(models::first_chars(text, count - fragment_chars - 1).size());
  text += sigil;
  text += label;
  text += ' ';
  s.composer_has_text.set(!models::trim_white_space(text).empty());
  s.composer_text.set(text);
  set_composer_text(text);
}

void close_reply_bar(const ComposerState& s) {
  // The text drives the bar and the id drives the sent reference, so they are cleared together; an
  // id left behind would make the next message a reply with no bar shown.
  s.reply_target.set(std::nullopt);
  s.reply_target_id.set(std::nullopt);
}

// Without a pending GIF the next input is measured against the longer cap again.
void close_gif_bar(const ComposerState& s) { s.pending_gif.set(std::nullopt); }

}  // namespace tavik::chat_view
