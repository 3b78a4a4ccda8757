#pragma once
// The group-link code that waits for the user to be signed in, and the
// effect body that turns an opened group-link URL into that code. Main
// thread only.

#include <string>

#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/signal.h"

namespace tavik::group_link_open {

// The code stored under kPendingGroupLinkSlugKey; empty when absent,
// undecodable or not a valid code.
std::string load_pending_group_link_slug();

// The code to join once signed in; empty when none waits. The join effect
// empties it when it starts the join, leaving the stored key to the join
// task, so an unfinished join is offered again at the next start.
inline veltra::GlobalSignal<std::string> PENDING_GROUP_LINK_SLUG{load_pending_group_link_slug};

// Effect body; reads `pending_group_link` (subscribes). When it holds text:
// the group-link code of that text (a bare code, "/g/" + code, the chat web
// host + "/g/" + code, or its https form) is stored under
// kPendingGroupLinkSlugKey and written into PENDING_GROUP_LINK_SLUG; then the
// signal is emptied, also when the text held no code.
void consume_pending_group_link(veltra::Signal<std::string> pending_group_link);

}  // namespace tavik::group_link_open
