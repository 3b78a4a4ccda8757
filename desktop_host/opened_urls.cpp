/*
 * Offers the first opened URL to a sign-in session; if that declines it, the whole list goes on,
 * first URL included.
 */
#include "desktop_host/opened_urls.h"

#include "oauth_bridge/desktop_oauth_bridge.h"
#include "src/oauth_deeplink/opened_urls.h"

namespace tavik::desktop_host {

void route_opened_urls(const std::vector<std::string>& urls) {
  if (urls.empty()) return;
  if (oauth_bridge::complete_sign_in_session(urls.front())) return;
  oauth_deeplink::deliver_opened_urls(urls);
}

}  // namespace tavik::desktop_host
