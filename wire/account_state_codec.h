#pragma once
// The per-account state exchanged with the chat API at /v1/me/state, and
// the card inventory answer. A failed decode counts as a failed request.

#include <expected>
#include <string>
#include <string_view>

#include "wire/decode_error.h"
#include "wire/proto/brainrot_records.pb.h"
#include "wire/proto/user_state.pb.h"
#include "wire/record_codec.h"

namespace tavik::wire {

inline std::expected<UserStateSnapshot, DecodeError> decode_user_state_snapshot(std::string_view bytes) {
  return decode_record<UserStateSnapshot>(bytes);
}

// Maps are written with sorted keys: the same state gives the same bytes.
inline std::string encode_user_state_snapshot(const UserStateSnapshot& snapshot) {
  return encode_record(snapshot, MapOrder::sorted);
}

inline std::expected<BrainrotInventoryResponse, DecodeError> decode_brainrot_inventory(
    std::string_view bytes) {
  return decode_record<BrainrotInventoryResponse>(bytes);
}

}  // namespace tavik::wire
