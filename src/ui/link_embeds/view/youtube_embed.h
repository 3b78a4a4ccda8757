#pragma once
// YouTubeEmbed: a clip of the video service in a 16:9 box, first its
// thumbnail with a play mark; a tap turns it into the service's player, whose
// frame the page's lazy-embed script loads and starts once. The player stays
// until the component goes; mounted again it shows the thumbnail. Main thread
// only.

#include <string>

#include "veltra/vdom/element.h"

namespace tavik::link_embeds {

struct YouTubeEmbedProps {
  std::string video_id;
  bool operator==(const YouTubeEmbedProps&) const = default;
};

veltra::Element YouTubeEmbed(const YouTubeEmbedProps& props);

}  // namespace tavik::link_embeds
