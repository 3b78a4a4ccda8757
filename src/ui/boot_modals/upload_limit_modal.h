#pragma once
// The upload limit notice, while UPLOAD_LIMIT_NOTICE_OPEN is set: where to
// write to raise the limit, with the account id to quote. Main thread only.

#include "veltra/vdom/element.h"

namespace tavik::boot_modals {

// "Got it" and the backdrop clear UPLOAD_LIMIT_NOTICE_OPEN.
veltra::Element UploadLimitModal();

}  // namespace tavik::boot_modals
