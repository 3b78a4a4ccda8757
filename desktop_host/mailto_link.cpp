/*
 * Rebuilds a mailto link from an allow list instead of deleting from it: the address part is
 * copied, the query is cut at each "&", and a piece is appended only when its decoded name is one
 * of the five usual ones. Names are written back decoded, while values pass on still encoded.
 */
#include "desktop_host/mailto_link.h"

#include <glib.h>

#include <algorithm>
#include <array>

#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

namespace {

constexpr std::string_view kScheme = "mailto:";
constexpr std::array<std::string_view, 5> kUsualFields = {"to", "cc", "bcc", "subject", "body"};

// The field name as a mail client reads it: percent-decoded, in lower case;
// empty when it does not decode.
std::string field_name(std::string_view raw) {
  std::string encoded(raw);
  const veltra::GCharPtr decoded(g_uri_unescape_string(encoded.c_str(), nullptr));
  if (!decoded) return {};
  std::string name(decoded.get());
  for (char& c : name) c = g_ascii_tolower(c);
  return name;
}

}  // namespace

std::string mailto_with_usual_fields(std::string_view url) {
  // The length is checked first, since the comparison would read past the end of a shorter view.
  if (url.size() < kScheme.size() || g_ascii_strncasecmp(url.data(), kScheme.data(), kScheme.size()) != 0) {
    return std::string(url);
  }
  std::string_view rest = url.substr(kScheme.size());
  // The fragment goes before the "?" is looked for, so a "?" inside it starts no query.
  rest = rest.substr(0, rest.find('#'));
  std::size_t question = rest.find('?');
  std::string out = std::string(kScheme) + std::string(rest.substr(0, question));
  if (question == std::string_view::npos) return out;
  std::string_view query = rest.substr(question + 1);
  char separator = '?';
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view field = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    std::size_t equals = field.find('=');
    std::string name = field_name(field.substr(0, equals));
    if (std::ranges::find(kUsualFields, name) == kUsualFields.end()) continue;
    out += separator;
    out += name;
    if (equals != std::string_view::npos) out += field.substr(equals);
    // Changes only after a kept field, so "?attach=f&body=y" becomes "?body=y".
    separator = '&';
  }
  return out;
}

}  // namespace tavik::desktop_host
