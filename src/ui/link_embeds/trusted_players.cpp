/*
 * Recognizes a service by the link's host, reads an id, a token or a path from the link in that
 * service's own page shape, and formats it into the service's player path on the configured embed
 * host. Hosts are compared in a fixed order and the first service that matches decides the result,
 * even when that is none. The live-streaming service and the numbered video sites have helpers of
 * their own, since they know several page shapes. Nothing is fetched and no state is kept, so the
 * result depends only on the link and the configuration.
 */
#include "src/ui/link_embeds/trusted_players.h"

#include <fmt/format.h>

#include <array>
#include <functional>

#include "src/models/percent_encode.h"
#include "src/ui/link_embeds/host_match.h"

namespace tavik::link_embeds {

namespace {

using Segments = std::vector<std::string_view>;
using Url = std::optional<std::string>;

// The second argument has to begin with "/", because nothing is put between it and the host.
std::string embed(std::string_view host, std::string_view path_and_query) {
  return fmt::format("https://{}{}", host, path_and_query);
}

// The id after the first segment equal to the word whose next segment passes.
std::optional<std::string_view> after_word(const Segments& s, std::string_view word,
                                           const std::function<bool(std::string_view)>& accept) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    // A word followed by a segment that fails does not end the search; a later occurrence of the
    // same word can still give the id.
    if (ascii_iequals(s[i], word) && accept(s[i + 1])) return s[i + 1];
  }
  return std::nullopt;
}

bool any_segment(const Segments& s, std::string_view word) {
  for (std::string_view segment : s) {
    if (ascii_iequals(segment, word)) return true;
  }
  return false;
}

