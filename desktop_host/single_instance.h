#pragma once
// One running program per user session. The program registers its
// application id on the session bus; a second start hands the URLs of its
// command line (a sign-in callback the browser opened with the program's URL
// scheme, a group link) to the running program and ends. The running
// program receives them as the "open" of its GApplication.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::desktop_host {

// The application id, which is also the URL scheme that the program's
// .desktop file registers (scripts/setup installs it).
inline constexpr std::string_view kApplicationId = "chat.tavik.desktop";

using OpenedUrlsCallback = std::function<void(const std::vector<std::string>& urls)>;

// The command-line arguments that are URLs (options begin with "--").
std::vector<std::string> urls_from_arguments(int argc, char** argv);

// Starts connecting to the session bus on a worker thread, so that the
// connection is made while GTK starts and claim_single_instance finds it
// ready (it waits for a connection still being made). Main thread; before
// claim_single_instance.
void begin_session_bus_connection();

// Returns true when this process is the one that runs: `on_open` then gets
// every later start's URLs on the main thread, and `urls` (this start's own)
// at the next turn of the loop. Returns false when another instance runs and
// has been handed `urls`: this process should end. Without a session bus the
// program runs alone. Main thread; once per process.
bool claim_single_instance(std::string_view application_id, const std::vector<std::string>& urls,
                           OpenedUrlsCallback on_open);

}  // namespace tavik::desktop_host
