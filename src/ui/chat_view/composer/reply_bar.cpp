/*
 * Renders the reply bar from the composer state's reply target: no target gives an empty element,
 * a target gives the quoted preview with a close control whose click goes to close_reply_bar.
 */
#include "src/ui/chat_view/composer/composer.h"

#include <string>

#include <fmt/format.h>

#include "src/ui/chat_view/composer/composer_handlers.h"
#include "src/ui/components/icons.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

// A fmt format whose two slots take the background and then the border colour; a literal brace
// added here would have to be doubled.
constexpr const char* kRow =
    "display: flex; align-items: center; padding: 8px 16px; background: {}; border-top: 0.5px solid {}; "
    "gap: 8px;";
// Long previews are cut with an ellipsis instead of wrapping; the br element still breaks the line
// between label and preview.
constexpr const char* kQuote =
    "flex: 1; border-left: 2px solid {}; padding-left: 8px; font-size: 14px; color: {}; white-space: nowrap; "
    "overflow: hidden; text-overflow: ellipsis;";
constexpr const char* kLabel = "color: {}; font-weight: 600;";
constexpr const char* kClose = "width: 20px; height: 20px; cursor: pointer;";

}  // namespace

veltra::Element reply_bar(const ComposerState& s) {
  using namespace veltra::html;
  const std::optional<std::string>& reply = s.reply_target.read();
  // The preview below dereferences the target, so this check must stay ahead of it.
  if (!reply) return veltra::empty();
  return div(
      {attr("data-app-test", "reply-bar"),
       style(fmt::format(kRow, "var(--tc-bg-primary)", "var(--tc-separator)"))},
      div({attr("data-app-test", "reply-bar-quote"),
           style(fmt::format(kQuote, "var(--tc-accent)", "var(--tc-text-secondary)"))},
          span({style(fmt::format(kLabel, "var(--tc-accent)"))}, "Reply"), element("br", {}),
          span({attr("data-app-test", "reply-bar-preview")}, *reply)),
      div({attr("data-app-test", "reply-bar-close"), style(kClose),
           dangerous_inner_html(components::icon(components::Icon::Close, {.size = 20, .color = "#999"})),
           on_click([s] { close_reply_bar(s); })}));
}

}  // namespace tavik::chat_view
