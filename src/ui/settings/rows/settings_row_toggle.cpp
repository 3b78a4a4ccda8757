#include "src/ui/settings/rows/settings_row_toggle.h"

#include <utility>

#include "src/ui/components/toggle.h"
#include "veltra/vdom/html.h"

namespace tavik::settings {

veltra::Element settings_row_toggle(veltra::Signal<bool> value, std::string_view title,
                                    std::string_view subtitle, std::string_view action_key, bool enabled,
                                    std::function<void(bool)> on_change) {
  using namespace veltra::html;
  const bool shown = enabled && value.read();
  components::ToggleProps toggle{.checked = shown, .disabled = !enabled, .on_change = [value, on_change] {
                                   const bool next = !value.peek();
                                   if (on_change) {
                                     on_change(next);
                                   } else {
                                     value.set(next);
                                   }
                                 }};
  return div(
      {key(std::string(action_key)), attr("data-setting", std::string(action_key)),
       style("display: flex; align-items: center; gap: 12px; padding: 12px 16px; border-bottom: 1px solid "
             "var(--tc-separator);")},
      div({style("flex: 1; min-width: 0;")},
          div({style("font-size: 15px; color: var(--tc-text-primary);")}, std::string(title)),
          div({style("font-size: 12px; color: var(--tc-text-secondary); margin-top: 2px; line-height: 1.4;")},
              std::string(subtitle))),
      veltra::component(components::Toggle, std::move(toggle)));
}

}  // namespace tavik::settings
