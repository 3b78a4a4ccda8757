#include "src/ui/chat_messages_api/service_urls.h"

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/service_hosts.h"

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

bool is_service_url(std::string_view url) {
  const config::ServiceHosts& hosts = service_hosts();
  for (const std::string& host : {hosts.chat_api, hosts.accounts, hosts.media}) {
    const std::string base = base_url(host);
    if (url.size() > base.size() && url.starts_with(base) && url[base.size()] == '/') return true;
  }
  return false;
}

}  // namespace tavik::api
