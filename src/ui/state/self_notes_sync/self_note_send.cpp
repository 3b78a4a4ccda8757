/*
 * Stores a note on the device and then sends it from a session task. One nonce ties the two steps
 * together: the note is saved under it, the request carries it, and the reply uses it to find the
 * record that takes the server id. Every failure after the local append leaves that record without
 * a server id, which is how it stays marked as unsent.
 */
#include "src/ui/state/self_notes_sync/self_note_send.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/self_notes_sync/self_notes_log.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/spawn.h"

namespace tavik::self_notes {

namespace {

using Kind = api::SendChatError::Kind;

// Indexed by the numeric value of the kind, so the order matters as much as the count; the
// assertion below catches only a wrong count.
constexpr std::array kKindNames{"SignedOut",          "Network",     "Unauthorized",   "Forbidden",
                                "LobbyAgeUnverified", "MemberMuted", "MentionBlocked", "ChannelArchived",
                                "GroupLocked",        "BodyTooLong", "Other",          "MalformedResponse",
                                "BadChannel",         "Duplicate"};
// One name for each kind, in the kinds' order.
static_assert(kKindNames.size() == static_cast<std::size_t>(Kind::Duplicate) + 1);

}  // namespace

std::string describe_send_error(const api::SendChatError& error) {
  const auto index = static_cast<std::size_t>(error.kind);
  const std::string name = index < kKindNames.size() ? kKindNames[index] : "Unknown";
  // Tested before the text, so this kind shows its status even when a text is present: status 502
  // gives Other(502). Other kinds with a text give the name with the text in quotes.
  if (error.kind == Kind::Other) return fmt::format("{}({})", name, error.status);
  if (!error.text.empty()) return fmt::format("{}(\"{}\")", name, error.text);
  return name;
}

void post_self_note(std::string_view text, std::optional<std::string_view> reply_to, std::string_view origin,
                    std::optional<std::string_view> nonce) {
  if (models::trim_white_space(text).empty()) return;
  const std::string used_nonce = nonce ? std::string(*nonce) : api::new_client_nonce();
  // Looked up before the append, so a reply with the same text as its target cannot find itself.
  const std::optional<std::int64_t> reply_server_id =
      reply_to ? self_note_server_id_for_text(*reply_to) : std::nullopt;

  // A note that was not stored is neither pushed nor sent.
  if (!append_self_note(text, reply_to, origin, used_nonce)) return;
  user_state_sync::schedule_user_state_push();

  // The arguments are owned strings because the task can outlive the views passed in by the
  // caller.
  identity::spawn_for_session(
      send_self_note(std::string(text), used_nonce, std::string(origin), reply_server_id));
}

veltra::Task<void> send_self_note(std::string text, std::string nonce, std::string origin,
                                  std::optional<std::int64_t> reply_server_id) {
  const std::optional<std::string> chat_id = chat_local::self_notes_chat_id();
  if (!chat_id) co_return;
  // Counts bytes, not characters: 65,536 is still sent and 65,537 is not. It has to come before
  // the send, which moves the text away.
  if (text.size() > kSelfNoteBodyCap) {
    self_notes_log()->warn("self-note exceeds the gateway 64KB body cap ({} bytes) — kept local-only",
                           text.size());
    co_return;
  }
  auto sent = co_await api::send_chat_kind(*chat_id, std::move(text), std::string(self_note_origin(origin)),
                                           reply_server_id, nonce);
  if (!sent) {
    self_notes_log()->warn(
        "self-note POST did not land ({}) — offline outbox / next hydrate's backfill owns the retry",
        describe_send_error(sent.error()));
    co_return;
  }
  // Finds the record by nonce and not by position, as the list may have changed while the request
  // was under way.
  set_self_note_server_id(nonce, sent->message_id);
  signal_queue::queue_refresh_tick();
}

}  // namespace tavik::self_notes
