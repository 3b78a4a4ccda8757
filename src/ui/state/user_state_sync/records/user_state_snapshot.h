#pragma once
// The per-user state as the bytes of one UserStateSnapshot, written straight
// from its local sources: each source read once, in the order of the
// record's fields, map entries in key order, so equal state gives equal
// bytes. Values the record cannot carry are sent as 0 or left out: a lootbox
// count outside 32 unsigned bits, a Home event's source message id outside
// 32 bits, a scroll position that is no finite number. Groups go without
// their lock, slug and appeal, which the server keeps itself. Main thread
// only.

#include <string>

namespace tavik::user_state_sync {

std::string encode_local_user_state();

}  // namespace tavik::user_state_sync
