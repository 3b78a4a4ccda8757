#pragma once
// A censored message the user tapped, while CENSOR_NOTICE holds one: what
// happened and the appeal. Main thread only.

#include "veltra/vdom/element.h"

namespace tavik::boot_modals {

// "Got it" and the backdrop clear CENSOR_NOTICE.
veltra::Element CensorNoticeModal();

}  // namespace tavik::boot_modals
