/*
 * Builds the services' https URLs from the current hosts and splits a given URL back into origin,
 * path and query when it belongs to one of them. Hosts are read anew on each call, so an override
 * takes effect at once.
 */
#include "src/ui/chat_messages_api/service_urls.h"

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/service_hosts.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::api {

namespace {

constexpr std::string_view kScheme = "https://";

std::string base_url(std::string_view host) {
  std::string base = std::string(kScheme).append(host);
  while (base.size() > kScheme.size() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

std::string api_url(std::string_view path) { return base_url(service_hosts().chat_api).append(path); }

std::string me_state_url() { return api_url("/v1/me/state"); }

std::string accounts_url(std::string_view path) {
  std::string_view trimmed = models::trim_white_space(path);
  std::string url = base_url(service_hosts().accounts);
  if (!trimmed.starts_with('/')) url.push_back('/');
  return url.append(trimmed);
}

std::string media_base_url() { return base_url(service_hosts().media); }

std::optional<ServiceUrl> parse_service_url(std::string_view url) {
  if (!is_plain_request_target(url)) return std::nullopt;
  const config::ServiceHosts& hosts = service_hosts();
  for (const std::string& host : {hosts.chat_api, hosts.accounts, hosts.media}) {
    std::string origin = base_url(host);
    // An unset host leaves the bare scheme, a prefix of every https URL, so it must not match.
    if (origin.size() == kScheme.size() || !url.starts_with(origin)) continue;
    const std::string_view rest = url.substr(origin.size());
    if (!rest.empty() && rest.front() != '/' && rest.front() != '?') continue;  // another host or port
    // "/x?y=1" splits into "/x" and "?y=1", the question mark staying with the query.
    const std::size_t query = rest.find('?');
    return ServiceUrl{std::move(origin), std::string(rest.substr(0, query)),
                      query == std::string_view::npos ? std::string() : std::string(rest.substr(query))};
  }
  return std::nullopt;
}

// Stricter than parsing: a bare origin, or one followed directly by a query, is refused.
bool is_service_url(std::string_view url) {
  const std::optional<ServiceUrl> parsed = parse_service_url(url);
  return parsed && !parsed->path.empty();
}

}  // namespace tavik::api
