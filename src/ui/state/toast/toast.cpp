#include "src/ui/state/toast/toast.h"

#include <fmt/format.h>

#include <string>

#include "src/models/script_literal.h"
#include "veltra/vdom/document.h"

namespace tavik::toast {

namespace {

// Text content, never markup: the quoted text cannot close the script.
// The host element, the quoted text and the pill's vertical place.
constexpr std::string_view kToastScript =
    "(function(){{var host={};var "
    "t=document.createElement('div');t.textContent={};t.style.cssText=\"position:fixed;left:50%;{};"
    "transform:translateX(-50%);max-width:calc(100% - "
    "32px);background:#3F4147;color:#DBDEE1;padding:10px "
    "16px;border-radius:10px;font-size:13px;line-height:1.35;"
    "text-align:center;z-index:2147483647;box-shadow:0 6px 24px "
    "rgba(0,0,0,0.45);opacity:0;transition:opacity "
    ".18s "
    "ease;pointer-events:none;\";host.appendChild(t);requestAnimationFrame(function(){{t.style.opacity='1';}}"
    ");setTimeout(function(){{t.style.opacity='0';setTimeout(function(){{t.remove();}},260);}},2800);}})();";

}  // namespace

void show_toast(std::string_view text) {
  veltra::evaluate(fmt::format(kToastScript, "document.getElementById('app-frame')||document.body",
                               models::script_string(text), "bottom:84px"));
}

void show_window_toast(std::string_view text) {
  // Near the top: the ring's buttons and the call's controls are at the bottom.
  veltra::evaluate(fmt::format(kToastScript, "document.body", models::script_string(text), "top:64px"));
}

}  // namespace tavik::toast
