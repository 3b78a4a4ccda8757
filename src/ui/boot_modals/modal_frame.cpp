/*
 * Builds the two modal frames and the small parts that go inside them, all as inline CSS handed to
 * elements. Both frames end in components::overlay, which gets the backdrop look, the close
 * callback and the card style; they differ only in those values. The buttons take a plain callback
 * and wrap it in a click handler, so callers never see the event.
 */
#include "src/ui/boot_modals/modal_frame.h"

#include <fmt/format.h>

#include <utility>

#include "src/ui/components/overlay.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals {

namespace {

// One step below kTopNoticeZ, which is the largest 32-bit signed value, so a sheet raised at the
// top level still covers a dark notice.
constexpr components::OverlayLook kDarkNotice{
    .z_index = kNoticeZ, .backdrop = "rgba(0,0,0,0.55)", .padding = "24px"};

}  // namespace

using namespace veltra::html;

veltra::Element dark_modal(std::string_view name, std::function<void()> on_close,
                           std::string_view card_padding, bool column, std::vector<veltra::Element> content) {
  // With border-box sizing the padding counts inside the 360px limit, so a wider `card_padding`
  // narrows the content and not the window around it.
  std::string look = fmt::format(
      "background: var(--tc-bg-primary); color: var(--tc-text-primary); max-width: 360px; width: 100%; "
      "border-radius: 12px; padding: {}; box-shadow: 0 8px 28px rgba(0,0,0,0.45); box-sizing: border-box;",
      card_padding);
  // The base style ends in a semicolon, so the extra declarations can simply be appended; the
  // leading space only separates them.
  if (column) look += " display: flex; flex-direction: column; gap: 14px; text-align: center;";
  return components::overlay(
      {.name = name, .look = kDarkNotice, .on_close = std::move(on_close), .card_style = std::move(look)},
      std::move(content));
}

veltra::Element sheet_modal(std::string_view name, std::int64_t z_index, std::function<void()> on_close,
                            std::vector<veltra::Element> content) {
  constexpr std::string_view kSheet =
      "background: var(--tc-bg-primary); color: var(--tc-text-primary); border: 1px solid "
      "var(--tc-separator); "
      "border-radius: 14px; max-width: 360px; width: 100%; padding: 18px; box-sizing: border-box; "
      "box-shadow: 0 8px 28px rgba(0,0,0,0.45);";
  return components::overlay({.name = name,
                              .look = {.z_index = z_index, .backdrop = "rgba(0,0,0,0.45)", .padding = "20px"},
                              .on_close = std::move(on_close),
                              .card_style = std::string(kSheet)},
                             std::move(content));
}

veltra::Element sheet_title(std::string text) {
  return div({style("font-size: 17px; font-weight: 700; margin-bottom: 8px;")}, std::move(text));
}

veltra::Element got_it_button(std::function<void()> action) {
  // The width starts with a space for the same reason: accent_button puts it straight after its
  // last semicolon.
  return accent_button("Got it", std::move(action), " width: 100%;");
}

veltra::Element accent_button(std::string text, std::function<void()> action, std::string_view extra_style) {
  const std::string look = fmt::format(
      "padding: 10px 14px; border-radius: 10px; border: none; background: var(--tc-accent-fill); color: "
      "#FFFFFF; "
      "font-size: 14px; font-weight: 700; cursor: pointer;{}",
      extra_style);
  // The action must not be empty: calling an empty std::function throws std::bad_function_call at
  // the click.
  return button({type("button"), style(look), on_click([fn = std::move(action)] { fn(); })}, std::move(text));
}

veltra::Element grey_button(std::string text, std::function<void()> action, std::string_view padding) {
  const std::string look = fmt::format(
      "padding: {}; border-radius: 9px; border: 1px solid #4E5058; background: #3F4147; color: #DBDEE1; "
      "font-size: 14px; font-weight: 600; cursor: pointer;",
      padding);
  return button({type("button"), style(look), on_click([fn = std::move(action)] { fn(); })}, std::move(text));
}

veltra::Element account_id_text(std::string id) {
  // The -webkit- spelling is there for engines that know only the prefixed property.
  return span({style("font-family: ui-monospace, SFMono-Regular, Menlo, monospace; font-weight: 700; "
                     "user-select: all; -webkit-user-select: all;")},
              std::move(id));
}

}  // namespace tavik::boot_modals
