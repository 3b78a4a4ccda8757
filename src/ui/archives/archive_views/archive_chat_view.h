#pragma once
// One archive as a read-only conversation: its title, a banner naming where
// it was imported from, a search field and the messages (archive_messages.h),
// a window of them: the first kArchiveWindowPage shown (of the archive, or
// of a search's matches), a page more each time a scroll comes near the
// window's end, so opening costs the same however long the archive is.
// An archive that is only in the cloud is fetched once when the view first
// shows, and shows "Loading archive from cloud…" until the copy is stored; a
// failed fetch says "Couldn't load this chat from the cloud." with Try again,
// and is tried again with growing waits while the view is open; one the
// service no longer holds (404) says so and offers to remove its row, and is
// not tried again. A download that runs a while shows how far it has come.
// The failed, gone and damaged screens carry the chat's name. An archive
// whose saved copy fails its check says kDamagedText and offers to load it
// again from the cloud when it is there, else to delete it. An id that is
// neither stored nor in the index shows "Archive not found.". Main thread
// only.

#include <cstddef>
#include <string>

#include "src/ui/archives/archive_cloud/archive_cloud.h"
#include "src/ui/archives/archive_records.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::archive_views {

// The line under the title that says where the archive came from.
inline constexpr const char* kArchiveBannerStyle =
    "padding: 8px 14px; background: var(--tc-bg-secondary); border-bottom: 0.5px solid var(--tc-separator); "
    "font-size: 12px; color: var(--tc-text-secondary); text-align: center;";

inline constexpr const char* kDamagedText = "This chat's saved copy is damaged.";

inline constexpr std::size_t kArchiveWindowPage = 100;
// How near the window's end a scroll must come to show another page.
inline constexpr double kArchiveWindowMarginPx = 600;

struct ArchiveChatViewProps {
  std::string archive_id;
  veltra::Callback<> on_back;
  archives::ArchiveSource source = archives::ArchiveSource::WhatsApp;
  bool operator==(const ArchiveChatViewProps&) const = default;
};

// The line under "Loading archive from cloud…" of a fetch that has run a
// while: "{percent}% of {size} MB", or "{n} MB received" when the size is
// not known.
std::string fetch_progress_text(const archive_cloud::FetchProgress& progress);

veltra::Element ArchiveChatView(const ArchiveChatViewProps& props);

}  // namespace tavik::archive_views
