#pragma once
// Reading the export file the user picked in the import view, by one of two
// roads: natively, from the host file the input's change event carries, or
// through the picker page script when the event carries none. Either ends
// in a picked file, nothing (no file was chosen), or the error text the view
// shows. Main thread only; the reads and the UTF-8 repair run on the worker
// pool.

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/ui/archives/archive_files/archive_extract.h"
#include "src/ui/archives/archive_parsers/archive_import.h"
#include "veltra/task.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/event_data.h"

namespace tavik::archive_files {

// The largest files either road reads: a .zip travels to the native side as
// Base64 inside JSON when the page reads it.
inline constexpr std::uint64_t kMaxZipFileBytes = 67'108'864;    // 64 MiB
inline constexpr std::uint64_t kMaxTextFileBytes = 134'217'728;  // 128 MiB

// The refusals of a file over those sizes; they name the web chat's host
// (configuration) as the place to import it from instead.
std::string zip_too_large_text(archives::ArchiveSource source);
std::string text_too_large_text();

// A picked file, none (nothing chosen: nothing happens), or an error text.
using PickResult = std::expected<std::optional<PickedFile>, std::string>;

// The picker script's first answer: "" or anything but a text is nothing;
// "ERR:zip_too_large", "ERR:text_too_large" and other "ERR:" answers are
// their error texts; otherwise JSON {name, text} or {name, zip_b64} with
// the Base64 trimmed, then decoded strictly. A broken channel is "Couldn't
// read the file.".
PickResult picked_file_from_answer(archives::ArchiveSource source,
                                   const veltra::EvalResult<nlohmann::json>& answer);

// The picker script as it is evaluated: reads the input "archive-import-file".
std::string archive_picker_script();

// Evaluates the picker script and reads its first answer.
veltra::Task<PickResult> pick_archive_file(archives::ArchiveSource source);

// The host file of a change event: a ".zip" name (any letter case) is read
// as bytes, anything else as text by transcript_text (archive_extract.h),
// as the page's road reads it.
// Sizes above kMaxZipFileBytes or kMaxTextFileBytes are refused with the
// script road's texts before a byte is read.
veltra::Task<PickResult> read_archive_file(archives::ArchiveSource source, veltra::HostFileRecord file);

// The transcript of a picked file and the senders offered as "me" (at most
// archives::kMaxOfferedSenders), worked out on the worker pool. A file too
// large for this device's memory ends as kTooLargeToImport.
struct LoadedArchive {
  std::shared_ptr<const ExtractedText> extracted;
  archives::OfferedSenders senders;
  std::string fingerprint;  // archives::imported_file_fingerprint of the text
};
veltra::Task<std::expected<LoadedArchive, std::string>> load_picked_file(archives::ArchiveSource source,
                                                                         PickedFile file);

inline constexpr std::string_view kTooLargeToImport = "This export is too large to import on this device.";

// An import under way, shared by the worker that parses and the screen that
// shows it: the messages written to the archive's body so far, and the
// user's cancel, which the import sees at its next message (a Telegram
// export, read whole first, at its next chat).
struct ImportProgress {
  std::atomic<std::uint64_t> messages{0};
  std::atomic<bool> cancelled{false};
};

// The error of an import that its cancel stopped.
inline constexpr std::string_view kImportCancelled = "The import was cancelled.";

using ImportedEntries = std::expected<std::vector<archives::ArchiveEntry>, std::string>;

// What import_loaded_text runs on the worker pool, with the caller's clock:
// the entries carry the ids the clock made. Nothing here touches global
// state.
ImportedEntries import_text_into_bodies(archives::ArchiveSource source, std::string_view text,
                                        std::string_view chosen_sender, std::string_view archive_name,
                                        const archives::ImportClock& clock,
                                        const std::filesystem::path& body_folder, ImportProgress& progress);

// The import of a loaded text on the worker pool: the source's parser
// writes each chat's messages straight into a body file of `body_folder`
// (archive_bodies.h), so the import holds the text and one message at a
// time; the entries get their ids on the main thread. Nothing is stored in
// the client store. Any failure (the parser's text, a body that cannot be
// written, memory, a cancel: kImportCancelled) is the error text and leaves
// no body file behind. `progress`, when given, counts the messages written
// and is where a cancel comes from, heard until the task returns.
veltra::Task<std::expected<std::vector<archives::ArchiveEntry>, std::string>> import_loaded_text(
    archives::ArchiveSource source, std::shared_ptr<const ExtractedText> loaded, std::string chosen_sender,
    std::string archive_name, std::filesystem::path body_folder,
    std::shared_ptr<ImportProgress> progress = nullptr);

}  // namespace tavik::archive_files
