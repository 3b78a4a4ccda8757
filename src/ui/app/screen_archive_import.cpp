/*
 * Builds the import view for one archive source and sends its two exits, back and imported, to the
 * shell with that source.
 */
#include "src/ui/app/render_screen.h"

#include <string>

#include "src/ui/app/screen_parts.h"
#include "src/ui/archives/archive_views/archive_import_view.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::ArchiveImport& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  const ArchiveSourceByte source = s.source;
  archive_views::ArchiveImportViewProps props;
  // An unknown byte shows as WhatsApp, while the callbacks and the key keep the byte as it came.
  props.source = archives::source_from_byte(source).value_or(archives::ArchiveSource::WhatsApp);
  props.on_back = [h, source] { h.archive_import_done(source); };
  props.on_imported = [h, source] { h.archive_import_to_list(source); };
  return veltra::component(archive_views::ArchiveImportView, std::move(props),
                           "archive-import-" + std::to_string(source));
}

}  // namespace tavik::app
