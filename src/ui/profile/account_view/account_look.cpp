#include "src/ui/profile/account_view/account_look.h"

#include <fmt/format.h>

namespace tavik::profile {

std::string visibility_pill_style(std::string_view label) {
  const bool is_public = label == "Public";
  return fmt::format(
      "font-size: 9px; font-weight: 800; padding: 2px 6px; border-radius: 999px; letter-spacing: 0.4px; "
      "text-transform: uppercase; color: {}; background: {};",
      is_public ? "#4DCA56" : "#ED4245", is_public ? "rgba(67, 181, 129, 0.18)" : "rgba(237, 66, 69, 0.18)");
}

}  // namespace tavik::profile
