#pragma once
// The 30-day rule of cached messages.

#include <cstdint>
#include <string_view>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local {

inline constexpr std::int64_t kMessageAgeLimitMs = 2'592'000'000;  // 30 days

// Keeps, in their order, the messages with no send time (0), those sent
// within the last 30 days, and older ones whose server message id the user
// saw within the last 30 days (the chat's seen map); drops the rest.
std::vector<wire::ChatMessage> drop_expired_cached_messages(std::string_view chat_id,
                                                            std::vector<wire::ChatMessage> messages);

}  // namespace tavik::chat_local
