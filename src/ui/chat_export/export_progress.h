#pragma once
// The stored progress of each chat's export, and its live copy
// EXPORT_PROGRESS: the records this run saved, by chat id, which the chat
// view reads to show how many messages a running export has collected. The
// messages collected so far are stored beside it, under data_key. Main
// thread only.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_export/proto/export_progress.pb.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::chat_export {

inline constexpr std::string_view kExportProgressPrefix = "chat.export.progress.";
inline constexpr std::string_view kExportDataPrefix = "chat.export.data.";

std::string progress_key(std::string_view chat_id);
std::string data_key(std::string_view chat_id);

// Two records are equal when they encode to the same bytes.
bool operator==(const ExportProgress& a, const ExportProgress& b);

namespace detail {
inline std::map<std::string, ExportProgress> no_progress() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<std::map<std::string, ExportProgress>> EXPORT_PROGRESS{detail::no_progress};

// The stored record; absent or undecodable reads as none.
std::optional<ExportProgress> load_export_progress(std::string_view chat_id);

// Stores the record under its key and puts a copy into EXPORT_PROGRESS.
void save_export_progress(std::string_view chat_id, const ExportProgress& progress);

// Removes the stored record and the chat's entry in EXPORT_PROGRESS.
void remove_export_progress(std::string_view chat_id);

// Removes the messages collected for the chat.
void remove_export_data(std::string_view chat_id);

}  // namespace tavik::chat_export
