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

bool same_session(const SessionScope& a, const SessionScope& b) {
  return a.account == b.account && a.ends == b.ends && (!a.account.empty() || a.epoch == b.epoch);
}

}  // namespace

void end_tasks_of_ended_sessions() {
  veltra::assert_main_thread("end_tasks_of_ended_sessions");
  auto& all = session_tasks();
  // Moved out first: a frame's destructor may spawn again, into a new group.
  std::vector<std::unique_ptr<veltra::TaskScope>> ended;
  std::erase_if(all, [&ended](SessionTasks& group) {
    if (session_scope_holds(group.scope)) return false;
    ended.push_back(std::move(group.tasks));
    return true;
  });
  ended.clear();  // destroys each scope, ending its unfinished tasks
}

veltra::TaskScope& detail::current_session_tasks() {
  models::set_session_change_listener(&end_tasks_of_ended_sessions);
  end_tasks_of_ended_sessions();
  const SessionScope now = current_session_scope();
  auto& all = session_tasks();
  for (SessionTasks& group : all) {
    if (same_session(group.scope, now)) return *group.tasks;
  }
  all.push_back(SessionTasks{now, std::make_unique<veltra::TaskScope>()});
  return *all.back().tasks;
}

void spawn_for_session(veltra::Task<void> task) { detail::current_session_tasks().spawn(std::move(task)); }

}  // namespace tavik::identity
