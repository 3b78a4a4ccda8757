/*
 * Renders the composer's round button and decides, at the moment of a click, which of the caller's
 * three callbacks runs. Role and disabled state are fixed by the render that drew the button,
 * while the time of the last send sits in a hook shared by all its renders. That is how a
 * microphone click can still see a send made under the earlier role.
 */
#include "src/ui/chat_view/composer_action_button/composer_action_button.h"

#include <fmt/format.h>

#include <memory>
#include <optional>

#include "src/models/clock.h"
#include "src/ui/components/icons.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::composer_action_button {

namespace {

// The three gaps are filled in order: background, cursor, opacity.
constexpr const char* kButton =
    "width: 36px; height: 36px; border-radius: 50%; background: {}; display: flex; align-items: center; "
    "justify-content: center; cursor: {}; flex-shrink: 0; opacity: {}; margin-bottom: 4px;";
constexpr const char* kIconBox = "width: 18px; height: 18px;";

}  // namespace

// A clock set back must not swallow clicks: with a send at 10000 and now at 9000 the difference is
// -1000, below the limit, so the order is checked first.
bool is_second_click_of_send(std::optional<std::int64_t> last_send_ms, std::int64_t now_ms) {
  return last_send_ms && now_ms >= *last_send_ms && now_ms - *last_send_ms < kSecondClickMs;
}

veltra::Element ComposerActionButton(const ComposerActionButtonProps& p) {
  using namespace veltra::html;
  const bool send_role = p.send_ready.read() || p.send_forced;
  // When this button last sent (Unix ms), if it did.
  const auto& last_send_ms = veltra::use_hook([] { return std::make_shared<std::optional<std::int64_t>>(); });
  // What the click does is fixed by this render, as the user saw it.
  auto click = [disabled = p.disabled, send_role, on_send = p.on_send, on_voice = p.on_voice,
                on_disabled = p.on_disabled_click, last_send_ms] {
    const std::int64_t now = models::now_unix_ms();
    // A disabled click stores no time, so it cannot cause a later microphone click to be dropped.
    if (disabled) {
      on_disabled();
    } else if (send_role) {
      *last_send_ms = now;
      on_send();
    } else if (!is_second_click_of_send(*last_send_ms, now)) {
      on_voice();
    }
  };
  return div(
      {attr("data-app-test", "composer-action-button"), attr("data-role", send_role ? "send" : "voice"),
       style(fmt::format(kButton, "#383A40", p.disabled ? "default" : "pointer", p.disabled ? "0.5" : "1")),
       on_click(std::move(click))},
      span({style(kIconBox),
            dangerous_inner_html(
                send_role ? components::icon(components::Icon::Send, {.color = "white"})
                          : components::icon(components::Icon::Microphone, {.stroke_width = "1.8"}))}));
}

}  // namespace tavik::chat_view::composer_action_button
