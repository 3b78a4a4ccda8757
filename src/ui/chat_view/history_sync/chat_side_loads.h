#pragma once
// Small loads the open chat starts beside its history: the channel's pins,
// the user's own reactions, the user's saved messages, the friend events,
// the read report and the look-up of an account by its user name. None
// shows an error. Main thread only.

#include <cstdint>
#include <string>

#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::history_sync {

// The channel's pins replace its pinned set when the list is not empty; a
// failure keeps the set.
veltra::Task<void> load_pins(std::string chat);

// The user's reactions in `chat`, as the service lists them, replace the
// chat's entries of the user's reaction set; a failure keeps them.
veltra::Task<void> load_my_reactions(std::string chat);

// The saved list replaces the user's saved messages; a failure keeps them.
veltra::Task<void> load_saved_messages();

// The newest 50 friend events replace the list while the loading flag is
// raised; the flag is lowered on every outcome, and the list is kept on a
// failure or an answer that is not a list of events.
veltra::Task<void> load_friend_events();

// Reports that the user has read `chat` up to `message_id`.
veltra::Task<void> report_chat_read(std::string chat, std::int64_t message_id);

// Fetches the account with that user name, so the profile cache holds it and
// the views that show it render again.
veltra::Task<void> lookup_account_by_username(std::string username);

// Fetches the account with that user name and writes its display name (else
// its user name), trimmed, into `target`; nothing when none is found or the
// text is blank.
veltra::Task<void> lookup_account_name_into(std::string username, veltra::Signal<std::string> target);

}  // namespace tavik::history_sync
