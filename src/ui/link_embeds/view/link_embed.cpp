/*
 * Builds the elements that show one link of a message, chosen by the kind it was given. The media,
 * map and player kinds share one layout: the address as an anchor, the media or frame, then the
 * row of action buttons; a plain link is an inline anchor with the same row. Addresses that are no
 * web addresses become bare text before any element with a link or source is made. Player sizes
 * and map pages come from the application configuration, read on each call.
 */
#include "src/ui/link_embeds/view/link_embed.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/palette.h"
#include "src/ui/link_embeds/maps_addresses.h"
#include "src/ui/link_embeds/view/open_link.h"
#include "src/ui/link_embeds/view/youtube_embed.h"
#include "src/ui/state/match_helpers/map_coordinates.h"
#include "veltra/vdom/html.h"

namespace tavik::link_embeds {

namespace {

constexpr const char* kMediaBox = "display: block; margin: 6px 0; max-width: 100%;";
constexpr const char* kFrameBox = "display: block; margin: 6px 0; max-width: 100%; max-width: 480px;";
constexpr const char* kPicture =
    "display: block; max-width: 100%; max-height: 320px; border-radius: 8px; object-fit: contain; "
    "background: "
    "#111;";
constexpr const char* kVideo =
    "display: block; max-width: 100%; max-height: 320px; border-radius: 8px; background: #000;";
constexpr const char* kAudio = "max-width: 100%; min-width: 240px; outline: none;";
constexpr const char* kMapFrame =
    "width: 100%; max-width: 480px; height: 240px; border: 0; border-radius: 8px; display: block;";
constexpr const char* kPinButton =
    "position: absolute; top: 8px; right: 8px; width: 32px; height: 32px; border-radius: 8px; background: "
    "rgba(0,0,0,0.62); cursor: pointer; display: flex; align-items: center; justify-content: center; "
    "box-shadow: 0 1px 3px rgba(0,0,0,0.4);";
// A format string: the height is filled in from player_height, so any other brace added here has
// to be doubled.
constexpr const char* kPlayerFrame =
    "display: block; width: 100%; max-width: 480px; height: {}px; border: 0; border-radius: 8px; background: "
    "#111;";
constexpr const char* kPlayerAllow = "autoplay; encrypted-media; fullscreen; picture-in-picture; web-share";
constexpr const char* kPlainLink =
    "color: {}; text-decoration: underline; text-underline-offset: 2px; word-break: break-all;";
constexpr const char* kAnchorLine =
    "display: block; margin-bottom: 6px; max-width: 480px; color: {}; font-size: inherit; line-height: "
    "inherit; text-decoration: underline; text-underline-offset: 2px; word-break: break-all; user-select: "
    "text; -webkit-user-select: text;";
constexpr const char* kButtonRow = "display: flex; gap: 6px; margin-top: 6px; flex-wrap: wrap;";
// Takes two values in this order, the text color and then the background.
constexpr const char* kButton =
    "appearance: none; -webkit-appearance: none; font-size: 11px; font-weight: 600; color: {}; background: "
    "{}; border: none; border-radius: 6px; padding: 5px 9px; cursor: pointer;";
using palette::kAccent;
constexpr const char* kReferrer = "strict-origin-when-cross-origin";

// 560 for the short-video player, 152 for the music service's embed, else 270.
int player_height(std::string_view embed) {
  const config::EmbedServices& e = config::app_config().embeds;
  // Compares host and path together, so the height depends on the path that player_embed_url
  // writes. If "/player/" or "/embed/" changes there, these tests stop matching and the height
  // falls back to 270.
  if (embed.find(e.short_video.embed_host + "/player/") != std::string_view::npos) return 560;
  if (embed.find(e.music_streaming.embed_host + "/embed/") != std::string_view::npos) return 152;
  return 270;
}

veltra::Element action_button(std::string_view label, std::string target) {
  using namespace veltra::html;
  // The handler owns its copy of the target, since it runs long after this call has returned.
  return button({style(fmt::format(kButton, kAccent, "var(--tc-input-bg)")),
                 on_click([target = std::move(target)] { open_link_in_browser(target); })},
                std::string(label));
}

veltra::Element map_frame(std::uint32_t message_id, std::size_t position, const std::string& embed) {
  using namespace veltra::html;
  // The message id and the position together keep the id distinct when several messages show maps;
  // the pin button finds its frame by it.
  std::string frame_id = fmt::format("gmap-embed-{}-{}", message_id, position);
  // The address goes into "data-src" and not "src", so the markup alone makes the frame load
  // nothing. The outer box is positioned relative because the pin button is placed absolutely in
  // its corner.
  return div({style("position: relative;")},
             iframe({id(frame_id), attr("data-src", embed), style(kMapFrame),
                     attr("referrerpolicy", kReferrer), title("Google Map")}),
             div({title("Back to pin"), style(kPinButton),
                  dangerous_inner_html(
                      components::icon(components::Icon::Crosshair, {.size = 18, .color = "#FFFFFF"})),
                  on_click([frame_id, embed] { back_to_pin(frame_id, embed); })}));
}

}  // namespace

veltra::Element link_anchor_line(std::string_view address) {
  using namespace veltra::html;
  // "noopener" denies the opened page a handle on this window, and "noreferrer" keeps this page's
  // address from it. The empty click handler is there only for its Propagation::Stop.
  return a({href(address), target("_blank"), rel("noopener noreferrer"),
            style(fmt::format(kAnchorLine, kAccent)), on_click([] {}, Propagation::Stop)},
           std::string(address));
}

veltra::Element link_actions_row(std::string_view address) {
  using namespace veltra::html;
  const config::MapsService& maps = config::app_config().maps;
  const auto place = match_helpers::parse_map_coordinates(address);
  // An address with coordinates is opened as the short place page built from them; any other
  // address is opened as it stands.
  const std::string target =
      place ? maps_place_page_shortest(maps, place->latitude, place->longitude) : std::string(address);
  std::vector<veltra::Element> buttons;
  buttons.push_back(action_button("Our Browser", target));
  buttons.push_back(action_button("Browser", target));
  buttons.push_back(action_button("Open With", target));
  // A street view needs a position, so this button appears only when coordinates were read from
  // the address.
  if (place) {
    buttons.push_back(action_button("Open Street View",
                                    maps_streetview_page_shortest(maps, place->latitude, place->longitude)));
  }
  return div({attr("data-link-actions", "1"), style(kButtonRow)}, std::move(buttons));
}

veltra::Element link_embed(std::uint32_t message_id, std::size_t position, std::string_view link_text,
                           std::string_view address, const MessageLinkKind& kind) {
  using namespace veltra::html;
  // Only these two kinds carry a URL as payload. A clip's payload is an id and would fail the
  // address test, so it is not checked here.
  const bool framed = kind.kind == LinkKind::Map || kind.kind == LinkKind::Player;
  // Falls back to the link's text in a span, with no anchor, media or buttons. A map or player
  // with an unusable payload ends here too, even if its address is good.
  if (!is_web_address(address) || (framed && !is_web_address(kind.payload))) {
    return span({key(fmt::format("txt-{}", position))}, std::string(link_text));
  }
  const std::string text(link_text);
  switch (kind.kind) {
    case LinkKind::AnimatedPicture:
    case LinkKind::Picture:
      // The key joins a prefix for the kind with the position, so links in one message differ, and
      // one link gets a new key when its kind changes.
      return div({key(fmt::format("url-img-{}", position)), style(kMediaBox)}, link_anchor_line(address),
                 img({src(address), alt(text), attr("loading", "lazy"), style(kPicture)}),
                 link_actions_row(address));
    case LinkKind::VideoFile:
      // With preload "none" the browser is asked to fetch nothing of the file until playback; a
      // message full of videos then costs little to show.
      return div({key(fmt::format("url-video-{}", position)), style(kMediaBox)}, link_anchor_line(address),
                 video({src(address), controls(true), attr("preload", "none"), style(kVideo)}),
                 link_actions_row(address));
    case LinkKind::AudioFile:
      return div({key(fmt::format("url-audio-{}", position)), style(kMediaBox)}, link_anchor_line(address),
                 audio({src(address), controls(true), attr("preload", "none"), style(kAudio)}),
                 link_actions_row(address));
    case LinkKind::VideoServiceClip:
      return div({key(fmt::format("url-yt-{}", position)), style(kMediaBox)}, link_anchor_line(address),
                 veltra::component(YouTubeEmbed, YouTubeEmbedProps{kind.payload}), link_actions_row(address));
    case LinkKind::Map:
      return div({key(fmt::format("url-gmap-{}", position)), style(kFrameBox)}, link_anchor_line(address),
                 map_frame(message_id, position, kind.payload), link_actions_row(address));
    case LinkKind::Player:
      // As with the map, the frame's URL stands in "data-src". The height is worked out from the
      // payload, not from the address the reader sees.
      return div({key(fmt::format("url-external-embed-{}", position)), style(kFrameBox)},
                 link_anchor_line(address),
                 iframe({attr("data-src", kind.payload),
                         style(fmt::format(kPlayerFrame, player_height(kind.payload))),
                         attr("allowfullscreen", "true"), attr("referrerpolicy", kReferrer),
                         attr("allow", kPlayerAllow), title("Embedded media")}),
                 link_actions_row(address));
    // Leaves the switch for the return below, which a kind value outside the enum would reach as
    // well.
    case LinkKind::PlainLink:
      break;
  }
  // The wrapper is inline so that the anchor flows with the words around it, while the buttons sit
  // in a block of their own.
  return div({key(fmt::format("url-link-{}", position)), style("display: inline;")},
             a({href(address), target("_blank"), rel("noopener noreferrer"),
                style(fmt::format(kPlainLink, kAccent)), on_click([] {}, Propagation::Stop)},
               text),
             div({style("display: block; max-width: 320px;")}, link_actions_row(address)));
}

}  // namespace tavik::link_embeds
