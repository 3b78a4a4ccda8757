#pragma once
// Clips of the video service: short links, watch pages, and shorts, live and
// embed pages, on the hosts of the configuration.

#include <optional>
#include <string>

#include "config/app_config.h"
#include "src/ui/link_embeds/link_text.h"

namespace tavik::link_embeds {

// The clip id the link names, or none.
std::optional<std::string> video_service_clip_id(const LinkParts& link, const config::VideoService& service);

}  // namespace tavik::link_embeds
