#include "src/ui/chat_export/export_progress.h"

#include "client_store/typed_access.h"

namespace tavik::chat_export {

bool operator==(const ExportProgress& a, const ExportProgress& b) {
  return a.SerializeAsString() == b.SerializeAsString();
}

std::string progress_key(std::string_view chat_id) {
  std::string key(kExportProgressPrefix);
  key += chat_id;
  return key;
}

std::optional<ExportProgress> load_export_progress(std::string_view chat_id) {
  return app_client_store::get_value<ExportProgress>(progress_key(chat_id));
}

void save_export_progress(std::string_view chat_id, const ExportProgress& progress) {
  app_client_store::set_value(progress_key(chat_id), progress);
  EXPORT_PROGRESS.with_mut(
      [&](std::map<std::string, ExportProgress>& all) { all[std::string(chat_id)] = progress; });
}

}  // namespace tavik::chat_export
