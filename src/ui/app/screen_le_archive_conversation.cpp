#include "src/ui/app/render_screen.h"

#include <string>
#include <utility>

#include "src/ui/app/screen_parts.h"
#include "src/ui/archives/le_archive_views/le_archive_views.h"

namespace tavik::app {

using veltra::Element;

// Keyed by source and id, so that another archive loads again.
Element render_screen(const screens::LeArchiveConversation& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  le_archive_views::LeArchiveChatViewProps props;
  props.archive_id = s.archive_id;
  props.on_back = [h, source = s.source] { h.le_archive_chat_back(source); };
  props.source = archives::source_from_byte(s.source).value_or(archives::ArchiveSource::WhatsApp);
  return veltra::component(le_archive_views::LeArchiveChatView, std::move(props),
                           "le-archive-chat-" + std::to_string(s.source) + "-" + s.archive_id);
}

}  // namespace tavik::app
