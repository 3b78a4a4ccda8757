#pragma once
// The list of one source's archives: the chats kept on this device in stored
// order, then the archives that are only in the cloud in index order. A row
// opens its archive; its trash icon opens a confirmation that deletes it
// (from the device lists, or through the service for a cloud archive and for
// a copy of one fetched to this device). With no archive the screen invites
// an import. The lists are read from the store when they are written; the
// screen draws only the pages of kArchiveListPage rows around the reader's
// place, between spacers of the exact height of the rest (components/row_span.h),
// so End, the scroll bar and a jump reach every row at the cost of a short
// list. Back and a return find the list where the reader left it (kept per
// source while signed in). Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "src/ui/archives/archive_records.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::archive_views {

// The list draws whole pages of this many rows around the reader's place.
inline constexpr std::size_t kArchiveListPage = 50;
// How far beyond the visible part the drawn rows reach.
inline constexpr double kArchiveListMarginPx = 600;
// The visible height taken before the list's first scroll report says it.
inline constexpr double kArchiveListFirstVisiblePx = 920;
// The fixed heights of a row, and of one that also says it is only on this
// device.
inline constexpr double kArchiveRowHeightPx = 66;
inline constexpr double kDeviceOnlyRowHeightPx = 84;

struct ArchiveListViewProps {
  veltra::Callback<> on_back;
  veltra::Callback<std::string> on_open;  // the archive's id
  veltra::Callback<> on_import;
  archives::ArchiveSource source = archives::ArchiveSource::WhatsApp;
  bool operator==(const ArchiveListViewProps&) const = default;
};

struct ArchiveRow {
  std::string id;
  std::string title;
  std::uint32_t message_count = 0;
  std::int64_t time = 0;  // Unix seconds
  // Deleted through the service. A row not in the cloud is only on this
  // device (not uploaded yet, or refused by the service for its size) and
  // says so, since signing out removes it.
  bool in_cloud = false;
  bool too_large_for_cloud = false;
  bool operator==(const ArchiveRow&) const = default;
};

// The rows as the list shows them. A local chat that is a copy of a cloud
// archive (cloud_synced, or its id in the index) is deleted as a cloud row.
std::vector<ArchiveRow> archive_rows(archives::ArchiveSource source);

// The row's fixed height: kArchiveRowHeightPx, or kDeviceOnlyRowHeightPx for
// a row not in the cloud.
double archive_row_height(const ArchiveRow& row);

// One row: the title, "{n} messages · imported {date}", for a device-only
// archive "Only on this device · not uploaded yet" (or "· too large for
// Tavik's cloud"), `trailing` (the delete button, or nothing) and the
// chevron; a click opens the archive.
veltra::Element archive_row_line(const ArchiveRow& row, const veltra::Callback<std::string>& on_open,
                                 veltra::Element trailing);

veltra::Element ArchiveListView(const ArchiveListViewProps& props);

}  // namespace tavik::archive_views
