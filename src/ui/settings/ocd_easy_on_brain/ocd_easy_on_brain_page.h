#pragma once
// The body of the "OCD Easy on Brain" settings page: the PIN card (intro,
// current-PIN step or new-PIN step, with the e-mail reset) and the card of
// the 26 switch rows. With no PIN every row is drawn off and disabled and a
// notice asks for a PIN first. A plain render function: the settings screen
// calls it with the state it owns, so the page's tasks belong to the screen.

#include "src/ui/settings/ocd_easy_on_brain/ocd_page_state.h"
#include "veltra/vdom/element.h"

namespace tavik::ocd_easy_on_brain {

inline constexpr std::string_view kOcdPageTitle = "OCD Easy on Brain";

veltra::Element ocd_easy_on_brain_page(const OcdPageState& s);

}  // namespace tavik::ocd_easy_on_brain
