#include "src/ui/app/render_screen.h"

#include <string>
#include <utility>

#include "src/ui/app/screen_parts.h"
#include "src/ui/archives/le_archive_views/le_archive_views.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::LeArchiveList& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  const ArchiveSourceByte source = s.source;
  le_archive_views::LeArchiveListViewProps props;
  props.on_back = [h] { h.le_archive_list_back(); };
  props.on_open = [h, source](std::string archive_id) {
    h.open_le_archive_chat(std::move(archive_id), source);
  };
  props.source = archives::source_from_byte(source).value_or(archives::ArchiveSource::WhatsApp);
  return veltra::component(le_archive_views::LeArchiveListView, std::move(props));
}

}  // namespace tavik::app
