/*
 * Renders the strip that shows the GIF waiting to be sent, with a preview, its tags, its title and
 * a close button. It depends only on pending_gif: with none chosen the strip is an empty element,
 * and the close button hands the state to close_gif_bar.
 */
#include "src/ui/chat_view/composer/composer.h"

#include <string>

#include <fmt/format.h>

#include "src/ui/body_markers/gif_record.h"
#include "src/ui/chat_view/composer/composer_handlers.h"
#include "src/ui/components/icons.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

constexpr const char* kRow =
    "display: flex; align-items: center; gap: 10px; padding: 8px 12px; background: {}; border-top: 0.5px "
    "solid {}; "
    "flex-shrink: 0;";
// The fixed 48 by 38 box with object-fit: cover crops a GIF of another shape instead of stretching
// it.
constexpr const char* kPreview =
    "width: 48px; height: 38px; object-fit: cover; border-radius: 6px; flex-shrink: 0; background: #111;";
constexpr const char* kTitle = "font-size: 13px; font-weight: 800; color: {};";
constexpr const char* kName = "font-size: 11px; color: {}; margin-top: 1px; overflow-wrap: anywhere;";
constexpr const char* kClose = "width: 22px; height: 22px; cursor: pointer; flex-shrink: 0;";

}  // namespace

veltra::Element gif_bar(const ComposerState& s) {
  using namespace veltra::html;
  // The reference is used only while the elements are built. The close handler copies the state
  // instead, so it does not hold on to the selection.
  const std::optional<GifSelection>& gif = s.pending_gif.read();
  if (!gif) return veltra::empty();
  return div(
      {attr("data-app-test", "gif-bar"),
       style(fmt::format(kRow, "var(--tc-input-bg)", "var(--tc-separator)"))},
      img({src(media_cache::media_cached_src(gif->url)), alt(gif->title), attr("loading", "lazy"),
           style(kPreview)}),
      div({style("flex: 1; min-width: 0;")},
          div({style(fmt::format(kTitle, "#DBDEE1"))},
              "GIF attachment - " + body_markers::tags_label(gif->texts)),
          div({style(fmt::format(kName, "#949BA4"))}, gif->title)),
      div({attr("data-app-test", "gif-bar-close"), style(kClose),
           dangerous_inner_html(components::icon(components::Icon::Close, {.size = 22, .color = "#999"})),
           on_click([s] { close_gif_bar(s); })}));
}

}  // namespace tavik::chat_view
