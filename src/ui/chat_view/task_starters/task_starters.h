#pragma once
// Small task starters of screens that mount them: each starts its task on
// the calling component's task scope, with what it was given, and keeps no
// handle, so the task ends with the component. Call them at the top of a
// component body, as hooks. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "src/ui/app/pin_gate/pin_gate.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view {

using TaskStart = std::function<veltra::Task<void>()>;

// Once per mount, after the first render.
void use_start_on_mount(TaskStart start);

// Each time `condition` (which reads signals) turns true, the first check
// included; not again while it stays true.
void use_start_when(std::function<bool()> condition, TaskStart start);

// The support tickets overlay: its tickets load as it opens, and the upload
// starts each time attachments become pending.
void use_tickets_overlay_tasks(TaskStart load_my_tickets, std::function<bool()> attachments_pending,
                               TaskStart upload_ticket_attachments);

// The inspection group view: as it is made, while an inspection is active and
// a group is selected, that group's roster fetch starts.
void use_inspection_roster_start(std::optional<std::string> group_id,
                                 std::function<veltra::Task<void>(std::string group_id)> fetch_roster);

// The blocked-accounts list: a row's prepared confirmation goes to the PIN
// gate's yes/no question.
void confirm_from_blocked_row(pin_gate::ActionConfirmRequest request);

// Each time `raised` (which reads signals) turns true, `state` goes back to
// its default value: the sign-in preparing overlay's steps.
template <typename T>
void use_reset_when_raised(std::function<bool()> raised, veltra::Signal<T> state) {
  use_start_when(std::move(raised), [state]() -> veltra::Task<void> {
    if (state.alive()) state.set(T{});
    co_return;
  });
}

}  // namespace tavik::chat_view
