#pragma once
// Classification of one link text from a message: a picture, a player or a
// map instead of bare text when the link points to a known kind of content.

#include <string_view>

#include "config/app_config.h"
#include "src/ui/link_embeds/message_link_kind.h"

namespace tavik::link_embeds {

// The first stage that accepts the link: a clip of the video service, a map,
// the player of a trusted service; else a picture, video or audio file by the
// extension of its path, else a plain link (also for text that is no http or
// https link). Hosts come from the configuration and compare exactly, so a
// link with user info, a port or a look-alike host is never a known service.
MessageLinkKind classify_message_link(std::string_view text, const config::AppConfig& config);

// The same with the application's configuration.
MessageLinkKind classify_message_link(std::string_view text);

}  // namespace tavik::link_embeds
