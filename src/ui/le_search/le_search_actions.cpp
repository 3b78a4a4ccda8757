/*
 * Carries the screen from a search to the start of an inspection. Submit handlers check a busy
 * flag, raise it and spawn a task, which awaits the answer and writes it to the signals. Picking a
 * hit selects the target that le_inspect_submit later sends. Tasks take the state and their inputs
 * by value, because they go on after the handler has returned.
 */
#include "src/ui/le_search/le_search_actions.h"

#include <utility>

#include "src/models/white_space.h"
#include "src/ui/le_api/le_requests.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"

namespace tavik::le_search {

// The initializers run in the order written, and C++ requires that to be the field order of
// LeSearchState, so reorder both together.
LeSearchState use_le_search_state() {
  using veltra::use_signal;
  return LeSearchState{
      .query = use_signal(std::string()),
      .results = use_signal(AccountHits()),
      .group_results = use_signal(GroupHits()),
      .searching = use_signal(false),
      .searched = use_signal(false),
      .error = use_signal(std::optional<std::string>()),
      .selected = use_signal(SelectedTarget()),
      .case_ref = use_signal(std::string()),
      .starting = use_signal(false),
  };
}

void le_search_input(const LeSearchState& s, std::string text) {
  s.query.set(std::move(text));
  s.error.set(std::nullopt);
}

void le_search_submit(const LeSearchState& s, std::string text) {
  if (models::trimmed(text).empty() || s.searching.peek()) return;
  // Raised before the task is spawned, so a second submit is turned away while the first still
  // waits.
  s.searching.set(true);
  s.searched.set(true);
  s.error.set(std::nullopt);
  veltra::spawn_detached(le_search_task(s, std::move(text)));
}

veltra::Task<void> le_search_task(LeSearchState s, std::string text) {
  auto answer = co_await le_api::le_search(std::move(text));
  if (answer) {
    s.results.set(AccountHits(answer->results().begin(), answer->results().end()));
    s.group_results.set(GroupHits(answer->group_results().begin(), answer->group_results().end()));
  } else {
    // Both lists are emptied, so hits from an earlier search don't stay beside the new error.
    s.results.set(AccountHits());
    s.group_results.set(GroupHits());
    s.error.set(std::move(answer.error()));
  }
  // Reached after success and failure alike; if it stayed set, le_search_submit would refuse
  // further searches.
  s.searching.set(false);
}

void le_pick_account_hit(const LeSearchState& s, le_api::LeSearchHit hit) {
  s.selected.set(SelectedTarget(LeTarget{std::move(hit)}));
  // Cleared on each pick, so a reference typed for one target is not sent with the next.
  s.case_ref.set("");
  s.error.set(std::nullopt);
}

void le_pick_group_hit(const LeSearchState& s, le_api::LeSearchGroupHit hit) {
  // The kind of hit stored in LeTarget decides which branch start_le_inspection_task takes.
  s.selected.set(SelectedTarget(LeTarget{std::move(hit)}));
  s.case_ref.set("");
  s.error.set(std::nullopt);
}

void le_confirm_back(const LeSearchState& s) {
  // The running start would still switch screens on success, even if the user had gone back to the
  // results.
  if (s.starting.peek()) return;
  s.selected.set(SelectedTarget());
  s.error.set(std::nullopt);
}

void le_inspect_submit(const LeSearchState& s, const LeSearchScreenProps& props) {
  if (s.starting.peek()) return;
  const std::optional<LeTarget> target = s.selected.peek();
  if (!target) return;
  s.starting.set(true);
  s.error.set(std::nullopt);
  veltra::spawn_detached(start_le_inspection_task(s, props, *target, models::trimmed(s.case_ref.peek())));
}

veltra::Task<void> start_le_inspection_task(LeSearchState s, LeSearchScreenProps props, LeTarget target,
                                            std::string case_ref) {
  // Points into `target`, a by-value parameter kept in the coroutine's frame, so it stays valid
  // across the co_await.
  if (const auto* account = std::get_if<le_api::LeSearchHit>(&target)) {
    // case_ref is not moved here because the inspection record below needs it too.
    auto started = co_await le_api::le_inspect_start(account->tavikaccountid(), case_ref);
    if (!started) {
      // Cleared on failure so that the user can submit again from the confirm view.
      s.starting.set(false);
      s.error.set(std::move(started.error()));
      co_return;
    }
    store::LeInspectionState inspection;
    inspection.set_target_tavikaccountid(account->tavikaccountid());
    inspection.set_target_username(account->username());
    inspection.set_case_ref(std::move(case_ref));
    props.on_inspect_account(std::move(inspection));
    co_return;
  }
  // A group is inspected through its owner's account.
  const auto& group = std::get<le_api::LeSearchGroupHit>(target);
  auto started = co_await le_api::le_inspect_start(group.owner_tavikaccountid(), case_ref);
  if (!started) {
    s.starting.set(false);
    s.error.set(std::move(started.error()));
    co_return;
  }
  store::LeInspectionState inspection;
  inspection.set_target_tavikaccountid(group.owner_tavikaccountid());
  inspection.set_case_ref(std::move(case_ref));
  // Unlike the account branch, which hands the record to its callback, this one enters the
  // inspection itself, and does so before on_inspect_group, so the group view opens with it in
  // place.
  le_mode::enter_le_inspection(inspection);
  props.on_inspect_group(group.owner_tavikaccountid(), group.group_id(), group.name());
}

}  // namespace tavik::le_search
