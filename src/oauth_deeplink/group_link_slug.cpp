/*
 * Extracts a group link code from a bare code or from one of three link forms. Surrounding white
 * space is forgiven; anything else around the code is not.
 */
#include "src/oauth_deeplink/group_link_slug.h"

#include <algorithm>
#include <string>

#include "config/app_config.h"
#include "src/models/white_space.h"

namespace tavik::oauth_deeplink {

namespace {

constexpr std::string_view kAlphabet = "abcdefghjkmnpqrstuvwxyz23456789";
constexpr std::size_t kCodeLength = 10;

}  // namespace

bool is_group_link_code(std::string_view text) {
  // The length counts bytes, which is enough because the alphabet is pure ASCII and refuses every
  // byte of a wider character.
  return text.size() == kCodeLength &&
         std::ranges::all_of(text, [](char c) { return kAlphabet.find(c) != std::string_view::npos; });
}

std::optional<std::string> normalize_group_link_slug(std::string_view text, std::string_view chat_web_host) {
  text = models::trim_white_space(text);
  if (text.empty()) return std::nullopt;
  if (is_group_link_code(text)) return std::string(text);
  const std::string host_path = std::string(chat_web_host) + "/g/";
  for (const std::string& prefix : {std::string("/g/"), host_path, "https://" + host_path}) {
    if (text.starts_with(prefix)) {
      // The whole rest must be a code: "/g/abcdefghjk" leaves ten characters and passes, while a
      // trailing slash leaves eleven and gives none.
      std::string_view rest = text.substr(prefix.size());
      if (is_group_link_code(rest)) return std::string(rest);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<std::string> normalize_group_link_slug(std::string_view text) {
  return normalize_group_link_slug(text, config::app_config().web_front.host);
}

}  // namespace tavik::oauth_deeplink
