#include "src/ui/call_overlay/call_overlay.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "src/ui/call_overlay/call_grid_least.h"
#include "src/ui/call_overlay/call_surface.h"
#include "src/ui/calls/call_notice.h"
#include "src/ui/components/overlay.h"
#include "veltra/vdom/html.h"

namespace tavik::call_overlay {

namespace {

constexpr components::OverlayLook kNoticeBackdrop{
    .z_index = 2147483000, .backdrop = "rgba(0,0,0,0.45)", .padding = "24px"};
constexpr std::string_view kNoticeBox =
    "max-width: 320px; width: max-content; text-align: center; background: rgba(20,20,24,0.96); color: "
    "white; "
    "font-size: 14px; font-weight: 600; line-height: 1.4; padding: 16px 20px; border-radius: 16px; "
    "box-shadow: 0 8px 28px rgba(0,0,0,0.45);";
constexpr std::string_view kOkButton =
    "margin-top: 14px; padding: 8px 20px; border: none; border-radius: 999px; background: #5865F2; color: "
    "white; font-size: 13px; font-weight: 700; cursor: pointer;";

void dismiss_notice() { calls::CALL_NOTICE.set(std::nullopt); }

veltra::Element call_notice_modal() {
  const std::optional<std::string>& notice = calls::CALL_NOTICE.read();
  if (!notice) return veltra::empty();
  using namespace veltra::html;
  return components::overlay(
      {.name = "call-notice",
       .look = kNoticeBackdrop,
       .on_close = dismiss_notice,
       .card_style = std::string(kNoticeBox)},
      {div({id("call-notice-text")}, *notice),
       button({id("call-notice-ok"), style(kOkButton), on_click([] { dismiss_notice(); })}, "OK")});
}

}  // namespace

veltra::Element CallOverlay() {
  const calls::CallState& state = calls::CALL_STATE.read();
  const bool in_call = std::holds_alternative<calls::call_states::Outgoing>(state) ||
                       std::holds_alternative<calls::call_states::Active>(state);
  const bool notice = calls::CALL_NOTICE.read().has_value();
  if (!in_call && !notice) return veltra::empty();
  // One node in the overlay layer's slot, laying out nothing of its own.
  using namespace veltra::html;
  return div(
      {style("display: contents;")},
      in_call ? veltra::component(InCallSurface, InCallSurfaceProps{.grid = CallGridLeast}) : veltra::empty(),
      call_notice_modal());
}

}  // namespace tavik::call_overlay
