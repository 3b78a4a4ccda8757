#pragma once
// The outcome of a report or an appeal, while REPORT_RESULT holds one; it
// stacks above the other notices. Main thread only.

#include "veltra/vdom/element.h"

namespace tavik::boot_modals {

// "Got it" and the backdrop clear REPORT_RESULT.
veltra::Element ReportResultModal();

}  // namespace tavik::boot_modals
