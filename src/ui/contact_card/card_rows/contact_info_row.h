#pragma once
// One line of a contact's information: a 20 px icon, a small label shown in
// capitals by its style, and the value under it. The label and the value are
// text nodes (shown literally); the icon is inserted as markup, so it must
// be the caller's own fixed SVG, never text from a user or a server. No
// handlers, no state.

#include <string>

#include "veltra/vdom/element.h"

namespace tavik::contact_card {

veltra::Element contact_info_row(std::string icon_svg, std::string label, std::string value);

}  // namespace tavik::contact_card
