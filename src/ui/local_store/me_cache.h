#pragma once
// The cached account record (MeResp under "app.chat.me"). Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/proto/me_records.pb.h"

namespace tavik::local_store {

inline constexpr std::string_view kMeCacheKey = "app.chat.me";

// None when absent or undecodable.
std::optional<api::MeResp> load_cached_me();

// The cached record's account id, or empty text when there is no record.
std::string me_account_id_text();

}  // namespace tavik::local_store
