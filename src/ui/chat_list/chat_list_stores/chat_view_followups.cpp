/*
 * Sends one changed chat flag to the server from a session task and drops the answer. Both entry
 * points share spawn_flags and leave the other flag unset.
 */
#include "src/ui/chat_list/chat_list_stores/chat_view_followups.h"

#include <optional>
#include <utility>

#include "src/ui/read_state_api/chat_view_flags.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"

namespace tavik::chat_list {

namespace {

void spawn_flags(std::string chat_id, std::optional<bool> pinned, std::optional<bool> archived) {
  if (chat_id.empty()) return;
  // The id moves into the closure, because the caller's string may be gone before the task runs.
  identity::spawn_for_session([chat_id = std::move(chat_id), pinned, archived]() -> veltra::Task<void> {
    (void)co_await api::set_chat_view_flags(chat_id, pinned, archived, std::nullopt);
  });
}

}  // namespace

void spawn_pin_followup(std::string chat_id, bool pinned) { spawn_flags(std::move(chat_id), pinned, {}); }

void spawn_archive_followup(std::string chat_id, bool archived) {
  spawn_flags(std::move(chat_id), {}, archived);
}

}  // namespace tavik::chat_list
