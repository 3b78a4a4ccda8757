/*
 * Reads a clip id from the place where each page form keeps it: the first path segment on
 * short-link hosts, the "v" parameter on watch pages, and the segment after the prefix on shorts,
 * live and embed pages. A candidate is returned only after the id check, and hosts outside the
 * three configured lists give none.
 */
#include "src/ui/link_embeds/video_service_clip.h"

#include <array>

#include "src/ui/link_embeds/host_match.h"

namespace tavik::link_embeds {

namespace {

std::optional<std::string> accepted(std::string_view candidate) {
  if (!is_video_service_id(candidate)) return std::nullopt;
  return std::string(candidate);
}

}  // namespace

std::optional<std::string> video_service_clip_id(const LinkParts& link, const config::VideoService& service) {
  if (host_in(service.short_link_hosts, link.host)) {
    std::string_view path = link.path;
    if (path.starts_with('/')) path.remove_prefix(1);
    return accepted(cut_at_any(path, "#&/?"));
  }
  if (!host_in(service.web_hosts, link.host) && !host_in(service.privacy_hosts, link.host))
    return std::nullopt;

  const auto question = link.path.find('?');
  // Without a "?" the substr takes the whole path, so a bare "/watch" also enters here and gives
  // none.
  if (ascii_iequals(link.path.substr(0, question), "/watch")) {
    if (question == std::string_view::npos) return std::nullopt;
    std::string_view query = link.path.substr(question + 1);
    while (true) {
      const auto amp = query.find('&');
      const std::string_view param = query.substr(0, amp);
      if (param.starts_with("v=")) {
        // A "v" that fails the check does not end the search; a later "v" can still give the id.
        if (auto id = accepted(cut_at_any(param.substr(2), "#"))) return id;
      }
      if (amp == std::string_view::npos) return std::nullopt;
      query.remove_prefix(amp + 1);
    }
  }
  for (std::string_view prefix : std::array<std::string_view, 3>{"/shorts/", "/live/", "/embed/"}) {
    // Cut at "?" as well: shared shorts links carry a tracking query.
    if (ascii_istarts_with(link.path, prefix))
      return accepted(cut_at_any(link.path.substr(prefix.size()), "/#?"));
  }
  return std::nullopt;
}

}  // namespace tavik::link_embeds
