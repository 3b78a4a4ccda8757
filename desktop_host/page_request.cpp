/*
 * Looks up headers for requests and answers through one shared search, and takes single parts out
 * of a URI with GLib's parser.
 */
#include "desktop_host/page_request.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

namespace tavik::desktop_host {

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // The unsigned char parameters matter: tolower is undefined for negative values, which bytes
  // above 127 can be as plain char.
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::optional<std::string_view> find_header(const std::vector<std::pair<std::string, std::string>>& headers,
                                            std::string_view name) {
  for (const auto& [key, value] : headers) {
    // The view points into the stored header string, so it lasts only while that vector and string
    // stay unchanged.
    if (equal_ignoring_case(key, name)) return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> PageRequest::header(std::string_view name) const {
  return find_header(headers, name);
}

std::optional<std::string_view> PageResponse::header(std::string_view name) const {
  return find_header(headers, name);
}

PageResponse PageResponse::text(int status, std::string body) {
  return PageResponse{status, {}, std::move(body)};
}

std::optional<std::string> uri_path(std::string_view uri) {
  GUri* parsed = g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (parsed == nullptr) return std::nullopt;
  std::string path = g_uri_get_path(parsed);
  g_uri_unref(parsed);
  return path;
}

std::optional<std::string> uri_host(std::string_view uri) {
  GUri* parsed = g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (parsed == nullptr) return std::nullopt;
  const char* host = g_uri_get_host(parsed);
  std::optional<std::string> out;
  // A URI without an authority, such as "mailto:x", has a null host, which a std::string cannot be
  // built from. The copy is made before the unref frees the parsed URI's strings.
  if (host != nullptr) out = host;
  g_uri_unref(parsed);
  return out;
}

}  // namespace tavik::desktop_host
