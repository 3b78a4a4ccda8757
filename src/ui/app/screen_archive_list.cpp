/*
 * Builds the list of imported archives for one source and routes back, open and import to the
 * shell.
 */
#include "src/ui/app/render_screen.h"

#include <string>

#include "src/ui/app/screen_parts.h"
#include "src/ui/archives/archive_views/archive_list_view.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::ArchiveList& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  const ArchiveSourceByte source = s.source;
  archive_views::ArchiveListViewProps props;
  props.on_back = [h] { h.archive_list_back(); };
  // The view supplies just the archive id; the source is added here, so the shell knows which kind
  // to open.
  props.on_open = [h, source](std::string archive_id) { h.open_archive_chat(std::move(archive_id), source); };
  props.on_import = [h, source] { h.archive_list_import(source); };
  props.source = archives::source_from_byte(source).value_or(archives::ArchiveSource::WhatsApp);
  // Keyed by source: byte 1 gives "archive-list-1", apart from the list of byte 0.
  return veltra::component(archive_views::ArchiveListView, std::move(props),
                           "archive-list-" + std::to_string(source));
}

}  // namespace tavik::app
