#pragma once
// AppBackgroundTasks: the application's background work, mounted once with
// the shell as the last entry of its overlay layer and rendering nothing. It
// installs the image guard and drag-to-scroll page scripts, moves the screen
// when another part asks for it (archive import, sign-in, onboarding, the
// Birthday settings page), runs the loops (outbox, session freshness,
// profiles, contacts, lootbox credit, the UTC day) and turns URLs that the
// desktop hands over into sign-ins and joined group links.
//
// Everything that uses the session (the loops, the sync pass, the gates past
// sign-in, the realtime channel, which it opens as soon as a session is in
// place) runs only while no login PIN is outstanding: at a PIN prompt it is
// stopped, and it starts again once the PIN passes.
//
// Its tasks start in its first render in a fixed order and are cancelled
// when it unmounts, which also drops the URL handler; a callback URL or group
// link not yet consumed is then lost (a normalised code stays stored).
// Effects never wait: each spawns what waits. Main thread only.

#include <cstdint>

#include "src/ui/state/app_screen/app_screen.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::app_background {

struct AppBackgroundTasksProps {
  veltra::Signal<app::AppScreen> screen;
  veltra::Signal<std::uint32_t> lootbox_count;
  // The Unix second at which the current UTC day began.
  veltra::Signal<std::int64_t> utc_day_start;
  bool operator==(const AppBackgroundTasksProps&) const = default;
};

veltra::Element AppBackgroundTasks(const AppBackgroundTasksProps& props);

}  // namespace tavik::app_background
