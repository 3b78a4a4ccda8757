#pragma once
// The chat export: pages through a chat's history from the newest message
// back, storing what it collected after every page, so a quit or a lost
// network only pauses it; when the history is complete it builds the file
// and hands it to the page to save. One export runs at a time (EXPORT_RUNNING,
// chat_export.h); the others wait in the store for the resume scan. An
// export whose pages keep failing gives up: at once when the service refuses
// the chat, after kExportMaxTries failed tries otherwise; it is then marked
// failed, says so, and waits for the user to ask again or cancel it. Main
// thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "veltra/task.h"

namespace tavik::chat_export {

inline constexpr std::uint32_t kExportPageSize = 100;
inline constexpr std::uint32_t kExportMaxPages = 50'000;
inline constexpr std::int64_t kExportResumePeriodMs = 20'000;
inline constexpr std::int64_t kSnowflakeEpochMs = 1'704'067'200'000;  // 2024-01-01T00:00:00Z
inline constexpr std::uint32_t kExportMaxTries = 5;
inline constexpr std::string_view kPreparingExportToast = "Preparing export…";
// The failure's toast: the chat's name, then why.
inline constexpr std::string_view kExportFailedToast = "Couldn't export {}: {}";
inline constexpr std::string_view kExportRefusedReason = "the server refused this chat's history.";
inline constexpr std::string_view kExportUnreachableReason = "the server could not be reached.";
inline constexpr std::string_view kExportServerErrorReason = "the server kept answering with an error.";

// Unix seconds of a message id's snowflake time.
std::int64_t snowflake_unix_seconds(std::int64_t message_id);

// The chat view's "Download": stores a fresh record (named `peer_name`,
// bounded by now) unless one is stored already, so an export under way
// goes on from where it is (a failed one is given its tries again); then
// sets EXPORT_REQUEST.
void request_chat_export(std::string_view chat_id, std::string_view peer_name);

// The chat view's "Cancel download": forgets the chat's export, collected
// messages and all; a running one stops at its next step. Then scans, so an
// export waiting behind it starts.
void cancel_chat_export(std::string_view chat_id);

// The shell's effect on EXPORT_REQUEST: takes the request and, unless an
// export runs, records it in EXPORT_RUNNING and starts it with the present
// epoch. A request made while one runs is dropped; its record waits.
void start_requested_export();

// Nothing while an export runs or is asked for; else asks for the stored
// export that is not failed with the fewest failed tries (the first in the
// store's key order among equals), so one that keeps failing does not hold
// up the others.
void scan_export_keys();

// The scan at once and then every 20 s. Never ends.
veltra::Task<void> resume_chat_exports();

// Installs the page's resume script and scans on each "resume" it sends;
// ends when its channel fails.
veltra::Task<void> export_resume_listener();

// Collects the chat's history into the store, page by page, and saves the
// file. Stops at its next step once EXPORT_EPOCH differs from `epoch`
// (sign-out), touching nothing after that; empties EXPORT_RUNNING at its
// end unless the epoch moved.
veltra::Task<void> export_chat_html(std::string chat_id, std::uint64_t epoch);

}  // namespace tavik::chat_export
