/*
 * Ends an export request at once by logging it and emptying RUNNING_CHAT_EXPORT; the resume calls
 * are tasks that complete without doing work.
 */
#include "src/ui/chat_export/chat_export.h"

#include "veltra/logging.h"

namespace tavik::chat_export {

veltra::Task<void> export_chat_html(ChatExportRequest request) {
  veltra::log::logger("chat_export")->info("export of {} not built; the request ends here", request.chat_id);
  RUNNING_CHAT_EXPORT.set(std::nullopt);
  co_return;
}

veltra::Task<void> resume_chat_exports() { co_return; }

veltra::Task<void> install_export_resume_js() { co_return; }

}  // namespace tavik::chat_export
