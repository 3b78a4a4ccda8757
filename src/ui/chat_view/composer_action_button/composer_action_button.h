#pragma once
// ComposerActionButton: the round button at the end of the composer. In the
// send role (the composer holds text, or the caller forces it) it shows a
// paper plane and sends; otherwise a microphone that starts a voice note.
// Disabled, it is dimmed and every click goes to on_disabled_click. A send
// empties the composer, so the second click of a double click on Send lands
// on the microphone: a microphone click that soon after a send is dropped.

#include <cstdint>
#include <optional>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::composer_action_button {

struct ComposerActionButtonProps {
  veltra::Signal<bool> send_ready;  // read on render: the role follows it
  bool send_forced = false;
  bool disabled = false;
  veltra::Callback<> on_send;
  veltra::Callback<> on_voice;
  veltra::Callback<> on_disabled_click;
  bool operator==(const ComposerActionButtonProps&) const = default;
};

// Within this of a send, a microphone click is the send's second click.
inline constexpr std::int64_t kSecondClickMs = 600;
// Whether a microphone click at `now_ms` follows the button's last send
// (none: it never sent) closely enough to be that send's second click.
bool is_second_click_of_send(std::optional<std::int64_t> last_send_ms, std::int64_t now_ms);

veltra::Element ComposerActionButton(const ComposerActionButtonProps& props);

}  // namespace tavik::chat_view::composer_action_button
