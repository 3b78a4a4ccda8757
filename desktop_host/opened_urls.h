#pragma once
// Where URLs opened through the application go: a sign-in session waiting
// for its callback takes it (and hands it to the page); anything else is the
// window shell's opened-URLs event for the registered handlers.

#include <string>
#include <vector>

namespace tavik::desktop_host {

// Main thread.
void route_opened_urls(const std::vector<std::string>& urls);

}  // namespace tavik::desktop_host
