/*
 * Creates and deletes group roles through send_role_write, each with an own_meaning that turns one
 * kind of refusal into success. That hook sees the answer before the general classification: an
 * outcome it returns is final, and nullopt passes the answer on to role_call_status. A repeated
 * create or delete can therefore still end in Ok.
 */
#include "src/ui/roles_api/role_definitions.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <utility>

#include "src/ui/groups_api/group_path.h"
#include "src/ui/roles_api/role_write.h"
#include "veltra/logging.h"

namespace tavik::roles_api {

veltra::Task<RoleCallError> create_role(std::string group_id, std::string role_id, bool hoist,
                                        std::int32_t position) {
  nlohmann::json body = {{"name", role_id},
                         {"color", ""},
                         {"powers", nlohmann::json::array()},
                         {"hoist", hoist},
                         {"position", position}};
  RoleWriteTexts texts = role_write_texts("create_role");
  co_return co_await send_role_write(
      {.path = groups_api::group_path(group_id, "/roles"),
       .call = [body = std::move(body)](
                   std::string url) { return api::json_call(api::HttpMethod::Post, std::move(url), body); },
       .texts = std::move(texts),
       .subject = fmt::format("group={} role={}", group_id, role_id),
       .own_meaning = [group_id, role_id](const api::HttpResponse& answer) -> std::optional<RoleCallError> {
         // Only a 400 is looked at: a 409 stays Rejected whatever its body says.
         if (answer.status != 400) return std::nullopt;
         auto log = veltra::log::logger("roles_api");
         // A case-sensitive search of the raw body, so the Ok for a repeated create depends on the
         // server's wording.
         if (answer.body.find("already exists") != std::string::npos) {
           log->debug("create_role: already present \u2014 treated as success group={} role={}", group_id,
                      role_id);
           return RoleCallError::of(RoleCallError::Kind::Ok);
         }
         // The body is logged here because the general refusal line has only status and code. A
         // 400 with "name too long" then goes on to become Rejected with status 400.
         log->warn("create_role: gateway rejected group={} role={} body={}", group_id, role_id, answer.body);
         return std::nullopt;
       }});
}

veltra::Task<RoleCallError> delete_role(std::string group_id, std::string role_id) {
  RoleWriteTexts texts = role_write_texts("delete_role");
  // Replaces the built text, so it has to be set before texts is moved into the write.
  texts.refused = "delete_role: gateway refused the delete";
  co_return co_await send_role_write(
      {.path = groups_api::group_path(group_id, "/roles/" + encode_path_segment(role_id)),
       .call =
           [](std::string url) {
             api::ApiCall call;
             call.method = api::HttpMethod::Delete;
             call.url = std::move(url);
             return call;
           },
       .texts = std::move(texts),
       .subject = fmt::format("group={} role={}", group_id, role_id),
       // Already gone is what a delete wants.
       .own_meaning = [](const api::HttpResponse& answer) -> std::optional<RoleCallError> {
         // Returning Ok here also skips the refusal log and intercept_ban_response.
         if (answer.status == 404) return RoleCallError::of(RoleCallError::Kind::Ok);
         return std::nullopt;
       }});
}

}  // namespace tavik::roles_api
