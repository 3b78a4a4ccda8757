#pragma once
// The account's moderation verdict as the realtime channel reports it, in its
// own frame ("push") or inside the reconnect snapshot ("ready"). Main thread
// only.

#include <cstdint>
#include <optional>
#include <string_view>

#include "src/ui/state/ui_flags/notice_records.h"
#include "wire/proto/message_frames.pb.h"

namespace tavik::call_runtime {

// "pending" -> Pending; "rejected" -> Rejected with the decision time; any
// other text -> NotAppealed.
ui_flags::AppealStatus appeal_state_from(std::string_view status, std::optional<std::int64_t> decided_at_ms);

// Nothing without a verdict, for a verdict of another app than "chat" (none
// named counts as this one), or for a value above 2 (warned). Otherwise 2
// bans, 1 restricts and 0 lifts, through the shell's moderation state. An
// expiry beyond the signed range reads as none.
void apply_moderation_verdict(const wire::ModerationVerdict* verdict, std::string_view source);

}  // namespace tavik::call_runtime
