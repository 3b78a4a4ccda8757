/*
 * Cuts a link text into host, path and segments, and holds the character tests that decide whether
 * a piece can serve as an id. Case folding covers A to Z only and percent-encoding is not decoded,
 * so a piece with a "%" fails the id tests. split_link copies the host in order to lower-case it,
 * while the other parts are views that need the caller's text to stay alive.
 */
#include "src/ui/link_embeds/link_text.h"

namespace tavik::link_embeds {

namespace {

bool is_token_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool all_token_chars(std::string_view text) {
  for (char c : text) {
    if (!is_token_char(c)) return false;
  }
  return true;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool ascii_istarts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && ascii_iequals(text.substr(0, prefix.size()), prefix);
}

std::string_view cut_at_any(std::string_view text, std::string_view stops) {
  // Without a stop, find_first_of gives npos and substr returns the whole text.
  return text.substr(0, text.find_first_of(stops));
}

std::optional<LinkParts> split_link(std::string_view text) {
  std::string_view rest;
  if (ascii_istarts_with(text, "https://")) {
    rest = text.substr(8);
  } else if (ascii_istarts_with(text, "http://")) {
    rest = text.substr(7);
  } else {
    return std::nullopt;
  }
  const auto host_end = rest.find_first_of("/?#");
  LinkParts parts;
  parts.host = ascii_lower(rest.substr(0, host_end));
  parts.path = host_end == std::string_view::npos ? std::string_view() : rest.substr(host_end);
  parts.path_only = cut_at_any(parts.path, "?#");
  std::string_view walk = parts.path_only;
  // Empty pieces are skipped, so "/a//b/" gives "a" and "b". The break on npos is needed: npos + 1
  // wraps to 0, nothing would be removed and the loop would not end.
  while (!walk.empty()) {
    const auto slash = walk.find('/');
    const std::string_view piece = walk.substr(0, slash);
    if (!piece.empty()) parts.segments.push_back(piece);
    if (slash == std::string_view::npos) break;
    walk.remove_prefix(slash + 1);
  }
  return parts;
}

bool is_video_service_id(std::string_view text) { return text.size() == 11 && all_token_chars(text); }

bool is_embed_token(std::string_view text) {
  return !text.empty() && text.size() <= 128 && all_token_chars(text);
}

bool is_numeric_id(std::string_view text) {
  if (text.empty() || text.size() >= 33) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string strip_markup_chars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '"' && c != '\'' && c != '<' && c != '>' && c != '`') out.push_back(c);
  }
  return out;
}

}  // namespace tavik::link_embeds
