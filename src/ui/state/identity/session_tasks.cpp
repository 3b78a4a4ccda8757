#include "src/ui/state/identity/session_tasks.h"

#include <memory>
#include <vector>

#include "src/models/session_epoch.h"
#include "src/ui/state/identity/session_scope.h"
#include "veltra/main_thread.h"

namespace tavik::identity {

namespace {

struct SessionTasks {
  SessionScope scope;
  std::unique_ptr<veltra::TaskScope> tasks;
};

// Process-wide on purpose: the sign-out reset must not drop these before
// their tasks are ended, and the ending is what the reset relies on.
std::vector<SessionTasks>& session_tasks() {
  static std::vector<SessionTasks> all;
  return all;
}

}  // namespace

void end_tasks_of_ended_sessions() {
  veltra::assert_main_thread("end_tasks_of_ended_sessions");
  auto& all = session_tasks();
  // Moved out first: a frame's destructor may spawn again, into a new group.
  std::vector<std::unique_ptr<veltra::TaskScope>> ended;
  std::erase_if(all, [&ended](SessionTasks& group) {
    // A counted end ends the session at once, before the epoch moves: the
    // switch to another account wipes the previous one's state in between.
    if (group.scope.ends == models::session_ends() && session_scope_holds(group.scope)) return false;
    ended.push_back(std::move(group.tasks));
    return true;
  });
  ended.clear();  // destroys each scope, ending its unfinished tasks
}

namespace {

// The task scope of the signed-in session, made at its first task; nullptr
// while signed out.
veltra::TaskScope* current_session_tasks() {
  models::set_session_change_listener(&end_tasks_of_ended_sessions);
  end_tasks_of_ended_sessions();
  const SessionScope now = current_session_scope();
  if (now.account.empty()) return nullptr;
  auto& all = session_tasks();
  for (SessionTasks& group : all) {
    if (group.scope.account == now.account && group.scope.ends == now.ends) return group.tasks.get();
  }
  all.push_back(SessionTasks{now, std::make_unique<veltra::TaskScope>()});
  return all.back().tasks.get();
}

}  // namespace

void spawn_for_session(veltra::Task<void> task) {
  if (veltra::TaskScope* tasks = current_session_tasks()) {
    tasks->spawn(std::move(task));
  } else {
    veltra::spawn_detached(std::move(task));
  }
}

}  // namespace tavik::identity
