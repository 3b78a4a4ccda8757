#pragma once
// Message ids are snowflakes: their high bits count milliseconds from
// 2024-01-01T00:00:00Z, the low 22 bits tell apart ids of one millisecond.

#include <cstdint>

namespace tavik::chat_local {

inline constexpr std::int64_t kSnowflakeEpochUnixMs = 1'704'067'200'000;

// The id's time in Unix milliseconds. Cannot overflow: the shifted id has at
// most 42 bits.
constexpr std::int64_t snowflake_unix_ms(std::int64_t message_id) {
  return (message_id >> 22) + kSnowflakeEpochUnixMs;
}

// The id's time in Unix seconds, truncated toward zero.
constexpr std::int64_t snowflake_unix_seconds(std::int64_t message_id) {
  return snowflake_unix_ms(message_id) / 1000;
}

}  // namespace tavik::chat_local
