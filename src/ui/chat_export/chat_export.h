#pragma once
// Chat exports to a file. A screen asks for one by setting
// PENDING_CHAT_EXPORT; the shell takes the request, records it as
// RUNNING_CHAT_EXPORT and starts export_chat_html, so one export runs at a
// time and a request made while one runs is dropped. Main thread only.
//
// The export itself is not built yet: export_chat_html logs the request and
// ends, clearing RUNNING_CHAT_EXPORT as a finished export will.

#include <optional>
#include <string>

#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::chat_export {

struct ChatExportRequest {
  std::string chat_id;
  std::string title;
  bool operator==(const ChatExportRequest&) const = default;
};

namespace detail {
inline std::optional<ChatExportRequest> no_request() { return std::nullopt; }
}  // namespace detail

inline veltra::GlobalSignal<std::optional<ChatExportRequest>> PENDING_CHAT_EXPORT{detail::no_request};
inline veltra::GlobalSignal<std::optional<ChatExportRequest>> RUNNING_CHAT_EXPORT{detail::no_request};

// Runs one export; clears RUNNING_CHAT_EXPORT when it ends.
veltra::Task<void> export_chat_html(ChatExportRequest request);

// Resumes unfinished exports (none while exports are not built).
veltra::Task<void> resume_chat_exports();

// Installs the page script that asks for a resume when the page becomes
// visible (nothing to resume yet: installs nothing).
veltra::Task<void> install_export_resume_js();

}  // namespace tavik::chat_export
