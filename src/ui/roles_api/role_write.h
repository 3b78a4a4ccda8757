#pragma once
// The one way every role, power, access and colour write is sent and
// classified: no session or a dropped request is Retryable, a path refused
// before sending is Rejected (status 0), any answer goes through
// role_call_status; refusals are logged and pass the response gate. Main
// thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/roles_api/role_call.h"
#include "veltra/task.h"

namespace tavik::roles_api {

struct RoleWriteTexts {
  std::string no_token;
  std::string transport;
  std::string refused;
};

// The texts of a write named `op` ("grant_role: no auth token ...").
RoleWriteTexts role_write_texts(std::string_view op);

struct RoleWrite {
  std::optional<std::string> path;  // none: an id was refused
  std::function<api::ApiCall(std::string url)> call;
  RoleWriteTexts texts;
  std::string subject;  // for the log lines: "group=... role=..."
  // An outcome of the write's own for an answer (e.g. 404 on a delete);
  // none: the usual classification.
  std::function<std::optional<RoleCallError>(const api::HttpResponse&)> own_meaning;
};

veltra::Task<RoleCallError> send_role_write(RoleWrite write);

}  // namespace tavik::roles_api
