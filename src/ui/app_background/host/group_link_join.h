#pragma once
// Joining the group link that waits in PENDING_GROUP_LINK_SLUG. Main thread
// only.

#include "src/ui/state/app_screen/app_screen.h"
#include "veltra/vdom/signal.h"

namespace tavik::app_background {

// Effect body: reads the session, the pending code and the screen
// (subscribing to all three), so a code waits until someone is signed in,
// Law Enforcement mode is off and the screen is past sign-in and
// onboarding. Then, when the code is still a valid one, it is taken from the
// signal and joined; the stored copy stays until the join settles it.
void spawn_group_link_join_task(veltra::Signal<app::AppScreen> screen);

}  // namespace tavik::app_background
