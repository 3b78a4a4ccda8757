/*
 * Takes what the composer holds through to a message. confirm_and_send decides whether a PIN
 * prompt comes first, and send_composer_message copies the signals into locals, appends the
 * optimistic record, clears the composer and then calls the note sender or starts the send task.
 * Record, task and note carry the same nonce, and the task also gets the record's local id, which
 * is how an answer finds its record. shared_sender makes only the last choice, for a send that
 * already has its nonce and local id.
 */
#include "src/ui/chat_view/composer/composer_send.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "src/models/clock.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/chat_view/composer/composer_look.h"
#include "src/ui/chat_view/composer/composer_scripts.h"
#include "src/ui/chat_view/composer/typing_control.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/pin_gate/pin_gate.h"

namespace tavik::chat_view {

namespace {

// First line of a GIF's body, which sets it apart from a plain text.
constexpr std::string_view kGifMarker = "[app-gif]";

std::string line_feeds_as_spaces(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Used for the address, where a space in place of the line feed would change it.
std::string without_line_feeds(std::string text) {
  std::erase(text, '\n');
  return text;
}

// Either kind of id ends as one signed 64-bit value; without a target there is no reference at
// all, rather than a zero.
std::optional<std::int64_t> reply_reference(const std::optional<ReplyTargetId>& target) {
  if (!target) return std::nullopt;
  if (const auto* local = std::get_if<std::int32_t>(&*target)) return std::int64_t{*local};
  return static_cast<std::int64_t>(std::get<std::uint64_t>(*target));
}

// A blocked mention: the text goes back into the composer while it is
// there, unless it was a GIF's caption, and the refusal shows.
veltra::Callback<std::string> put_text_back(const ComposerState& s, std::string text, bool no_gif) {
  // State and text are captured by copy, because the answer can arrive long after the send has
  // returned.
  return [s, text = std::move(text), no_gif](std::string refusal) {
    // Comes before any signal is touched, since the composer may be gone by now.
    if (!s.composer_text.alive()) return;
    if (no_gif && !text.empty()) {
      s.composer_text.set(text);
      set_composer_text(text);
      s.composer_has_text.set(true);
    }
    s.mention_blocked.set(std::move(refusal));
  };
}

}  // namespace

std::string_view send_gate_key(bool home_or_self, bool is_group) {
  // Tested first, so own notes keep their key even when is_group is set.
  if (home_or_self) return "send_message_self";
  return is_group ? "send_message_group" : "send_message_1on1";
}

std::string gif_message_body(const GifSelection& gif, std::string_view caption) {
  std::string title = line_feeds_as_spaces(gif.title);
  // Line feeds are already spaces here, so a title of only blanks and line feeds also becomes
  // "GIF".
  if (models::trim_white_space(title).empty()) title = "GIF";
  std::string texts;
  for (std::size_t i = 0; i < gif.texts.size(); ++i) {
    if (i > 0) texts += ',';
    texts += gif.texts[i];
  }
  std::string body(kGifMarker);
  body += '\n' + title;
  body += '\n' + without_line_feeds(gif.url);
  // Texts are joined before the line feeds go: "cute" and "cat\nnap" give the one line "cute,cat
  // nap". An empty list still takes its line, which keeps the caption on the fifth.
  body += '\n' + line_feeds_as_spaces(std::move(texts));
  body += '\n' + line_feeds_as_spaces(std::string(models::trim_white_space(caption)));
  return body;
}

void confirm_and_send(const SendContext& c) {
  if (!c.posting_open) return;
  const ComposerState& s = c.composer;
  // Only a text without a GIF can ask for the PIN. A blank composer passes on to the send, which
  // then does nothing.
  const bool gated_kind =
      !models::trim_white_space(s.composer_text.peek()).empty() && !s.pending_gif.peek().has_value();
  if (gated_kind) {
    const auto* gate_switch = pin_gate::OCD_GATE_SIGNALS.by_key(send_gate_key(c.home_or_self, c.is_group));
    if (gate_switch && pin_gate::pin_gate_applies(*gate_switch)) {
      // The prompt may outlive the composer; the send then finds it gone.
      pin_gate::request_pin_prompt(
          {"Send this message?", "Send", pin_gate::TakeOnceAction([c] { send_composer_message(c); })});
      return;
    }
  }
  send_composer_message(c);
}

void send_composer_message(const SendContext& c) {
  const ComposerState& s = c.composer;
  const conversation::Conversation& open = c.conversation;
  // Has to precede every read of the composer's signals, because a confirmed prompt can run this
  // after the view has closed.
  if (!s.composer_text.alive()) return;
  const std::optional<GifSelection> gif = s.pending_gif.peek();
  const std::size_t cap = composer_max_chars(gif.has_value());
  // What the box held when Send was pressed: its input events reach the
  // handlers in the page's order, each before the click that follows it.
  const std::string typed = s.composer_text.peek();
  // Trimmed first and cut second, so blanks at the front use up none of the cap. typed stays as it
  // was for the clearing script.
  const std::string text(models::first_chars(models::trim_white_space(typed), cap));
  const std::optional<std::string> reply = s.reply_target.peek();
  // A blank composer sends nothing (the action button offers a voice note then).
  if (text.empty() && !gif) return;
  // Read into a local now, as the reply signals are cleared below before the task starts.
  const std::optional<std::int64_t> reply_to = reply_reference(s.reply_target_id.peek());
  const std::string body = gif ? gif_message_body(*gif, text) : text;
  const std::string nonce = api::new_client_nonce();

  const std::int64_t now_ms = models::now_unix_ms();
  // The record is built with id 0; the id it goes by in the list is the one returned here.
  const std::uint32_t local_id = conversation::append_outgoing(
      open, {}, conversation::optimistic_record(0, body, reply, nonce, now_ms), now_ms);
  // Only what was sent leaves the box; the page reports what stays.
  s.composer_text.set(std::string());
  s.composer_has_text.set(false);
  // Gets the untrimmed text, because that is what the page's box held.
  clear_sent_from_composer(typed);
  open.send_tick.set(open.send_tick.peek() + 1);
  s.pending_gif.set(std::nullopt);
  s.reply_target.set(std::nullopt);
  s.reply_target_id.set(std::nullopt);
  // Ahead of the branch, so the typing signal also ends for an own note.
  stop_typing(open.chat_key.peek());
  if (c.home_or_self) {
    c.on_self_note(SelfNote{body, reply, c.chat_id, nonce});
    // Leaves before the send task, so a note goes out by the note sender alone.
    return;
  }

  // Addressed by the conversation's current key, which can differ from the id the view was opened
  // with once a provisional chat has moved to its room. A refused mention gives back the trimmed
  // and cut text.
  conversation::start_send_task({.reply_to = reply_to,
                                 .body = body,
                                 .nonce = nonce,
                                 .chat_id = open.chat_key.peek(),
                                 .local_id = local_id,
                                 .conversation = open,
                                 .on_mention_blocked = put_text_back(s, text, !gif)});
}

veltra::Callback<SharedSend> shared_sender(const conversation::Conversation& open, bool self_notes,
                                           veltra::Callback<SelfNote> on_self_note) {
  // Everything is captured by copy, so the callback does not depend on the arguments of this call.
  return [open, self_notes, on_self_note](SharedSend send) {
    if (self_notes) {
      on_self_note(SelfNote{std::move(send.body), std::nullopt, send.chat_id, send.nonce});
      return;
    }
    // No reply and no mention callback: the text did not come from the composer, so there is
    // nothing to put back.
    conversation::start_shared_send({.reply_to = std::nullopt,
                                     .body = std::move(send.body),
                                     .nonce = send.nonce,
                                     .chat_id = send.chat_id,
                                     .local_id = send.local_id,
                                     .conversation = open,
                                     .on_mention_blocked = {}});
  };
}

}  // namespace tavik::chat_view
