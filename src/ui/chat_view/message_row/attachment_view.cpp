#include "src/ui/chat_view/message_row/attachment_view.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "src/media/media_classification.h"
#include "src/models/ascii_case.h"
#include "src/ui/chat_view/av1_fallback_video/av1_fallback_video.h"
#include "src/ui/file_viewer/file_viewer_request.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "src/ui/state/media_cache/media_copy_holds.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {

namespace {

constexpr const char* kPicture =
    "max-width: 260px; max-height: 320px; width: auto; height: auto; object-fit: contain; align-self: "
    "flex-start; border-radius: 10px; display: block; cursor: pointer;";
constexpr const char* kTile =
    "width: 80px; height: 80px; border-radius: 12px; background: #1E1F22; display: flex; align-items: "
    "center; "
    "justify-content: center; cursor: pointer; flex-shrink: 0;";
constexpr const char* kTileMark = "font-size: 26px; color: #FFFFFF;";
constexpr const char* kVideo = "max-width: 280px; max-height: 360px; border-radius: 10px; display: block;";
constexpr const char* kAudio = "max-width: 240px; min-width: 200px; outline: none;";
// The audio player's button before it is played, in the player's place.
constexpr const char* kAudioPoster =
    "width: 240px; height: 40px; box-sizing: border-box; padding: 0 14px; border-radius: 20px; background: "
    "#1E1F22; display: flex; align-items: center; gap: 12px; cursor: pointer;";
constexpr const char* kAudioPosterMark = "font-size: 16px; color: #FFFFFF;";
constexpr const char* kAudioPosterTrack =
    "flex: 1; height: 4px; border-radius: 2px; background: rgba(255, 255, 255, 0.35);";
constexpr const char* kChip =
    "display: inline-flex; align-items: center; gap: 10px; padding: 10px 12px; border-radius: 10px; border: "
    "0.5px solid {}; background: {}; max-width: 280px; cursor: pointer;";
constexpr const char* kChipIcon = "font-size: 22px; flex-shrink: 0;";
constexpr const char* kChipName = "font-size: 14px; font-weight: 600; color: {};";
constexpr const char* kChipSize = "font-size: 12px; color: {};";

bool is_audio(std::string_view mime, std::string_view name) {
  if (mime.starts_with("audio/")) return true;
  const std::string lower = models::ascii_lower(name);
  for (std::string_view suffix : {".mp3", ".wav", ".ogg", ".m4a", ".aac", ".flac", ".opus"})
    if (std::string_view(lower).ends_with(suffix)) return true;
  return false;
}

// Opens the viewer on the network URL, never the cached copy.
veltra::html::Attr open_action(const body_markers::FileAttachment& file) {
  return veltra::html::on_click([url = file.url, mime = file.mime, name = file.name] {
    file_viewer::open_file_viewer(url, mime, name);
  });
}

veltra::Element video_tile(std::size_t index, const body_markers::FileAttachment& file) {
  using namespace veltra::html;
  return div({key(fmt::format("att-vid-{}", index)), attr("data-attachment", "tile"), title(file.name),
              style(kTile), open_action(file)},
             span({style(kTileMark)}, "\u25B6"));
}

struct PlayedMediaProps {
  std::string url;
  std::string key;
  std::string name;
  bool operator==(const PlayedMediaProps&) const = default;
};

// A played video or audio element plays from the local copy, so that the
// file is fetched once: while the copy is under way the element has no
// source yet and waits for it; when none can be made it plays the network
// address. It keeps the address it was first given: a new source would
// start a playing element over. The copy is held while the element shows.
struct Bound {
  std::string url;
  std::string src;
};

veltra::html::Attr bound_src(Bound& bound, const std::string& url) {
  if (bound.src.empty() || bound.url != url) bound = {url, media_cache::played_media_src(url)};
  if (bound.src.empty()) return veltra::html::Attr::nothing();
  return veltra::html::src(bound.src);
}

//
// A clip shows a poster until the user plays it: a video element makes a
// player (a decoding pipeline, a few MiB) as soon as it is drawn, so a chat
// of clips would hold one per clip nobody plays. Played, the poster becomes
// the video element, playing at once; the page tears its player down when
// the row goes.
veltra::Element PlayedMedia(const PlayedMediaProps& p) {
  using namespace veltra::html;
  auto played = veltra::use_signal(false);
  const bool shown = played.read();
  media_cache::use_media_copy_hold(shown ? p.url : std::string());
  Bound& bound = veltra::use_hook([] { return Bound{}; });
  if (!shown) return av1_fallback_video::clip_poster(p.key, p.name, [played] { played.set(true); });
  return video({key(p.key), attr("data-attachment", "video"), bound_src(bound, p.url),
                bool_attr("controls", true), bool_attr("autoplay", true), attr("preload", "metadata"),
                style(kVideo)});
}

struct Av1ClipProps {
  std::string url;
  std::string key;
  std::string name;
  bool operator==(const Av1ClipProps&) const = default;
};

// An AV1 clip shows the same poster until played: its player downloads and
// decodes the whole clip from the moment it is drawn.
veltra::Element Av1Clip(const Av1ClipProps& p) {
  auto played = veltra::use_signal(false);
  if (!played.read()) return av1_fallback_video::clip_poster(p.key, p.name, [played] { played.set(true); });
  return veltra::component(av1_fallback_video::Av1FallbackVideo,
                           av1_fallback_video::Av1FallbackVideoProps{p.url, p.name}, p.key);
}

struct PictureProps {
  body_markers::FileAttachment file;
  std::string key;
  bool operator==(const PictureProps&) const = default;
};

// A picture in a row, drawn from its local copy once there is one; the copy
// is held while the row shows it.
veltra::Element Picture(const PictureProps& p) {
  using namespace veltra::html;
  media_cache::use_media_copy_hold(p.file.url);
  return img({key(p.key), attr("data-attachment", "picture"), src(media_cache::media_cached_src(p.file.url)),
              alt(p.file.name), attr("data-app-orig", p.file.url), attr("loading", "lazy"),
              attr("decoding", "async"), style(kPicture), open_action(p.file)});
}

}  // namespace

