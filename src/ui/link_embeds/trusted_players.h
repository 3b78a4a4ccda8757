#pragma once
// Page links of trusted media and social services, turned into links of the
// services' own embed players on their configured embed hosts.

#include <optional>
#include <string>
#include <string_view>

#include "config/app_config.h"
#include "src/ui/link_embeds/link_text.h"

namespace tavik::link_embeds {

// The embed-player URL for a page link of a trusted service, or none. The
// text is the whole link; the URL always begins "https://" + embed host + "/",
// and every piece taken from the link is either a checked id or token,
// percent-encoded, or a path of plain URL characters.
std::optional<std::string> player_embed_url(std::string_view text, const LinkParts& link,
                                            const config::AppConfig& config);

}  // namespace tavik::link_embeds
