/*
 * Routes an opened URL to one of two signals, depending on whether it parses as a group link, and
 * ties that routing to a component's lifetime.
 */
#include "src/oauth_deeplink/deep_link.h"

#include <glib.h>

#include "src/oauth_deeplink/group_link_slug.h"
#include "src/oauth_deeplink/opened_urls.h"
#include "veltra/gobject_ptr.h"
#include "veltra/vdom/hooks.h"

namespace tavik::oauth_deeplink {

namespace {

// The URL as the URL parser writes it; a text that does not parse stays as is.
std::string url_text(const std::string& url) {
  // The encoded flag keeps percent escapes as written, so "s%20t" in a state does not turn into a
  // space.
  GUri* parsed = g_uri_parse(url.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (parsed == nullptr) return url;
  std::string out = veltra::take_string(g_uri_to_string(parsed));
  g_uri_unref(parsed);
  return out;
}

}  // namespace

void handle_deep_link_url(const std::vector<std::string>& urls,
                          veltra::Signal<std::string> pending_oauth_callback_url,
                          veltra::Signal<std::string> pending_group_link_url) {
  if (urls.empty()) return;
  std::string text = url_text(urls.front());
  // The parsed code only decides the route; the signal receives the full text.
  if (normalize_group_link_slug(text)) {
    pending_group_link_url.set(std::move(text));
  } else {
    pending_oauth_callback_url.set(std::move(text));
  }
}

void use_deep_link_handler(veltra::Signal<std::string> pending_oauth_callback_url,
                           veltra::Signal<std::string> pending_group_link_url) {
  veltra::use_hook([=] {
    // The hook's shared pointer owns the registration, and destroying it silences the handler. The
    // signals are captured by value because the handler outlives this call.
    return std::make_shared<OpenedUrlsRegistration>(
        add_opened_urls_handler([=](const std::vector<std::string>& urls) {
          handle_deep_link_url(urls, pending_oauth_callback_url, pending_group_link_url);
        }));
  });
}

}  // namespace tavik::oauth_deeplink
