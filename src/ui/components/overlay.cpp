/*
 * Builds a modal as two nested divs, with the backdrop outside and the card inside. A click that
 * starts in the card bubbles outward and is stopped there, so on_close runs just for clicks on the
 * backdrop. Empty ids and test names become Attr::nothing(), which leaves the attribute out.
 */
#include "src/ui/components/overlay.h"

#include <fmt/format.h>

#include <utility>

#include "src/ui/components/stop_propagation.h"
#include "veltra/vdom/html.h"

namespace tavik::components {

std::string overlay_backdrop_style(const OverlayLook& look) {
  // `extra` comes last, so its declarations win over an earlier one of the same property.
  return fmt::format(
      "position: {}; inset: 0; display: flex; align-items: {}; justify-content: center; "
      "background: {}; padding: {}; z-index: {}; box-sizing: border-box;{}",
      look.position, look.align_items, look.backdrop, look.padding, look.z_index, look.extra);
}

veltra::Element overlay(OverlayProps props, std::vector<veltra::Element> content) {
  using namespace veltra::html;
  const auto id_of = [](std::string_view value) {
    return value.empty() ? Attr::nothing() : id(std::string(value));
  };
  const auto test_of = [](std::string_view value) {
    return value.empty() ? Attr::nothing() : attr("data-app-test", std::string(value));
  };
  // Holds a copy of on_press because press() is called twice, once for the backdrop and once for
  // the card.
  const auto press = [on_press = props.on_press] {
    return on_press ? on_pointerdown([on_press] { on_press(); }) : Attr::nothing();
  };
  return div(
      {id_of(props.backdrop_id), test_of(props.backdrop_test), attr("data-modal", props.name),
       style(overlay_backdrop_style(props.look)), press(), on_click([on_close = std::move(props.on_close)] {
         if (on_close) on_close();
       })},
      div({id_of(props.card_id), test_of(props.card_test), attr("data-modal-card", props.name),
           style(std::move(props.card_style)), press(), stop_propagation_handler()},
          std::move(content)));
}

}  // namespace tavik::components
