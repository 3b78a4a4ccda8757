#pragma once
// The desktop's list of recently used files keeps what the program's file
// choosers picked (an imported chat's path, an attached file). Signing out
// removes the entries the program added, so the next user of the device
// finds no trace of the last account's files there. Main thread.

#include <gtk/gtk.h>

#include <cstddef>
#include <string_view>

namespace tavik::desktop_host {

// Removes every entry of `manager` that `application` registered; returns
// how many went. Entries other programs registered stay.
std::size_t forget_recent_files_of(GtkRecentManager* manager, std::string_view application);

// The same for the desktop's own list and this program's name.
void forget_own_recent_files();

}  // namespace tavik::desktop_host
