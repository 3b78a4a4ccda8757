/*
 * Brings a chat's cached list in line with the deletions, edits and censoring marked on fetched
 * rows. reconcile_fetched_rows applies deletions and edits to one loaded copy, saves it if
 * something changed, and only then hands newly censored ids to message_censor. That function
 * updates MESSAGE_CENSOR_RECORDS and loads and saves the cached list itself on each call.
 */
#include "src/ui/chat_view/history_sync/message_reconcile.h"

#include <set>
#include <vector>

#include "src/ui/chat_local/chat_cache.h"
#include "veltra/logging.h"

namespace tavik::history_sync {

bool show_deleted(wire::ChatMessage& message) {
  if (message.text() == kDeletedMessageText) return false;
  message.set_text(std::string(kDeletedMessageText));
  message.clear_reactions();
  message.clear_reply_to();
  return true;
}

void reconcile_fetched_rows(std::string_view chat_id,
                            const google::protobuf::RepeatedPtrField<wire::MessageRow>& rows) {
  std::set<std::int64_t> deleted;
  std::map<std::int64_t, std::string> censored;
  std::map<std::int64_t, std::string> edited;
  for (const auto& row : rows) {
    if (row.has_deleted_at()) deleted.insert(row.message_id());
    if (row.censored()) censored[row.message_id()] = row.body();
    if (row.has_edited_at()) edited[row.message_id()] = row.body();
  }
  if (deleted.empty() && censored.empty() && edited.empty()) return;

  std::vector<wire::ChatMessage> messages =
      chat_local::load_cached_chat_messages(chat_id).value_or(std::vector<wire::ChatMessage>{});
  // Notes what was censored before this call. For these ids message_censor is not called again, as
  // it would overwrite the record and empty its appeal status.
  std::set<std::int64_t> already_censored;
  for (const auto& message : messages) {
    if (message.censored() && message.has_server_message_id())
      already_censored.insert(message.server_message_id());
  }

  bool changed = false;
  for (auto& message : messages) {
    if (!message.has_server_message_id() || !deleted.contains(message.server_message_id())) continue;
    if (show_deleted(message)) changed = true;
  }
  for (auto& message : messages) {
    if (message.censored() || message.text() == kDeletedMessageText || !message.has_server_message_id())
      continue;
    const std::int64_t id = message.server_message_id();
    // The body of a censored row goes to message_censor as the original and does not replace the
    // stored text.
    if (censored.contains(id)) continue;
    auto edit = edited.find(id);
    if (edit == edited.end() || edit->second == message.text()) continue;
    message.set_text(edit->second);
    changed = true;
  }
  // Has to come before the censor calls: they load the stored list again, and saving this copy
  // after them would wipe their marks.
  if (changed) chat_local::save_chat_messages_local(chat_id, std::move(messages));

  for (auto& [id, body] : censored) {
    if (!already_censored.contains(id)) message_censor(chat_id, id, true, std::move(body), {}, std::nullopt);
  }
}

void message_censor(std::string_view chat_id, std::int64_t message_id, bool censored, std::string original,
                    std::string replacement, std::optional<std::int64_t> value) {
  if (message_id <= 0 || chat_id.empty()) {
    veltra::log::logger("api.history")
        ->info("message_censor: skip — channel_id={} snowflake={}", chat_id, message_id);
    return;
  }
  MESSAGE_CENSOR_RECORDS.with_mut([&](auto& records) {
    // Replaces the whole record, so an earlier status becomes empty. `replacement` is copied, not
    // moved, because the loop below still reads it.
    records[{std::string(chat_id), message_id}] = {censored, std::move(original), replacement, {}, value};
  });
  auto messages = chat_local::load_cached_chat_messages(chat_id);
  // The record set above stays even when the chat has no cached list.
  if (!messages) return;
  for (auto& message : *messages) {
    if (!message.has_server_message_id() || message.server_message_id() != message_id) continue;
    message.set_censored(censored);
    if (!replacement.empty()) message.set_text(replacement);
  }
  chat_local::save_chat_messages_local(chat_id, std::move(*messages));
}

}  // namespace tavik::history_sync
