#pragma once
// The saved-messages bootstrap of a signed-in window. Main thread only.

#include "veltra/task.h"

namespace tavik::session_tasks {

// One fetch of the saved messages. On success replaces
// user_content::SAVED_MESSAGE_IDS, then SAVED_MESSAGES, with the answer; on failure changes nothing.
veltra::Task<void> saved_messages_bootstrap_task();

}  // namespace tavik::session_tasks
