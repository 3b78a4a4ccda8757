#pragma once
// Server message ids made from a time, for the chat view's tests.

#include <cstdint>

#include "src/ui/chat_local/message_snowflake.h"

namespace tavik::chat_view::testing {

// The id whose snowflake time is `unix_ms`, with `sequence` in its low bits.
constexpr std::int64_t snowflake_at(std::int64_t unix_ms, std::int64_t sequence = 0) {
  return ((unix_ms - chat_local::kSnowflakeEpochUnixMs) << 22) | sequence;
}

}  // namespace tavik::chat_view::testing
