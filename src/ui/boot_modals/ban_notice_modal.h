#pragma once
// The account notice, while MODERATION_NOTICE_OPEN is set: the banned card
// for a banned, signed-out account (BANNED_ACCOUNT_NOTICE); else the ban or
// restriction notice of MODERATION_NOTICE with its appeal; else "Action
// refused" for a refusal that carries no moderation record. Main thread
// only.

#include "veltra/vdom/element.h"

namespace tavik::boot_modals {

veltra::Element BanNoticeModal();

}  // namespace tavik::boot_modals
