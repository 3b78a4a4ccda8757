#pragma once
// A request of the page to one of our URL schemes and its answer, apart from
// the web engine's types so that the handlers are testable without it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavik::desktop_host {

struct PageRequest {
  std::string uri;  // absolute, as the page asked for it
  std::string method = "GET";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name, compared without regard to case.
  std::optional<std::string_view> header(std::string_view name) const;
};

struct PageResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // bytes
  // The page is blocked until it has this answer (a synchronous request): the
  // work the request set off waits until the engine has read it.
  bool page_waits = false;

  std::optional<std::string_view> header(std::string_view name) const;
  static PageResponse text(int status, std::string body);
};

// Answers one request exactly once, at once or later.
using Responder = std::function<void(PageResponse)>;

// The path of a URI, still percent-encoded, without query or fragment;
// none when the text is no absolute URI.
std::optional<std::string> uri_path(std::string_view uri);

// The host of an absolute URI ("index.html" of "veltra://index.html/x");
// none when the text is no absolute URI or has no host.
std::optional<std::string> uri_host(std::string_view uri);

}  // namespace tavik::desktop_host
