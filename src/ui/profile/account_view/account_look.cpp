/*
 * Builds the two pieces of the shared look that need code: the pill's style, whose colours depend
 * on its label, and the top bar component.
 */
#include "src/ui/profile/account_view/account_look.h"

#include <fmt/format.h>

#include <utility>

#include "src/ui/components/app_top_bar.h"

namespace tavik::profile {

std::string visibility_pill_style(std::string_view label) {
  // The match is exact and case-sensitive, so "public" would come out red; the capitals on screen
  // come from text-transform.
  const bool is_public = label == "Public";
  return fmt::format(
      "font-size: 9px; font-weight: 800; padding: 2px 6px; border-radius: 999px; letter-spacing: 0.4px; "
      "text-transform: uppercase; color: {}; background: {};",
      is_public ? "#4DCA56" : "#ED4245", is_public ? "rgba(67, 181, 129, 0.18)" : "rgba(237, 66, 69, 0.18)");
}

veltra::Element account_top_bar(veltra::Callback<> on_back) {
  components::AppTopBarProps bar;
  bar.title = "Account";
  bar.show_back = true;
  bar.on_back = std::move(on_back);
  return veltra::component(components::AppTopBar, std::move(bar));
}

}  // namespace tavik::profile
