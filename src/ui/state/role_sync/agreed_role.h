#pragma once
// Agreeing to (or withdrawing from) a Welcome Lobby's rules: the built-in
// role "Agreed" in the signed-in member's role list at once, then on the
// server with the retry schedule, retrying every failure but a refusal
// (403), which ends the write at once. A newer grant or revoke of the same
// group makes the older task end silently. A task that is refused or runs
// out of attempts puts the group into AGREEMENT_SYNC_FAILED; no modal.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "veltra/task.h"

namespace tavik::role_sync {

// Both return at once; the server write runs in the background.
void grant_agreed_role(std::string_view group_id);
void revoke_agreed_role(std::string_view group_id);

std::uint64_t next_agreed_generation(std::string_view group_id);
bool is_current_agreed_sync(std::string_view group_id, std::uint64_t generation);

// The server write itself (started by the two above).
veltra::Task<void> sync_agreed_role(std::string group_id, bool grant, std::uint64_t generation);

}  // namespace tavik::role_sync
