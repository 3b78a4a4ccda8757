#pragma once
// The contact card's row for one of the user's own private fields (phone,
// e-mail): an icon, the label, a note saying nobody else sees it, and a
// lock. Render helper.

#include <string_view>

#include "veltra/vdom/element.h"

namespace tavik::home_settings {

// `icon_svg` is the caller's own fixed markup, never text from a user or a
// server; label and note are shown as text.
veltra::Element private_field_row(std::string_view icon_svg, std::string_view label, std::string_view note);

}  // namespace tavik::home_settings
