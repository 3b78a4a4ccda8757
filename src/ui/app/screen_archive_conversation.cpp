#include "src/ui/app/render_screen.h"

#include <string>

#include "src/ui/app/screen_parts.h"
#include "src/ui/archives/archive_views/archive_chat_view.h"

namespace tavik::app {

using veltra::Element;

// Keyed by source and id, so that the view's query and its one fetch follow
// the archive.
Element render_screen(const screens::ArchiveConversation& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  archive_views::ArchiveChatViewProps props;
  props.archive_id = s.archive_id;
  props.on_back = [h, source = s.source] { h.archive_chat_back(source); };
  props.source = archives::source_from_byte(s.source).value_or(archives::ArchiveSource::WhatsApp);
  return veltra::component(archive_views::ArchiveChatView, std::move(props),
                           "archive-chat-" + std::to_string(s.source) + "-" + s.archive_id);
}

}  // namespace tavik::app
