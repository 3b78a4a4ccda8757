#pragma once
// handle_deep_link_url: sorts an opened URL into one of the sign-in
// subsystem's two pending values: a group link, to be joined, or anything
// else, taken as a sign-in callback URL.

#include <string>
#include <vector>

#include "veltra/vdom/signal.h"

namespace tavik::oauth_deeplink {

// Handles the first URL of the event (the others are ignored): its full text
// goes into `pending_group_link_url` when it names a group link code, else
// into `pending_oauth_callback_url`. An empty event does nothing.
void handle_deep_link_url(const std::vector<std::string>& urls,
                          veltra::Signal<std::string> pending_oauth_callback_url,
                          veltra::Signal<std::string> pending_group_link_url);

// Hook: registers handle_deep_link_url with the two values for the opened-URLs
// event while the calling component is mounted.
void use_deep_link_handler(veltra::Signal<std::string> pending_oauth_callback_url,
                           veltra::Signal<std::string> pending_group_link_url);

}  // namespace tavik::oauth_deeplink
