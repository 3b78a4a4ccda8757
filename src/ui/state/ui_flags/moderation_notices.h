#pragma once
// The account's moderation and the notices that show it. Each operation
// writes a global only when its value changes, so a repeated verdict does not
// re-render the modal; raising one notice never lowers another.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "src/ui/state/ui_flags/notice_records.h"

namespace tavik::ui_flags {

// Shows the ban and moderation modal for `record`.
void set_moderation_notice(const ModerationRecord& record);

// Records a verdict: a ban when `banned`, else a restriction when
// `restricted`, else a lift. A lift after a record also drops the notices and
// closes the modal; a new or changed record shows the modal.
void apply_moderation_state(bool banned, bool restricted, std::optional<std::int64_t> expires_at_ms,
                            bool permanent, AppealStatus appeal);

// The account was banned and its session ended here: shows the banned
// notice and asks for the sign-in screen.
void raise_banned_account_notice(std::string message, std::optional<std::string> appeal_token);

// The block that MODERATION_STATE implies, or none.
std::optional<ModerationBlock> current_moderation_block();

// The account's active ban or restriction as the profile editors see it:
// current_moderation_block under the name the editors use.
std::optional<ModerationBlock> read_profile_notice_flag();

// The notice a profile edit meets while `block` is active: the report result
// modal with the block's kind and end.
void show_profile_restriction_notice(const ModerationBlock& block);

// The texts of that notice: title and body.
std::pair<std::string, std::string> profile_restriction_texts(const ModerationBlock& block);

}  // namespace tavik::ui_flags
