#include "desktop_host/navigation_filter.h"

#include <glib.h>

#include <algorithm>

#include "config/app_config.h"

namespace tavik::desktop_host {

namespace {

bool begins_with_any(std::string_view url, std::initializer_list<std::string_view> prefixes) {
  return std::ranges::any_of(prefixes, [url](std::string_view p) { return url.starts_with(p); });
}

// The text after "https://" up to the first "/", "?" or "#": no cleaning, so
// a port or user information stays in it.
std::string_view https_host(std::string_view url) {
  std::string_view rest = url.substr(std::string_view("https://").size());
  return rest.substr(0, rest.find_first_of("/?#"));
}

bool is_own_page(std::string_view url) {
  return begins_with_any(url, {"veltra://", "http://veltra.", "https://veltra."});
}

// The file viewer's PDF page on its own origin, with its query: frames load
// it, the window never shows it.
bool is_pdf_viewer_page(std::string_view url) {
  constexpr std::string_view kPage = "veltra://pdf-viewer/viewer.html";
  return url.starts_with(kPage) && (url.size() == kPage.size() || url[kPage.size()] == '?');
}

// The URL with its scheme in lower case, when a URL parser accepts it whole;
// none for white space or control characters anywhere, a relative reference,
// or a malformed one. The rules below then compare by prefix safely.
std::optional<std::string> normalized_url(std::string_view url) {
  if (std::ranges::any_of(url, [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; }))
    return std::nullopt;
  std::string text(url);
  GUri* parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (parsed == nullptr) return std::nullopt;
  g_uri_unref(parsed);
  std::size_t colon = text.find(':');
  for (std::size_t i = 0; i < colon; ++i) text[i] = g_ascii_tolower(text[i]);
  return text;
}

}  // namespace

bool NavigationFilter::maps_embed_or_maker_page(std::string_view https_url) const {
  std::string_view host = https_host(https_url);
  const std::string& maker = rules_.maker_domain;
  if (!rules_.maps_embed_host.empty() && host == rules_.maps_embed_host &&
      https_url.find("/maps/embed/") != std::string_view::npos) {
    return true;
  }
  return !maker.empty() && (host == maker || (host.size() > maker.size() && host.ends_with(maker) &&
                                              host[host.size() - maker.size() - 1] == '.'));
}

NavigationFilter::NavigationFilter(NavigationRules rules, OtherSchemeHook hook, OpenExternally open)
    : rules_(std::move(rules)), hook_(std::move(hook)), open_(std::move(open)) {}

bool NavigationFilter::allow_navigation(std::string_view raw_url) {
  std::optional<std::string> normalized = normalized_url(raw_url);
  if (!normalized) return false;
  std::string_view url = *normalized;
  if (is_pdf_viewer_page(url)) return true;
  if (is_own_page(url)) {
    // One load of the page; a reload or a link back to it goes nowhere.
    return !first_load_done_.exchange(true, std::memory_order_acq_rel);
  }
  if (url.starts_with("https://")) {
    if (maps_embed_or_maker_page(url)) return true;
    std::string_view host = https_host(url);
    if (std::ranges::find(rules_.embed_frame_hosts, host) != rules_.embed_frame_hosts.end()) return true;
    if (is_media_file(url)) return true;
  }
  if (begins_with_any(url, {"http://", "https://", "mailto:"})) {
    if (open_) open_(std::string(url));
    return false;
  }
  // A local file would show the user's files inside the window.
  if (url.starts_with("file:")) return false;
  if (hook_) return hook_(std::string(url)).value_or(true);
  return true;
}

bool NavigationFilter::is_media_file(std::string_view https_url) const {
  if (rules_.media_host.empty() || https_host(https_url) != rules_.media_host) return false;
  std::string_view path = https_url.substr(std::string_view("https://").size() + rules_.media_host.size());
  // No dot segment may climb out of the files' folder.
  return path.starts_with("/v1/media/blob/") && path.find("..") == std::string_view::npos &&
         path.find("%2e") == std::string_view::npos && path.find("%2E") == std::string_view::npos;
}

void NavigationFilter::open_new_window(std::string_view raw_url) {
  std::optional<std::string> normalized = normalized_url(raw_url);
  if (!normalized) return;
  std::string_view url = *normalized;
  if (url.starts_with("https://") && maps_embed_or_maker_page(url)) return;
  if (begins_with_any(url, {"http://", "https://", "mailto:"}) && open_) open_(std::string(url));
}

bool NavigationFilter::main_frame_may_show(std::string_view url) {
  std::optional<std::string> normalized = normalized_url(url);
  return normalized && is_own_page(*normalized) && !is_pdf_viewer_page(*normalized);
}

NavigationRules navigation_rules_from_config() {
  const config::AppConfig& config = config::app_config();
  const config::EmbedServices& e = config.embeds;
  NavigationRules rules;
  rules.maps_embed_host = config.maps.embed_host;
  // The configuration names the chat's web front; its domain is the maker's.
  rules.maker_domain = config.web_front.host;
  auto add = [&](const std::string& host) {
    if (!host.empty() && std::ranges::find(rules.embed_frame_hosts, host) == rules.embed_frame_hosts.end()) {
      rules.embed_frame_hosts.push_back(host);
    }
  };
  for (const auto& host : e.video_service.web_hosts) add(host);
  for (const auto& host : e.video_service.privacy_hosts) add(host);
  add(e.video_service.embed_host);
  for (const config::EmbedService* service :
       {&e.short_video, &e.video_hosting_b, &e.music_streaming, &e.audio_sharing, &e.photo_sharing,
        &e.microblogging, &e.discussion_forum, &e.social_network, &e.gif_service, &e.image_host, &e.clip_host,
        &e.audio_mix, &e.talks, &e.code_playground, &e.podcast_directory, &e.music_store}) {
    add(service->embed_host);
  }
  add(e.video_hosting_a.embed_host);
  add(e.live_streaming.player_embed_host);
  add(e.live_streaming.clip_embed_host);
  for (const auto& site : e.adult_video_sites) add(site.embed_host);
  // The sign-in screen shows the Terms of Use and the Privacy Policy in a frame.
  add(config.login.legal_host);
  rules.media_host = config.services.media;
  return rules;
}

}  // namespace tavik::desktop_host
