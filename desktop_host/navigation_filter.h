#pragma once
// Which navigations the web view may follow. The application's own page loads
// exactly once and stays; the maps service's embed pages, pages of the
// maker's web domain and, in frames, the players of the trusted embed
// services and the file viewer's PDF page may load; other web and e-mail links open in the default browser
// instead; local files never load; other schemes are left to an optional
// hook of the host configuration.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::desktop_host {

// Deployment settings of the filter. Hosts are compared as plain text.
struct NavigationRules {
  std::string maps_embed_host;                 // with "/maps/embed/" anywhere in the URL
  std::string maker_domain;                    // a bare domain: it and any sub-domain
  std::vector<std::string> embed_frame_hosts;  // players that frames may load
  // The media service ("host" or "host:port"): the file viewer's frames show
  // its files and converted documents under "/v1/media/blob/".
  std::string media_host;
};

// Answers for a URL of another scheme: allow, refuse, or nothing (allow).
using OtherSchemeHook = std::function<std::optional<bool>(const std::string& url)>;

// Opens a link in the default browser or mail client; the outcome is ignored.
using OpenExternally = std::function<void(const std::string& url)>;

class NavigationFilter {
 public:
  NavigationFilter(NavigationRules rules, OtherSchemeHook hook, OpenExternally open);

  // Whether the web view may follow a navigation to `url`, in the main frame
  // or in a frame (the web view does not tell them apart here). What a URL
  // parser refuses (white space, a relative or malformed URL) is refused; the
  // scheme counts in any case, and the hook and the browser get it in lower
  // case. Main thread.
  bool allow_navigation(std::string_view url);

  // A link meant for a new window (target "_blank", `window.open`): the host
  // opens no second window, so a web or e-mail address outside the maker's
  // domain and the maps embed pages goes to the default browser, a trusted
  // player's page included; anything else goes nowhere. Main thread.
  void open_new_window(std::string_view url);

  // The host reloads the page itself (its web process ended): the next
  // navigation to the page is allowed once more.
  void allow_page_reload() { first_load_done_.store(false, std::memory_order_release); }

  // Whether the main frame may commit `url`: only the application's own
  // page (not the PDF page of its frames), so the window never loses it.
  static bool main_frame_may_show(std::string_view url);

 private:
  // An https URL of the maps embed pages or of the maker's domain.
  bool maps_embed_or_maker_page(std::string_view https_url) const;
  // An https URL of a file on the media service.
  bool is_media_file(std::string_view https_url) const;

  NavigationRules rules_;
  OtherSchemeHook hook_;
  OpenExternally open_;
  std::atomic<bool> first_load_done_{false};
};

// The rules of this deployment: the configured maps embed host, the maker's
// domain, every embed host of the trusted players and the media service.
NavigationRules navigation_rules_from_config();

}  // namespace tavik::desktop_host
