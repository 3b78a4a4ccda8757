#pragma once
// One link of a message text as the row draws it, by the kind its
// classification gave: a picture, a video or audio player, the video
// service's clip, an embedded map, a trusted service's player, or a plain
// link. Every kind but the plain link shows the address as a line above the
// media; every kind ends in the buttons that open the link in the browser.
// An address that is not http or https draws as plain text. Frames carry
// their address in `data-src` only: the page's lazy-embed script loads them
// near the visible area, and a re-render never resets what it loaded.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/link_embeds/message_link_kind.h"
#include "veltra/vdom/element.h"

namespace tavik::link_embeds {

// The node is keyed "url-img-{position}" (kinds 0 and 1), "url-video-",
// "url-audio-", "url-yt-", "url-gmap-", "url-external-embed-" or "url-link-";
// a map frame's id is "gmap-embed-{message id}-{position}".
veltra::Element link_embed(std::uint32_t message_id, std::size_t position, std::string_view link_text,
                           std::string_view address, const MessageLinkKind& kind);

// The address as an underlined link line; a click on it goes no further
// than the line (the host opens "_blank" links in the browser).
veltra::Element link_anchor_line(std::string_view address);

// "Our Browser", "Browser", "Open With" and, for a maps link with
// coordinates, "Open Street View". For such a link the first three open the
// maps place page of its coordinates, else the link itself.
veltra::Element link_actions_row(std::string_view address);

}  // namespace tavik::link_embeds
