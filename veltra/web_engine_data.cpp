/*
 * Passes a clear request to the installed engine data, if any.
 */
#include "veltra/web_engine_data.h"

namespace veltra {

bool clear_web_engine_data() {
  WebEngineData* data = WebEngineDataInstallation::current();
  if (data == nullptr) return false;
  data->clear_all();
  return true;
}

}  // namespace veltra
