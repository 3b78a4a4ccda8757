/*
 * Applies the moderation frames: a censor decision on one message, a lock on a group's channel and
 * a ban of the account. Censor and lock frames without a channel are dropped; the rest is handed
 * to the state that shows it. A censor change in the notes chat first updates the self-note
 * records and then takes the same path as in other chats.
 */
#include <optional>
#include <string>

#include "src/models/white_space.h"
#include "src/ui/call_runtime/frame_arms.h"
#include "src/ui/call_runtime/moderation_verdict.h"
#include "src/ui/chat_messages_api/banned_account_message.h"
#include "src/ui/chat_messages_api/local_message_body.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_view/history_sync/message_reconcile.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/dm_genesis/group_locks.h"
#include "src/ui/state/message_texts/censored_text.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "src/ui/state/ui_flags/moderation_notices.h"

namespace tavik::call_runtime::detail {

namespace {

// Trimmed first, so white space around the placeholder does not hide it.
bool is_placeholder(std::string_view text) {
  return models::trim_white_space(text) == message_texts::kCensoredPlaceholder;
}

// The notes chat keeps its texts in the self-note records, not in a cached
// message list.
void censor_self_note(const wire::MessageCensorChanged& change) {
  // A censoring without a body brings no text to show, so the note keeps what it has.
  if (change.censored() && change.body().empty()) return;
  // Edits a copy, which is stored back only if a text really changed.
  store::SelfNoteRecordsList records = self_notes::SELF_NOTES.peek();
  for (auto& record : *records.mutable_entries()) {
    if (!record.has_server_message_id() || record.server_message_id() != change.message_id()) continue;
    std::optional<std::string> text;
    // Censoring takes the frame's body, and so does a lift with a real text. A lift without one
    // empties a note that shows the placeholder and leaves others alone: "hello" stays "hello".
    if (change.censored() || (!change.body().empty() && !is_placeholder(change.body()))) {
      text = change.body();
    } else if (is_placeholder(record.text())) {
      text = std::string();
    }
    if (text && *text != record.text()) {
      record.set_text(*text);
      // The list is moved out while `record` still points into it, so the loop must end here, as
      // the return below does.
      self_notes::SELF_NOTES.set(std::move(records));
    }
    return;
  }
}

// An absent field reads as 0, which would pass for a real time; nullopt keeps the two apart.
std::optional<std::int64_t> optional_ms(bool has, std::int64_t value) {
  return has ? std::optional(value) : std::nullopt;
}

}  // namespace

void apply_censor_change(const wire::MessageCensorChanged& change) {
  if (change.channel_id().empty() || change.message_id() < 1) return;
  if (change.channel_id() == api::kSelfNotesRoom) {
    censor_self_note(change);
    signal_queue::queue_refresh_tick();
  }
  history_sync::message_censor(change.channel_id(), change.message_id(), change.censored(), std::string(),
                               change.body(),
                               optional_ms(change.has_decided_at_ms(), change.decided_at_ms()));
}

void apply_lock_change(const wire::GroupLockChanged& change) {
  if (change.channel_id().empty()) return;
  const auto appeal = appeal_state_from(change.appeal_status(),
                                        optional_ms(change.has_decided_at_ms(), change.decided_at_ms()));
  // A lock is set on both the channel and the group, so lifting it has to clear both.
  if (!change.locked()) {
    dm_genesis::clear_channel_lock(change.channel_id());
    dm_genesis::clear_group_lock(change.group_id());
    return;
  }
  auto [group_name, group_handle] = groups_api::group_url_slug_of(change.group_id());
  dm_genesis::set_channel_lock(change.channel_id(), {.appeal = appeal,
                                                     .copy = change.copy(),
                                                     .group_id = change.group_id(),
                                                     .group_name = group_name,
                                                     .group_handle = group_handle});
  // The names are moved here, at their last use; the channel lock above takes copies, so the two
  // calls cannot simply swap places. Only the channel lock carries the frame's text.
  dm_genesis::set_group_lock(change.group_id(), {.appeal = appeal,
                                                 .copy = std::string(),
                                                 .group_id = change.group_id(),
                                                 .group_name = std::move(group_name),
                                                 .group_handle = std::move(group_handle)});
}

void apply_account_banned(const wire::AccountBanned& banned) {
  const auto trimmed = models::trim_white_space(banned.message());
  // A message of white space only counts as none and gives way to the standard one; " Spam " reads
  // "Spam".
  std::string message = trimmed.empty() ? api::banned_account_message() : std::string(trimmed);
  api::end_session_on_ban();
  // Raised after the session has ended, so whatever that resets cannot take the notice along.
  ui_flags::raise_banned_account_notice(std::move(message), std::nullopt);
}

}  // namespace tavik::call_runtime::detail
