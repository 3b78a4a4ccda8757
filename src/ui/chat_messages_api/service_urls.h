#pragma once
// URLs of the three services: "https://" + the service's host + a path.
// Main thread only (the hosts may be a test's).

#include <optional>
#include <string>
#include <string_view>

namespace tavik::api {

// The chat API. The path starts with "/" and is used as given: build it with
// format_path when it carries parameters.
std::string api_url(std::string_view path);

// api_url("/v1/me/state"), the user-state push and pull.
std::string me_state_url();

// The accounts service. The path is trimmed; an empty one becomes "/" and a
// missing leading "/" is added, so "auth/start" and " /auth/start " agree.
std::string accounts_url(std::string_view path);

// "https://" + the media service's host, without a trailing "/".
std::string media_base_url();

// A URL taken apart by the pipeline's rule: https on one of the three hosts
// (port included) and a plain request target (is_plain_request_target).
struct ServiceUrl {
  std::string origin;  // "https://" + the host
  std::string path;    // empty, or from the "/" after the host up to the query
  std::string query;   // empty, or from the "?"
  bool operator==(const ServiceUrl&) const = default;
};

// None for any other URL.
std::optional<ServiceUrl> parse_service_url(std::string_view url);

// Whether the URL is https on one of the three hosts, port included, with a
// path and a plain target: the only URLs that may carry the bearer token.
bool is_service_url(std::string_view url);

}  // namespace tavik::api
