#pragma once
// The appeals the notices start, one per notice kind. Each sends through the
// moderation flow (which shows the outcome as a report result) and, when the
// service accepted it, marks the appeal pending where the notice reads it.
// A refused or failed appeal changes no appeal state. The tasks hold copies
// of the notice's values: the notice may close meanwhile, and a mark then
// goes into whatever the global holds. Main thread only.

#include <cstdint>
#include <string>

#include "veltra/task.h"

namespace tavik::boot_modals {

// The ban or restriction notice: kind "ban" or "restrict", the shown account
// id as subject, the session's token. Marks MODERATION_STATE and
// MODERATION_NOTICE.
veltra::Task<bool> appeal_moderation_notice(bool banned, std::string account_id);

// The banned card: kind "ban" with the notice's appeal token and no subject.
// Marks nothing: the card keeps its own state.
veltra::Task<bool> appeal_banned_account(std::string appeal_token);

// The censor notice: the chat id, the message id as subject and as the
// message id. Marks the message's censor record and CENSOR_NOTICE.
veltra::Task<bool> appeal_censor_notice(std::string chat_id, std::uint64_t message_id);

// The group-lock notice: the group id as subject. Marks GROUP_LOCK_NOTICE.
veltra::Task<bool> appeal_group_lock_notice(std::string group_id);

}  // namespace tavik::boot_modals
