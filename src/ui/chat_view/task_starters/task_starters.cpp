/*
 * Ties the start of a task to a component's effects: one starter runs on mount, the other on each
 * rise of a condition, and the screen-specific hooks are built from these two. Both hand their
 * closure to one helper that spawns it. Since they are hooks, a component must call them in the
 * same order on each render.
 */
#include "src/ui/chat_view/task_starters/task_starters.h"

#include <memory>
#include <utility>

#include "src/ui/app/le_mode/le_mode.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {

namespace {

// The task keeps its own copy of `start`, whose closure a coroutine lambda's
// frame refers to.
void spawn_start(const TaskStart& start) {
  veltra::spawn([start] { return start(); });
}

}  // namespace

void use_start_on_mount(TaskStart start) {
  veltra::use_effect([start = std::move(start)] { spawn_start(start); });
}

void use_start_when(std::function<bool()> condition, TaskStart start) {
  // Starts as false, so a condition already true at the first check counts as a rise. The checks
  // false, true, true, false, true start the task twice.
  auto& was_true = veltra::use_hook([] { return std::make_shared<bool>(false); });
  veltra::use_effect([condition = std::move(condition), start = std::move(start), was_true] {
    const bool now = condition();
    if (now && !*was_true) spawn_start(start);
    *was_true = now;
  });
}

void use_tickets_overlay_tasks(TaskStart load_my_tickets, std::function<bool()> attachments_pending,
                               TaskStart upload_ticket_attachments) {
  use_start_on_mount(std::move(load_my_tickets));
  use_start_when(std::move(attachments_pending), std::move(upload_ticket_attachments));
}

void use_inspection_roster_start(std::optional<std::string> group_id,
                                 std::function<veltra::Task<void>(std::string group_id)> fetch_roster) {
  use_start_on_mount(
      [group_id = std::move(group_id), fetch = std::move(fetch_roster)]() -> veltra::Task<void> {
        // The inspection is looked at once, when the task runs; one that begins later fetches
        // nothing until the view is mounted again.
        if (!group_id || group_id->empty() || !le_mode::current_le_inspection()) co_return;
        co_await fetch(*group_id);
      });
}

void confirm_from_blocked_row(pin_gate::ActionConfirmRequest request) {
  pin_gate::request_action_confirm(std::move(request));
}

}  // namespace tavik::chat_view
