#include "src/ui/chat_view/composer_action_button/composer_action_button.h"

#include <fmt/format.h>

#include "veltra/vdom/html.h"

namespace tavik::chat_view::composer_action_button {

namespace {

constexpr const char* kButton =
    "width: 36px; height: 36px; border-radius: 50%; background: {}; display: flex; align-items: center; "
    "justify-content: center; cursor: {}; flex-shrink: 0; opacity: {}; margin-bottom: 4px;";
constexpr const char* kIconBox = "width: 18px; height: 18px;";
constexpr const char* kSendIcon =
    "<svg viewBox=\"0 0 24 24\" fill=\"white\" stroke=\"none\"><path d=\"M2 21 23 12 2 3v7l15 2-15 "
    "2v7z\"/></svg>";
constexpr const char* kVoiceIcon =
    "<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.8\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M12 1a3 3 0 0 0-3 3v8a3 3 0 0 0 6 0V4a3 3 "
    "0 "
    "0 0-3-3z\"/><path d=\"M19 10v2a7 7 0 0 1-14 0v-2\"/><line x1=\"12\" y1=\"19\" x2=\"12\" "
    "y2=\"23\"/><line "
    "x1=\"8\" y1=\"23\" x2=\"16\" y2=\"23\"/></svg>";

}  // namespace

veltra::Element ComposerActionButton(const ComposerActionButtonProps& p) {
  using namespace veltra::html;
  const bool send_role = p.send_ready.read() || p.send_forced;
  // What the click does is fixed by this render, as the user saw it.
  auto click = [disabled = p.disabled, send_role, on_send = p.on_send, on_voice = p.on_voice,
                on_disabled = p.on_disabled_click] {
    if (disabled) {
      on_disabled();
    } else if (send_role) {
      on_send();
    } else {
      on_voice();
    }
  };
  return div(
      {attr("data-app-test", "composer-action-button"), attr("data-role", send_role ? "send" : "voice"),
       style(fmt::format(kButton, "#383A40", p.disabled ? "default" : "pointer", p.disabled ? "0.5" : "1")),
       on_click(std::move(click))},
      span({style(kIconBox), dangerous_inner_html(send_role ? kSendIcon : kVoiceIcon)}));
}

}  // namespace tavik::chat_view::composer_action_button
