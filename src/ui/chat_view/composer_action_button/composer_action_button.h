#pragma once
// ComposerActionButton: the round button at the end of the composer. In the
// send role (the composer holds text, or the caller forces it) it shows a
// paper plane and sends; otherwise a microphone that starts a voice note.
// Disabled, it is dimmed and every click goes to on_disabled_click.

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

veltra::Element ComposerActionButton(const ComposerActionButtonProps& props);

}  // namespace tavik::chat_view::composer_action_button
