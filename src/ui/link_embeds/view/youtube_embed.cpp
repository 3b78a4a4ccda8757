/*
 * Draws a notice, a thumbnail or a player, chosen on each render from the video id and one local
 * signal. A blank id gives the notice whatever the signal holds. Otherwise the signal starts false
 * and shows the thumbnail, whose click sets it to true and brings the player; nothing here sets it
 * back.
 */
#include "src/ui/link_embeds/view/youtube_embed.h"

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/models/white_space.h"
#include "src/ui/link_embeds/maps_addresses.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::link_embeds {

namespace {

constexpr const char* kInvalid =
    "display: block; margin: 6px 0; padding: 8px 12px; border-radius: 8px; background: #2B2D31; color: "
    "#B5BAC1; font-size: 12px;";
// Shared by thumbnail and player, so the swap does not move the layout. At the full width of 480px
// the box is 270px high.
constexpr const char* kBox =
    "display: block; margin: 6px 0; position: relative; max-width: 480px; aspect-ratio: 16 / 9; "
    "border-radius: 8px; overflow: hidden; background: #000;";
constexpr const char* kThumbnail = "width: 100%; height: 100%; object-fit: cover; display: block;";
// Covers the whole box, but lets the pointer through to the picture below.
constexpr const char* kOverlay =
    "position: absolute; inset: 0; display: flex; align-items: center; justify-content: center; "
    "pointer-events: none;";
constexpr const char* kPlayMark =
    "width: 68px; height: 48px; border-radius: 14px; background: rgba(0,0,0,0.65); display: flex; "
    "align-items: center; justify-content: center;";
// A box of no size whose borders draw the triangle: 18px wide, and 11 + 11 = 22px high.
constexpr const char* kTriangle =
    "width: 0; height: 0; border-left: 18px solid #fff; border-top: 11px solid transparent; border-bottom: "
    "11px solid transparent; margin-left: 4px;";
constexpr const char* kPlayer = "width: 100%; height: 100%; border: 0; display: block;";
constexpr const char* kPlayerAllow =
    "accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture";

}  // namespace

veltra::Element YouTubeEmbed(const YouTubeEmbedProps& p) {
  using namespace veltra::html;
  // Stands before the early return, so each render reaches the hook, whatever the id is.
  const auto playing = veltra::use_signal(false);
  if (models::trim_white_space(p.video_id).empty()) {
    return div({attr("data-yt-invalid", "1"), style(kInvalid)}, "Invalid YouTube link.");
  }
  const config::VideoService& service = config::app_config().embeds.video_service;
  if (!playing.read()) {
    const std::string thumbnail =
        fmt::format("https://{}/vi/{}/hqdefault.jpg", service.thumbnail_host, p.video_id);
    return div({attr("data-yt-thumbnail", "1"), style(fmt::format("{} cursor: pointer;", kBox)),
                on_click([playing] { playing.set(true); })},
               img({is_web_address(thumbnail) ? src(thumbnail) : Attr::nothing(), alt("YouTube video"),
                    attr("loading", "lazy"), style(kThumbnail)}),
               div({style(kOverlay)}, div({style(kPlayMark)}, div({style(kTriangle)}))));
  }
  // The click has already asked for playback, hence autoplay=1. An address that fails
  // is_web_address leaves the frame without data-src.
  const std::string player = fmt::format("https://{}/embed/{}?autoplay=1", service.embed_host, p.video_id);
  return div({attr("data-yt-player", "1"), style(kBox)},
             iframe({is_web_address(player) ? attr("data-src", player) : Attr::nothing(),
                     attr("data-autoplay-once", "true"), attr("loading", "lazy"), style(kPlayer),
                     attr("allow", kPlayerAllow), attr("allowfullscreen", "true"), title("YouTube video")}));
}

}  // namespace tavik::link_embeds
