/*
 * Keeps an export's record in two places: the client store, which outlasts a quit, and the
 * EXPORT_PROGRESS map, which holds only what this run saved. Saving and removing touch both, while
 * loading reads the store alone and leaves the map as it was.
 */
#include "src/ui/chat_export/export_progress.h"

#include "client_store/store_map.h"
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

std::string data_key(std::string_view chat_id) {
  std::string key(kExportDataPrefix);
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

void remove_export_progress(std::string_view chat_id) {
  app_client_store::remove_value(progress_key(chat_id));
  // The entry is missing when this run holds no saved record for the chat; returning here leaves
  // the signal untouched instead of changing it for nothing.
  if (!EXPORT_PROGRESS.peek().contains(std::string(chat_id))) return;
  EXPORT_PROGRESS.with_mut(
      [&](std::map<std::string, ExportProgress>& all) { all.erase(std::string(chat_id)); });
}

void remove_export_data(std::string_view chat_id) { app_client_store::remove_value(data_key(chat_id)); }

}  // namespace tavik::chat_export
