#pragma once
// Tests only: the notice modals mounted in the overlay layer's order, as the
// shell mounts them, under one root.

#include "src/ui/boot_modals/ban_notice_modal.h"
#include "src/ui/boot_modals/censor_notice_modal.h"
#include "src/ui/boot_modals/dm_resolve_notice_modal.h"
#include "src/ui/boot_modals/group_lock_notice_modal.h"
#include "src/ui/boot_modals/report_result_modal.h"
#include "src/ui/boot_modals/upload_limit_modal.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals::testing {

inline veltra::Element NoticeModalsRoot() {
  using namespace veltra::html;
  return div({}, veltra::component(BanNoticeModal), veltra::component(UploadLimitModal),
             veltra::component(DmResolveNoticeModal), veltra::component(ReportResultModal),
             veltra::component(GroupLockNoticeModal), veltra::component(CensorNoticeModal));
}

}  // namespace tavik::boot_modals::testing
