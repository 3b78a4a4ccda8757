#include "src/ui/link_embeds/classify_message_link.h"

#include <array>

#include "src/ui/link_embeds/link_text.h"
#include "src/ui/link_embeds/maps_links.h"
#include "src/ui/link_embeds/trusted_players.h"
#include "src/ui/link_embeds/video_service_clip.h"

namespace tavik::link_embeds {

namespace {

MessageLinkKind file_kind(std::string_view text) {
  struct Extension {
    std::string_view suffix;
    LinkKind kind;
  };
  static constexpr std::array<Extension, 10> kExtensions = {{
      {".gif", LinkKind::AnimatedPicture},
      {".webp", LinkKind::AnimatedPicture},
      {".png", LinkKind::Picture},
      {".jpg", LinkKind::Picture},
      {".jpeg", LinkKind::Picture},
      {".mp4", LinkKind::VideoFile},
      {".webm", LinkKind::VideoFile},
      {".mp3", LinkKind::AudioFile},
      {".wav", LinkKind::AudioFile},
      {".ogg", LinkKind::AudioFile},
  }};
  const std::string lower = ascii_lower(cut_at_any(text, "?#"));
  for (const Extension& e : kExtensions) {
    if (std::string_view(lower).ends_with(e.suffix)) return {e.kind, {}};
  }
  return {LinkKind::PlainLink, {}};
}

}  // namespace

MessageLinkKind classify_message_link(std::string_view text, const config::AppConfig& config) {
  if (auto link = split_link(text)) {
    if (auto id = video_service_clip_id(*link, config.embeds.video_service)) {
      return {LinkKind::VideoServiceClip, std::move(*id)};
    }
    if (auto url = maps_embed_for_link(text, *link, config.maps)) return {LinkKind::Map, std::move(*url)};
    if (auto url = player_embed_url(text, *link, config)) return {LinkKind::Player, std::move(*url)};
  }
  return file_kind(text);
}

MessageLinkKind classify_message_link(std::string_view text) {
  return classify_message_link(text, config::app_config());
}

}  // namespace tavik::link_embeds
