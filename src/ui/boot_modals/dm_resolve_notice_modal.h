#pragma once
// Why a direct message cannot be opened yet, while DM_RESOLVE_NOTICE holds
// a text. Main thread only.

#include "veltra/vdom/element.h"

namespace tavik::boot_modals {

// "OK" and the backdrop clear DM_RESOLVE_NOTICE.
veltra::Element DmResolveNoticeModal();

}  // namespace tavik::boot_modals