// A path copied into an embed URL: plain URL characters only, so that no
// quote, blank, backslash or control character reaches the page.
bool is_plain_path(std::string_view path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       std::string_view("-._~/!$&()*+,;=:@").find(c) != std::string_view::npos;
    if (plain) continue;
    auto hex = [](char h) {
      return (h >= '0' && h <= '9') || (h >= 'A' && h <= 'F') || (h >= 'a' && h <= 'f');
    };
    // An escape counts only with both hex digits present, so "%2" at the end of the path is
    // refused. The bound i + 2 < size keeps both reads inside the path.
    if (c == '%' && i + 2 < path.size() && hex(path[i + 1]) && hex(path[i + 2])) {
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

// Names the configured web host and two local names as parents. The text starts with "&", so it
// can only be appended after a first query parameter.
std::string parent_parameters(const config::AppConfig& config) {
  return fmt::format("&parent={}&parent=localhost&parent=127.0.0.1", config.web_front.host);
}

// Tries the shapes from the most specific to the loosest: clip host, video page, clip page under a
// channel, and last a channel named by the first segment. The order matters, because the channel
// case looks at the first segment alone and would otherwise also receive "/videos/" links.
Url live_streaming(const LinkParts& link, const config::AppConfig& config) {
  const auto& live = config.embeds.live_streaming;
  const Segments& s = link.segments;
  if (host_in(live.clip_hosts, link.host)) {
    if (s.empty() || !is_embed_token(s[0])) return std::nullopt;
    return embed(live.clip_embed_host, fmt::format("/embed?clip={}{}", s[0], parent_parameters(config)));
  }
  if (!host_in(live.hosts, link.host) || s.empty()) return std::nullopt;
  if (s.size() >= 2 && ascii_iequals(s[0], "videos") && is_numeric_id(s[1])) {
    return embed(live.player_embed_host,
                 fmt::format("/?video=v{}{}&autoplay=false", s[1], parent_parameters(config)));
  }
  if (s.size() >= 3 && ascii_iequals(s[1], "clip") && is_embed_token(s[2])) {
    return embed(live.clip_embed_host, fmt::format("/embed?clip={}{}", s[2], parent_parameters(config)));
  }
  // First segments that are pages of the site itself. Without this list "/directory" could be
  // embedded as a channel of that name.
  constexpr std::array<std::string_view, 7> kNotChannels = {"directory", "downloads", "jobs",         "p",
                                                            "search",    "settings",  "subscriptions"};
  if (!is_embed_token(s[0])) return std::nullopt;
  for (std::string_view word : kNotChannels) {
    if (ascii_iequals(s[0], word)) return std::nullopt;
  }
  return embed(live.player_embed_host,
               fmt::format("/?channel={}{}&autoplay=false", s[0], parent_parameters(config)));
}

// The built-in adult video sites, in the order of the configuration's list:
// each site's watch-page shape and its embed-player path.
Url adult_video_site(std::size_t site, const LinkParts& link, std::string_view embed_host) {
  const Segments& s = link.segments;
  switch (site) {
    case 0: {  // "/view_video.php?viewkey=" id
      if (!ascii_iequals(link.path_only, "/view_video.php")) return std::nullopt;
      // The query is what path holds beyond path_only, so this relies on path_only being the
      // leading part of path.
      std::string_view query = link.path.substr(link.path_only.size());
      if (!query.starts_with('?')) return std::nullopt;
      query = cut_at_any(query.substr(1), "#");
      while (!query.empty()) {
        const std::string_view param = cut_at_any(query, "&");
        if (param.starts_with("viewkey=") && is_embed_token(param.substr(8))) {
          return embed(embed_host, fmt::format("/embed/{}", param.substr(8)));
        }
        // Steps over the parameter and its "&": for "a=1&viewkey=x" the size is 3 and 4 characters
        // go. The last parameter has no "&" behind it, so min keeps the step within the query and
        // leaves it empty, which ends the loop.
        query.remove_prefix(std::min(query.size(), param.size() + 1));
      }
      return std::nullopt;
    }
    case 1:  // "/watch/" id "/" title
      if (s.size() >= 2 && ascii_iequals(s[0], "watch") && is_numeric_id(s[1])) {
        return embed(embed_host, fmt::format("/embed/{}", s[1]));
      }
      return std::nullopt;
    case 2:  // "/" id
      if (s.size() == 1 && is_numeric_id(s[0])) return embed(embed_host, fmt::format("/?id={}", s[0]));
      return std::nullopt;
    case 3:  // "/video" id "/" title
      // The prefix test comes first and guarantees five characters, so substr(5) stays in range;
      // "video123" leaves "123" to be checked.
      if (!s.empty() && ascii_istarts_with(s[0], "video") && is_numeric_id(s[0].substr(5))) {
        return embed(embed_host, fmt::format("/embedframe/{}", s[0].substr(5)));
      }
      return std::nullopt;
    case 4: {  // "/videos/" id "-" title
      if (s.size() < 2 || !ascii_iequals(s[0], "videos")) return std::nullopt;
      const std::string_view id = cut_at_any(s[1], "-");
      // Equal sizes mean that no "-" was found, so a segment without a title part is refused.
      // "abc-some-title" gives "abc".
      if (id.size() == s[1].size() || !is_embed_token(id)) return std::nullopt;
      return embed(embed_host, fmt::format("/embed/{}", id));
    }
    case 5: {  // "/" id "-" title
      if (s.size() != 1) return std::nullopt;
      const std::string_view id = cut_at_any(s[0], "-");
      if (id.size() == s[0].size() || !is_embed_token(id)) return std::nullopt;
      return embed(embed_host, fmt::format("/embed/{}/", id));
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

// Each host block returns on every path, so a host listed under two services belongs to the one
// tested first. When adding a service, place its block with that in mind.
Url player_embed_url(std::string_view text, const LinkParts& link, const config::AppConfig& config) {
  const config::EmbedServices& e = config.embeds;
  const Segments& s = link.segments;
  const std::string_view host = link.host;

  if (host_in(e.short_video.hosts, host)) {
    auto id = after_word(s, "video", is_numeric_id);
    // The explicit Url gives both branches one type; a string and nullopt have no common type of
    // their own.
    return id ? Url(embed(e.short_video.embed_host, fmt::format("/player/v1/{}", *id))) : std::nullopt;
  }
  if (host_in(e.video_hosting_a.hosts, host)) {
    // The test looks only at the part before "_", but after_word returns the whole segment, so the
    // id is cut again below: "abc_title" gives "abc".
    auto id =
        after_word(s, "video", [](std::string_view seg) { return is_embed_token(cut_at_any(seg, "_")); });
    if (!id) return std::nullopt;
    return embed(e.video_hosting_a.embed_host, fmt::format("/embed/video/{}", cut_at_any(*id, "_")));
  }
  if (host_in(e.video_hosting_a.short_link_hosts, host)) {
    if (s.empty() || !is_embed_token(s[0])) return std::nullopt;
    return embed(e.video_hosting_a.embed_host, fmt::format("/embed/video/{}", s[0]));
  }
  if (host_in(e.video_hosting_b.hosts, host)) {
    // Searches from the end, so with two numeric segments the later one is the id.
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
      if (is_numeric_id(*it)) return embed(e.video_hosting_b.embed_host, fmt::format("/video/{}", *it));
    }
    return std::nullopt;
  }
  if (host_in(e.music_streaming.hosts, host)) {
    constexpr std::array<std::string_view, 6> kKinds = {"track",    "album",   "artist",
                                                        "playlist", "episode", "show"};
    if (s.size() < 2 || !is_embed_token(s[1])) return std::nullopt;
    for (std::string_view kind : kKinds) {
      if (ascii_iequals(s[0], kind)) {
        // The kind is copied in the link's own letter case, which is harmless to the URL's form
        // because it equals one of the listed words apart from case.
        return embed(e.music_streaming.embed_host, fmt::format("/embed/{}/{}", s[0], s[1]));
      }
    }
    return std::nullopt;
  }
  if (host_in(e.audio_sharing.hosts, host)) {
    if (s.empty()) return std::nullopt;
    // This player takes the address of the page itself, so the whole link is percent-encoded to
    // keep its own "?" and "&" from splitting the outer query.
    return embed(e.audio_sharing.embed_host,
                 fmt::format("/player/?url={}&auto_play=false", models::percent_encode_value(text)));
  }
  if (host_in(e.live_streaming.clip_hosts, host) || host_in(e.live_streaming.hosts, host)) {
    return live_streaming(link, config);
  }
  if (host_in(e.photo_sharing.hosts, host)) {
    if (s.size() < 2 || !is_embed_token(s[1])) return std::nullopt;
    for (std::string_view kind : std::array<std::string_view, 3>{"p", "reel", "tv"}) {
      // Writes the listed lowercase word and not the link's spelling, so "/P/abc" becomes
      // "/p/abc/embed/".
      if (ascii_iequals(s[0], kind))
        return embed(e.photo_sharing.embed_host, fmt::format("/{}/{}/embed/", kind, s[1]));
    }
    return std::nullopt;
  }
  if (host_in(e.microblogging.hosts, host)) {
    auto id = after_word(s, "status", is_numeric_id);
    return id ? Url(embed(e.microblogging.embed_host, fmt::format("/embed/Tweet.html?id={}", *id)))
              : std::nullopt;
  }
  if (host_in(e.discussion_forum.hosts, host)) {
    // Trailing slashes go so that the query follows the last segment: "/r/x/comments/1/" becomes
    // "/r/x/comments/1?embed=true". The path is copied without encoding, hence the check for plain
    // characters below.
    std::string_view path = link.path_only;
    while (path.ends_with('/')) path.remove_suffix(1);
    if (!any_segment(s, "comments") || !is_plain_path(path)) return std::nullopt;
    return embed(e.discussion_forum.embed_host, fmt::format("{}?embed=true", path));
  }
  if (host_in(e.social_network.hosts, host)) {
    // Chooses between the video and the post plugin. There is no id to check here: a link on these
    // hosts gets a player whatever its path, and one without a video word is shown as a post.
    const bool video = any_segment(s, "videos") || any_segment(s, "watch") || any_segment(s, "reel") ||
                       any_segment(s, "reels") || ascii_lower(text).find("watch?v=") != std::string::npos;
    return embed(e.social_network.embed_host,
                 fmt::format("/plugins/{}.php?href={}&show_text=false", video ? "video" : "post",
                             models::percent_encode_value(text)));
  }
  if (host_in(e.gif_service.hosts, host)) {
    if (s.empty()) return std::nullopt;
    const std::string_view last = s.back();
    // Takes what follows the last "-", or the whole segment when there is none: "happy-cat-abc123"
    // gives "abc123".
    const std::string_view id =
        last.substr(last.rfind('-') == std::string_view::npos ? 0 : last.rfind('-') + 1);
    if (!is_embed_token(id)) return std::nullopt;
    return embed(e.gif_service.embed_host, fmt::format("/embed/{}", id));
  }
  if (host_in(e.image_host.hosts, host)) {
    if (s.empty()) return std::nullopt;
    // Drops a file extension, so "abc.jpg" and "abc" give the same id.
    const std::string_view id = cut_at_any(s.back(), ".");
    if (!is_embed_token(id)) return std::nullopt;
    return embed(e.image_host.embed_host, fmt::format("/{}/embed", id));
  }
  if (host_in(e.clip_host.hosts, host)) {
    if (s.empty() || !is_embed_token(s[0])) return std::nullopt;
    return embed(e.clip_host.embed_host, fmt::format("/e/{}", s[0]));
  }
  if (host_in(e.audio_mix.hosts, host)) {
    if (s.size() < 2) return std::nullopt;
    // The feed is the path alone, without host or query, and its encoding keeps it a single
    // parameter value.
    return embed(e.audio_mix.embed_host, fmt::format("/widget/iframe/?hide_cover=1&feed={}",
                                                     models::percent_encode_value(link.path_only)));
  }
  if (host_in(e.talks.hosts, host)) {
    if (s.size() < 2 || !ascii_iequals(s[0], "talks") || !is_embed_token(s[1])) return std::nullopt;
    return embed(e.talks.embed_host, fmt::format("/talks/{}", s[1]));
  }
  if (host_in(e.code_playground.hosts, host)) {
    if (s.size() < 3 || !is_embed_token(s[0]) || !is_embed_token(s[2])) return std::nullopt;
    // Both page forms lead to the same player: "/ana/full/xyz" becomes "/ana/embed/xyz".
    if (!ascii_iequals(s[1], "pen") && !ascii_iequals(s[1], "full")) return std::nullopt;
    return embed(e.code_playground.embed_host, fmt::format("/{}/embed/{}", s[0], s[2]));
  }
  // Both stores keep the page's path unchanged on their embed host; the link's query is dropped.
  for (const config::EmbedService* store : {&e.podcast_directory, &e.music_store}) {
    if (!host_in(store->hosts, host)) continue;
    if (s.size() < 2 || !is_plain_path(link.path_only)) return std::nullopt;
    return embed(store->embed_host, link.path_only);
  }
  // The position in the configured list picks the page shape in adult_video_site, so reordering
  // that list pairs hosts with the wrong shapes. An entry past the sixth gives no player.
  for (std::size_t site = 0; site < e.adult_video_sites.size(); ++site) {
    if (host_in(e.adult_video_sites[site].hosts, host)) {
      return adult_video_site(site, link, e.adult_video_sites[site].embed_host);
    }
  }
  return std::nullopt;
}

}  // namespace tavik::link_embeds
