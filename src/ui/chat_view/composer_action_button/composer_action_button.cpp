#include "src/ui/chat_view/composer_action_button/composer_action_button.h"

#include <fmt/format.h>
#include "src/ui/components/icons/icon_markup.h"

#include "veltra/vdom/html.h"

namespace tavik::chat_view::composer_action_button {

namespace {

constexpr const char* kButton =
    "width: 36px; height: 36px; border-radius: 50%; background: {}; display: flex; align-items: center; "
    "justify-content: center; cursor: {}; flex-shrink: 0; opacity: {}; margin-bottom: 4px;";
constexpr const char* kIconBox = "width: 18px; height: 18px;";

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
      span({style(kIconBox),
            dangerous_inner_html(send_role ? components::icons::kSendIcon : components::icons::kVoiceIcon)}));
}

}  // namespace tavik::chat_view::composer_action_button
