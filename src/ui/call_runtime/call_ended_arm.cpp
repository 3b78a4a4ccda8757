/*
 * Turns the end of a call into the final text of its message in the local chat cache. The frame's
 * call id is checked and marked as ended first; then the cached message supplies the call kind and
 * tells whether an outcome is already written; last, the new line replaces its text, the chat is
 * saved and a refresh is queued. A message that isn't cached leaves the chat untouched.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "src/ui/call_runtime/frame_arms.h"
#include "src/ui/call_runtime/realtime_log.h"
#include "src/ui/calls/call_log_record.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/state/signal_queue/refresh_tick.h"

namespace tavik::call_runtime::detail {

namespace {

constexpr std::string_view kCallLinePrefix = "[app-call:";
constexpr std::string_view kDefaultCallKind = "voice_1on1";

// The id goes inside a call line: any of these would end its field early
// and let the sender write the rest of the line.
bool is_safe_call_id(std::string_view id) {
  if (id.empty()) return false;
  return std::none_of(id.begin(), id.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == ':' || c == '[' || c == ']' || byte < 0x20 || byte == 0x7f;
  });
}

// The mode field of a call line ("voice_1on1", "video_group", ...), or empty.
std::string_view call_kind_of(std::string_view body) {
  if (!body.starts_with(kCallLinePrefix)) return {};
  body.remove_prefix(kCallLinePrefix.size());
  const auto id_end = body.find(':');
  if (id_end == std::string_view::npos) return {};
  body.remove_prefix(id_end + 1);
  // From "[app-call:c1:voice_1on1] Calling…" the cuts leave "voice_1on1"; with neither mark after
  // it, the rest of the body is taken.
  return body.substr(0, body.find_first_of(":]"));
}

const wire::ChatMessage* find_by_server_id(const std::vector<wire::ChatMessage>& messages, std::int64_t id) {
  for (const auto& message : messages) {
    // An unset id would read as 0, so presence is tested first.
    if (message.has_server_message_id() && message.server_message_id() == id) return &message;
  }
  return nullptr;
}

std::string call_line(const wire::CallEnded& ended, std::string_view kind) {
  if (ended.answered()) {
    // A negative duration counts as 0. Minutes are not split into hours, so 65 gives 01:05 and
    // 3600 gives 60:00.
    const std::int64_t seconds = std::max<std::int64_t>(0, ended.duration_secs());
    return fmt::format("{}{}:{}:ended:{}] Call ended · {:02}:{:02}", kCallLinePrefix, ended.call_id(), kind,
                       seconds, seconds / 60, seconds % 60);
  }
  // A declined call was not missed: its line reads as the decliner writes it.
  if (ended.end_reason() == "declined")
    return fmt::format("{}{}:{}:ended:0] Call ended", kCallLinePrefix, ended.call_id(), kind);
  return fmt::format("{}{}:{}:missed] Missed {}call", kCallLinePrefix, ended.call_id(), kind,
                     kind.find("video") != std::string_view::npos ? "video " : "");
}

}  // namespace

void apply_call_ended(const wire::CallEnded& ended) {
  const std::string& chat_id = ended.channel_id();
  if (chat_id.empty() || ended.msg_id() == 0) return;
  if (!is_safe_call_id(ended.call_id())) {
    realtime_log()->warn("wt: CallEnded with an unusable call id — dropping channel_id={} msg_id={}", chat_id,
                         ended.msg_id());
    return;
  }
  // Comes before the cache is read, so the call counts as ended even when its message isn't
  // cached.
  calls::mark_calls_ended({ended.call_id()});

  std::string kind(kDefaultCallKind);
  if (const auto cached = chat_local::load_cached_chat_messages(chat_id)) {
    if (const auto* message = find_by_server_id(*cached, ended.msg_id())) {
      const auto record = calls::parse_call_record_body(message->text());
      // A line that already has its outcome stays, so a repeated or late end changes nothing more.
      if (record && record->outcome != calls::CallLineOutcome::LinePending) return;
      if (record) {
        // The kind is copied into its own string, since the view points into a cached list that is
        // gone after this block.
        if (const auto named = call_kind_of(message->text()); !named.empty()) kind = named;
      }
    }
  }
  const std::string body = call_line(ended, kind);

  auto messages = chat_local::load_cached_chat_messages(chat_id);
  if (!messages) return;
  auto it = std::find_if(messages->begin(), messages->end(), [&](const wire::ChatMessage& m) {
    return m.has_server_message_id() && m.server_message_id() == ended.msg_id();
  });
  if (it == messages->end()) return;
  it->set_text(body);
  chat_local::save_chat_messages_local(chat_id, std::move(*messages));
  signal_queue::queue_refresh_tick();
}

}  // namespace tavik::call_runtime::detail
