#pragma once
// What the push and the pull need of the synced sources: every writer of a
// synced setting asks for a push here, so the module that reads and writes
// those sources sits beside this one and is reached through these hooks,
// which the wiring root installs. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "wire/proto/user_state.pb.h"

namespace tavik::user_state_sync {

struct UserStateRecordHooks {
  // Every synced source read into the bytes of one snapshot. Empty: a due
  // push sends nothing.
  std::function<std::string()> encode_snapshot;
  // Merges a pulled snapshot into the local state. Empty: a pull only marks
  // the state hydrated.
  std::function<void(const wire::UserStateSnapshot&)> apply_snapshot;
  // Starts the pulls that follow an applied snapshot, for that session epoch.
  std::function<void(std::int64_t epoch)> after_pull;
};

// Process-wide: sign-out does not reset them.
void install_user_state_record_hooks(UserStateRecordHooks hooks);
const UserStateRecordHooks& user_state_record_hooks();

}  // namespace tavik::user_state_sync
