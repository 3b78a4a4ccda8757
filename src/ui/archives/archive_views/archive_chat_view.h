#pragma once
// One archive as a read-only conversation: its title, a banner naming where
// it was imported from, a search field and the messages (archive_messages.h).
// An archive that is only in the cloud is fetched once when the view first
// shows, and shows "Loading archive from cloud…" until the copy is stored; a
// failed fetch stays there until the view is opened again. An id that is
// neither stored nor in the index shows "Archive not found.". Main thread
// only.

#include <string>

#include "src/ui/archives/archive_records.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::archive_views {

// The line under the title that says where the archive came from.
inline constexpr const char* kArchiveBannerStyle =
    "padding: 8px 14px; background: var(--tc-bg-secondary); border-bottom: 0.5px solid var(--tc-separator); "
    "font-size: 12px; color: var(--tc-text-secondary); text-align: center;";

struct ArchiveChatViewProps {
  std::string archive_id;
  veltra::Callback<> on_back;
  archives::ArchiveSource source = archives::ArchiveSource::WhatsApp;
  bool operator==(const ArchiveChatViewProps&) const = default;
};

veltra::Element ArchiveChatView(const ArchiveChatViewProps& props);

}  // namespace tavik::archive_views
