#pragma once
// The per-user state as one UserStateSnapshot, read from its local sources:
// each source once, in the order of the record's fields. Values the record
// cannot carry are sent as 0 or left out: a lootbox count outside 32 unsigned
// bits, a Home event's source message id outside 32 bits, a scroll position
// that is no finite number. Groups go without their lock, slug and appeal,
// which the server keeps itself. Main thread only.

#include <string>

#include "wire/proto/user_state.pb.h"

namespace tavik::user_state_sync {

wire::UserStateSnapshot build_user_state_snapshot();

// The snapshot's bytes; map entries in key order, so equal state gives equal
// bytes.
std::string encode_user_state(const wire::UserStateSnapshot& snapshot);

}  // namespace tavik::user_state_sync
