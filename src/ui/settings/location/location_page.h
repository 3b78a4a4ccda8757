#pragma once
// The Location page of the settings: the stored lobby location in a card
// with its detect button, a map of it, and the detection's status in a
// modal; in Law Enforcement mode the inspected account's location, read-only.
// Main thread only.

#include <optional>
#include <string>

#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::settings_location {

// The detect button: in Law Enforcement mode only the refusal toast;
// otherwise the status "Detecting via GPS…" and a detection, which runs to
// its end (and stores what it found) even when the page is left meanwhile.
void start_detection(veltra::Signal<std::optional<std::string>> status);

veltra::Element LocationPage();

}  // namespace tavik::settings_location
