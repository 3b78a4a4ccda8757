#pragma once
// A settings row: a title, a 12 px subtitle and a Toggle on the right. While
// `enabled` is false the toggle is drawn off and disabled, whatever the
// switch holds. A click calls on_change with the new value when given,
// otherwise it sets the switch itself. Reads the switch subscribing, in the
// caller's render. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::settings {

veltra::Element settings_row_toggle(veltra::Signal<bool> value, std::string_view title,
                                    std::string_view subtitle, std::string_view action_key, bool enabled,
                                    std::function<void(bool)> on_change = {});

}  // namespace tavik::settings
