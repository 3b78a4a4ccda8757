#pragma once
// Overlay: the one frame of every modal dialog and sheet. A backdrop over
// the window (or over its container) whose click closes the dialog, holding a card that stops the
// click, so only a click on the backdrop itself closes it. The backdrop
// carries data-modal and the card data-modal-card, both with the dialog's
// name (tests and page scripts find a dialog by it).
//
// Each dialog names its look: the z-index, the backdrop's colour and the
// padding around the card that its design prescribes, and the card's own
// style. The backdrop centres the card (or holds it at the bottom). Main
// thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/element.h"

namespace tavik::components {

struct OverlayLook {
  std::int64_t z_index = 0;
  std::string_view backdrop = {};           // CSS background, e.g. "rgba(0,0,0,0.55)"
  std::string_view padding = {};            // CSS padding around the card, e.g. "24px"
  std::string_view align_items = "center";  // "flex-end" for a sheet at the bottom
  std::string_view extra = {};              // further declarations, e.g. " isolation: isolate;"
  // "fixed" covers the window; "absolute" covers the nearest positioned
  // container only (a dialog of one screen or of the call's surface).
  std::string_view position = "fixed";
};

struct OverlayProps {
  std::string_view name = {};  // data-modal and data-modal-card
  OverlayLook look = {};
  // Runs on a click of the backdrop (not of the card). Empty: the backdrop
  // only blocks the click.
  std::function<void()> on_close = {};
  // Runs on a pointer press on the backdrop and on the card. Empty: none.
  std::function<void()> on_press = {};
  std::string card_style = {};
  // Element ids where a dialog has always had them.
  std::string_view backdrop_id = {};
  std::string_view card_id = {};
  // data-app-test names where a dialog has always had them.
  std::string_view backdrop_test = {};
  std::string_view card_test = {};
};

// The backdrop's style for `look` (centred flex over the window, or over its
// container).
std::string overlay_backdrop_style(const OverlayLook& look);

veltra::Element overlay(OverlayProps props, std::vector<veltra::Element> content);

}  // namespace tavik::components
