#pragma once
// The inspected account's cloud archives, read-only: the list of one
// source's archives from LE_INSPECT_ARCHIVES, and one archive's content,
// fetched through the inspection service once per inspection and kept in
// LE_INSPECT_ARCHIVE_CONTENT until the inspection data is cleared. No
// delete, no import, no search, no reply quotes. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/archives/archive_records.h"
#include "veltra/task.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::le_archive_views {

inline constexpr const char* kNotInspectingText = "Not currently inspecting an account.";
inline constexpr const char* kArchiveLoadFailedText = "Couldn't load this archive.";

struct LeArchiveListViewProps {
  veltra::Callback<> on_back;
  veltra::Callback<std::string> on_open;  // the archive's id
  archives::ArchiveSource source = archives::ArchiveSource::WhatsApp;
  bool operator==(const LeArchiveListViewProps&) const = default;
};

struct LeArchiveChatViewProps {
  std::string archive_id;
  veltra::Callback<> on_back;
  archives::ArchiveSource source = archives::ArchiveSource::WhatsApp;
  bool operator==(const LeArchiveChatViewProps&) const = default;
};

veltra::Element LeArchiveListView(const LeArchiveListViewProps& props);
veltra::Element LeArchiveChatView(const LeArchiveChatViewProps& props);

// The chat view's load: nothing when the content is kept; the error
// kNotInspectingText without an inspection; otherwise a fetch. Reads the
// kept contents and the inspection, so an effect that runs it runs again
// when either changes.
void load_le_archive_content(const std::string& archive_id, veltra::Signal<bool> loading,
                             veltra::Signal<std::optional<std::string>> error);

// Fetches one archive for `target`. When `generation` is still current: a
// failed request sets kArchiveLoadFailedText, an answer that is no archive
// "Couldn't read this archive (<why>).", an archive is kept under its id;
// then loading ends. Otherwise it writes nothing.
veltra::Task<void> fetch_le_archive_content(std::string target, std::string archive_id,
                                            veltra::Signal<bool> loading,
                                            veltra::Signal<std::optional<std::string>> error,
                                            std::uint64_t generation);

}  // namespace tavik::le_archive_views
