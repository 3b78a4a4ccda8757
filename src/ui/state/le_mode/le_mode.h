#pragma once
// Law Enforcement mode: whether an inspector is signed in, and which account
// (if any) is being inspected. Both are kept in the store, so the mode comes
// back after a restart. Every user write path asks is_le_mode_active (or, for
// groups, accounts and reports, is_le_inspecting) first and refuses or skips
// its work while it holds. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/local_store/proto/le_inspection.pb.h"
#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::le_mode {

// What a refused action tells the user while the mode is on.
inline constexpr std::string_view kLeModeRefusalText = "You can't do this in law enforcement mode";

using store::LeInspectionState;

// "app.le.session_active"; absent or undecodable reads false.
bool load_le_session_active();
// "app.le.inspecting"; absent or undecodable reads as no target.
std::optional<LeInspectionState> load_le_inspecting();

// Writes the stored mode flag alone (seeding a later start); setting
// LE_SESSION_ACTIVE writes it too.
void save_le_session_active(bool on);

inline app_client_store::StoredSignal<bool> LE_SESSION_ACTIVE{
    load_le_session_active, [](const bool& on) { save_le_session_active(on); }};
inline veltra::GlobalSignal<std::optional<LeInspectionState>> LE_INSPECTING{load_le_inspecting};

// Both read their signal, so a render that asks re-runs when it changes.
bool is_le_mode_active();
bool is_le_inspecting();

// The mode is on and a target is selected, read without subscribing: what
// the service API client and the background loops ask before a write.
bool le_writes_refused();

// A copy of the current target.
std::optional<LeInspectionState> current_le_inspection();

// Leaves the mode: the pending sign-in, the mode flag and the target are
// cleared in memory and in the store, the inspected data is emptied, and
// the writes that waited resume (LeModeHooks::resume_writes).
void exit_le_mode();

// What the mode asks of the service API above it; the wiring root fills it.
struct LeModeHooks {
  // The load of the target's inspected data, for the inspect-data generation
  // it must check before it writes. Unset, entering an inspection loads nothing.
  // The load outlives the call: give a function or a lambda without captures.
  std::function<veltra::Task<void>(LeInspectionState target, std::uint64_t generation)> start_inspection_load;
  // What waited while an inspection ran goes out (the owed state push, an
  // outbox pass); called once the mode has ended. Unset, it waits for the
  // next round of its loops.
  std::function<void()> resume_writes;
};

// Replaces the hooks. Main thread only.
void install_le_mode_hooks(LeModeHooks hooks);

// Makes `target` the current inspection, in memory and in the store, after
// emptying the data of the previous one, so no screen ever shows the old
// target's data under the new target's name; then starts the hook's load of
// the new target's data, detached from the caller's scope (it ends at its
// next generation check once another inspection begins or the mode ends).
void enter_le_inspection(const LeInspectionState& target);

}  // namespace tavik::le_mode
