#pragma once
// The bottom slot of the chat screen: the composer, or a one-line bar that
// takes its place when the user cannot write at all.

#include <string>
#include <string_view>

#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

enum class ComposerSlot { Nothing, BlockedByPeerBar, BlockedByMeBar, LockedChannelBar, Composer };

// The first that applies: hidden, blocked by the peer, blocked by the user,
// the posting notice, the composer.
ComposerSlot choose_composer_slot(bool hide_composer, const PostingGate& gate);

// The bottom inset the bars and the composer pad by.
std::string_view bottom_inset(bool embedded);

// The slot's element when a bar takes it; empty for the composer, which
// the layout mounts itself.
veltra::Element composer_slot(bool hide_composer, bool embedded, const PostingGate& gate);

}  // namespace tavik::chat_view
