#include "src/ui/media_upload/staging_db.h"

#include <fmt/format.h>

#include <memory>

#include "src/models/script_literal.h"
#include "veltra/vdom/document.h"

namespace tavik::media_upload {

extern const std::string_view kStagingDbJs;

std::string_view staging_db_script() { return kStagingDbJs; }

veltra::Task<void> delete_attach_raw(std::string id) {
  const std::optional<std::string> key = models::script_literal(id);
  if (!key) co_return;
  std::shared_ptr<veltra::ScriptEvaluator> script =
      veltra::evaluate(fmt::format("{}\nreturn await deleteAttachRaw({});", staging_db_script(), *key));
  co_await script->result();
}

}  // namespace tavik::media_upload
