#pragma once
// Page scripts installed once per page. Each guards itself with a window
// flag, so evaluating it again in the same page does nothing; none answers,
// and one that fails to run leaves its feature absent without a word.

#include "veltra/task.h"

namespace tavik::page_scripts {

// Start-up tasks of the root; each evaluates its script and finishes at once.
//   sticky bottom: a message list (#chat-messages-scroll) that the user keeps
//     at its newest message stays there while images and videos load;
//     its data-user-pinned says "1" (pinned) or "0".
//   lazy embed: players in iframe[data-src] load within 600 px of view and
//     unload beyond; one that autoplayed once comes back paused.
veltra::Task<void> install_sticky_bottom_js();
veltra::Task<void> install_lazy_embed_js();

// The shell's keyboard inset (--safe-area-bottom-effective, --kb-inset),
// evaluated from an effect.
void install_keyboard_inset_js();

}  // namespace tavik::page_scripts
