/*
 * Builds each page script as text, with its values quoted by script_literal first, and evaluates
 * it in a separate function.
 */
#include "src/ui/link_embeds/view/open_link.h"

#include <fmt/format.h>

#include "src/models/script_literal.h"
#include "veltra/vdom/document.h"

namespace tavik::link_embeds {

std::optional<std::string> open_link_script(std::string_view address) {
  const std::optional<std::string> q = models::script_literal(address);
  if (!q) return std::nullopt;
  // One literal fills both places: if window.open throws, the page itself navigates to the
  // address. Doubled braces print as single ones.
  return fmt::format(
      "try {{ window.open({0}, '_blank', 'noopener'); }} catch (_) {{ try {{ window.location.href = {0}; }} "
      "catch (_) {{}} }}",
      *q);
}

void open_link_in_browser(std::string_view address) {
  if (const auto script = open_link_script(address)) (void)veltra::evaluate(*script);
}

std::string back_to_pin_script(std::string_view frame_id, std::string_view embed_address) {
  // The fallback is an empty JavaScript string, so the script stays well formed.
  return fmt::format("var f=document.getElementById({}); if(f){{ f.src={}; }}",
                     models::script_literal(frame_id).value_or("\"\""),
                     models::script_literal(embed_address).value_or("\"\""));
}

void back_to_pin(std::string_view frame_id, std::string_view embed_address) {
  (void)veltra::evaluate(back_to_pin_script(frame_id, embed_address));
}

}  // namespace tavik::link_embeds
