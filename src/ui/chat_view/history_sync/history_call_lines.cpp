/*
 * Turns the call rows of a history page into corrections for stored call lines and into updates of
 * the call registries. Both public functions build the same corrections from the rows and the
 * caller's clock. One applies them to the channel's cached list and also records ended calls and
 * the open group call; the other changes only the list it is given. A line is matched by server
 * message id and rewritten only while it has no outcome.
 */
#include "src/ui/chat_view/history_sync/history_call_lines.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/calls/call_log_record.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/chat_local/chat_cache.h"

namespace tavik::history_sync {

namespace {

constexpr std::int64_t kSnowflakeEpochMs = 1704067200000;

// The bits above the low 22 are milliseconds since kSnowflakeEpochMs. An id of 1000 << 22 gives
// (1000 + 1704067200000) / 1000 = 1704067201; the division drops the part of a second.
std::int64_t message_time_secs(std::int64_t message_id) {
  return ((message_id >> 22) + kSnowflakeEpochMs) / 1000;
}

const char* call_kind(const calls::CallLogRecord& record) {
  if (record.is_group) return record.is_video ? "video_group" : "voice_group";
  return record.is_video ? "video_1on1" : "voice_1on1";
}

struct Correction {
  std::int64_t message_id;
  std::string text;
};

// Does not stop at the first match, so several copies of a message are all corrected. Messages
// without a server id are passed over, and the result is true only if a text really changed.
bool apply_corrections(std::vector<wire::ChatMessage>& messages, const std::vector<Correction>& corrections) {
  bool changed = false;
  for (const auto& correction : corrections) {
    for (auto& message : messages) {
      if (!message.has_server_message_id() || message.server_message_id() != correction.message_id) continue;
      if (message.text() == correction.text) continue;
      // A line that already carries its outcome is final.
      const auto stored = calls::parse_call_record_body(message.text());
      if (!stored || stored->outcome != calls::CallLineOutcome::LinePending) continue;
      message.set_text(correction.text);
      changed = true;
    }
  }
  return changed;
}

// Does nothing for a channel without a cached list, and writes the list back only when a line
// changed.
void apply_corrections(std::string_view channel_id, const std::vector<Correction>& corrections) {
  auto messages = chat_local::load_cached_chat_messages(channel_id);
  if (!messages) return;
  if (apply_corrections(*messages, corrections))
    chat_local::save_chat_messages_local(channel_id, std::move(*messages));
}

// The outcome each call row gives its line: the row's own when it has one,
// "ended" after kStaleCallAgeSecs without one.
std::vector<Correction> corrections_of(const std::vector<wire::MessageRow>& rows, std::int64_t now_secs) {
  std::vector<Correction> corrections;
  for (const auto& row : rows) {
    const auto record = calls::parse_call_record_body(row.body());
    if (!record) continue;
    if (record->outcome != calls::CallLineOutcome::LinePending) {
      corrections.push_back({row.message_id(), row.body()});
    } else if (now_secs - message_time_secs(row.message_id()) > kStaleCallAgeSecs) {
      // Keeps the call id and kind and adds the outcome: "[app-call:c1:voice_1on1] Calling…"
      // becomes "[app-call:c1:voice_1on1:ended:0] Call ended".
      corrections.push_back({row.message_id(), fmt::format("[app-call:{}:{}:ended:0] Call ended",
                                                           record->call_id, call_kind(*record))});
    }
  }
  return corrections;
}

}  // namespace

void settle_history_call_lines(std::string_view channel_id, const std::vector<wire::MessageRow>& rows,
                               std::int64_t now_secs) {
  std::vector<std::string> finished;
  std::optional<std::pair<std::int64_t, std::string>> open_group_call;  // message id, call id
  for (const auto& row : rows) {
    const auto record = calls::parse_call_record_body(row.body());
    if (!record) continue;
    const std::int64_t age = now_secs - message_time_secs(row.message_id());
    // The same strict comparison as in corrections_of, so a call counts as finished here exactly
    // when its line gets a correction: at 7800 s it is still open, at 7801 s it is not.
    if (record->outcome != calls::CallLineOutcome::LinePending || age > kStaleCallAgeSecs) {
      // The newest group call is chosen by the largest message id, so the order of the rows does
      // not matter.
      finished.push_back(record->call_id);
    } else if (record->is_group && (!open_group_call || row.message_id() > open_group_call->first)) {
      open_group_call.emplace(row.message_id(), record->call_id);
    }
  }
  const std::vector<Correction> corrections = corrections_of(rows, now_secs);

  // Ended calls are recorded before the open group call is remembered, and also when the channel
  // has no cached list to correct.
  calls::mark_calls_ended(finished);
  if (!corrections.empty()) apply_corrections(channel_id, corrections);
  if (open_group_call && now_secs - message_time_secs(open_group_call->first) < kStaleCallAgeSecs + 1) {
    calls::remember_group_call(channel_id, open_group_call->second);
  }
}

bool settle_call_lines_in(std::vector<wire::ChatMessage>& messages, const std::vector<wire::MessageRow>& rows,
                          std::int64_t now_secs) {
  const std::vector<Correction> corrections = corrections_of(rows, now_secs);
  return !corrections.empty() && apply_corrections(messages, corrections);
}

}  // namespace tavik::history_sync
