#include "veltra/vdom/url_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace veltra {

namespace {
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}
}  // namespace

bool is_allowed_url(std::string_view url) {
  // Browsers drop leading blanks and control characters and ignore tabs and
  // line breaks anywhere, so a scheme may hide behind them: refuse them
  // before the first path, query or fragment character.
  for (char c : url) {
    if (c == '/' || c == '?' || c == '#') break;
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  // The links that open the chat apps an archive is exported from: these
  // exact addresses only, never one with a path or query.
  if (url == "whatsapp://" || url == "tg://") return true;
  std::size_t colon = url.find(':');
  std::size_t first_delim = url.find_first_of("/?#");
  if (colon == std::string_view::npos || (first_delim != std::string_view::npos && first_delim < colon)) {
    return true;  // relative
  }
  const std::string scheme = lower(url.substr(0, colon));
  static constexpr std::array<std::string_view, 7> kAllowed = {"http", "https",  "mailto",  "tel",
                                                               "blob", "veltra", "appmedia"};
  if (std::find(kAllowed.begin(), kAllowed.end(), scheme) != kAllowed.end()) return true;
  return scheme == "data" && lower(url.substr(colon + 1, 6)) == "image/";
}

}  // namespace veltra