veltra::Element AudioPlayer(const AudioPlayerProps& p) {
  using namespace veltra::html;
  auto played = veltra::use_signal(false);
  const bool shown = played.read();
  media_cache::use_media_copy_hold(shown && p.cached ? p.url : std::string());
  Bound& bound = veltra::use_hook([] { return Bound{}; });
  Attr kind = p.attachment ? attr("data-attachment", "audio") : Attr::nothing();
  if (!shown) {
    return div({key(p.key), std::move(kind), attr("data-audio-poster", "1"),
                p.name.empty() ? Attr::nothing() : title(p.name), style(kAudioPoster),
                on_click([played] { played.set(true); })},
               span({style(kAudioPosterMark)}, "\u25B6"), span({style(kAudioPosterTrack)}));
  }
  return audio({key(p.key), std::move(kind), p.cached ? bound_src(bound, p.url) : src(p.url),
                bool_attr("controls", true), bool_attr("autoplay", true), attr("preload", "auto"),
                style(kAudio)});
}

AttachmentKind attachment_kind(std::string_view mime, std::string_view name) {
  if (media::is_image_attachment(mime, name)) return AttachmentKind::Picture;
  if (media::is_video_file_name(mime, name)) return AttachmentKind::Video;
  if (is_audio(mime, name)) return AttachmentKind::Audio;
  return AttachmentKind::File;
}

veltra::Element attachment_view(bool compact, std::size_t index, const body_markers::FileAttachment& file) {
  using namespace veltra::html;
  switch (attachment_kind(file.mime, file.name)) {
    case AttachmentKind::Picture: {
      std::string picture_key = fmt::format("att-img-{}", index);
      return veltra::component(Picture, PictureProps{file, picture_key}, picture_key);
    }
    case AttachmentKind::Video:
      if (compact) return video_tile(index, file);
      // AV1 clips play in the canvas player, without the media cache.
      if (file.mime == "video/av1") {
        std::string clip_key = fmt::format("att-vid-{}", index);
        return veltra::component(Av1Clip, Av1ClipProps{file.url, clip_key, file.name}, clip_key);
      }
      {
        std::string video_key = fmt::format("att-vid-{}", index);
        return veltra::component(PlayedMedia, PlayedMediaProps{file.url, video_key, file.name}, video_key);
      }
    case AttachmentKind::Audio: {
      std::string audio_key = fmt::format("att-aud-{}", index);
      return veltra::component(
          AudioPlayer,
          AudioPlayerProps{
              .url = file.url, .key = audio_key, .name = file.name, .attachment = true, .cached = true},
          audio_key);
    }
    case AttachmentKind::File:
      break;
  }
  return div({key(fmt::format("att-file-{}", index)), attr("data-attachment", "file"),
              style(fmt::format(kChip, "var(--tc-separator)", "var(--tc-bg-secondary)")), open_action(file)},
             span({style(kChipIcon)}, "\U0001F4CE"),
             div({style("min-width: 0;")},
                 div({class_("tc-nowrap-ellipsis"), style(fmt::format(kChipName, "var(--tc-text-primary)"))},
                     file.name),
                 div({style(fmt::format(kChipSize, "var(--tc-text-secondary)"))}, file.fourth)));
}

}  // namespace tavik::chat_view::message_row
