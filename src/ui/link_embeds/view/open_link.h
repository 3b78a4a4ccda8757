#pragma once
// Page scripts that open a link in the browser and bring an embedded map back
// to its pin. Every value goes into the script JSON-quoted. Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::link_embeds {

// "try { window.open(q, '_blank', 'noopener'); } catch (_) { ... }" with the
// address quoted; none when the address is not UTF-8. The host's navigation
// filter hands the new window's address to the default browser.
std::optional<std::string> open_link_script(std::string_view address);
// Evaluates that script; does nothing when there is none.
void open_link_in_browser(std::string_view address);

// "var f=document.getElementById(id); if(f){ f.src=address; }": reloads the
// frame at its embed address. A value that does not quote becomes "".
std::string back_to_pin_script(std::string_view frame_id, std::string_view embed_address);
void back_to_pin(std::string_view frame_id, std::string_view embed_address);

}  // namespace tavik::link_embeds
