#pragma once
// The screen that imports one chat export of a chosen source: a guide per
// device to making the export in the other app, the file picker, and once a
// file is read the archive name, "Which sender is you?" and Import. A read
// or an import that fails only shows its error; only the latest pick's read
// writes the state. A successful import hands the chats to the cloud upload
// (which keeps them on the device until they are uploaded) and runs
// `on_imported` at once. While an import runs the screen shows how many
// messages it has read and a Cancel, which stops it with nothing kept.
// Main thread only.

#include <string_view>

#include "src/ui/archives/archive_records.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::archive_views {

struct ArchiveImportViewProps {
  archives::ArchiveSource source = archives::ArchiveSource::WhatsApp;
  veltra::Callback<> on_back;
  veltra::Callback<> on_imported;
  bool operator==(const ArchiveImportViewProps&) const = default;
};

// The id of the view's file input.
inline constexpr std::string_view kArchiveImportFileInput = "archive-import-file";

veltra::Element ArchiveImportView(const ArchiveImportViewProps& props);

}  // namespace tavik::archive_views
