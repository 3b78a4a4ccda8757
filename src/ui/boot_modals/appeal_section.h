#pragma once
// The appeal part of the ban, banned-card, censor and group-lock notices,
// chosen by the notice's appeal state: a button that starts the appeal, the
// line of a pending appeal, or the refusal with a button to appeal again.

#include <functional>
#include <string>

#include "src/ui/state/ui_flags/notice_records.h"
#include "veltra/vdom/element.h"

namespace tavik::boot_modals {

struct AppealSectionLook {
  std::string appeal_text = "Click here to appeal";
  std::string reappeal_text = "Re-appeal";
  std::string align = "left";  // CSS text-align of the buttons' row
};

veltra::Element appeal_section(const ui_flags::AppealStatus& status, const AppealSectionLook& look,
                               std::function<void()> on_appeal);

}  // namespace tavik::boot_modals
