/*
 * Sends the two group switches and reads what the server answers. Both public calls take the same
 * route: patch_switch makes the request, a strict parser reads the body, and an answer it cannot
 * read is logged and becomes MalformedResponse. The result is the value the server reports, which
 * can differ from the one wanted, and no local state is written here.
 */
#include "src/ui/groups_api/group_switches.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/groups_api/group_path.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/logging.h"

namespace tavik::groups_api {

namespace {

// The parameters are references, so await the call in the expression that makes it: the JSON
// bodies passed below are temporaries that die when that expression ends.
veltra::Task<std::expected<std::string, api::ApiError>> patch_switch(const std::string& group_id,
                                                                     std::string_view rest,
                                                                     const nlohmann::json& body) {
  // Checked first, so an inspection gives Forbidden even for an id that the path would refuse.
  if (le_mode::is_le_inspecting())
    co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::Forbidden));
  auto path = group_path(group_id, rest);
  if (!path) co_return std::unexpected(api::refused_path_error());
  co_return co_await api::fetch_body(api::json_call(api::HttpMethod::Patch, api::api_url(*path), body),
                                     api::ObserveSend::Yes);
}

// The log line names the call and the group, but leaves out the answer's text.
api::ApiError malformed(std::string_view what, const std::string& group_id) {
  veltra::log::logger("groups")->warn("{}: malformed answer for {}", what, group_id);
  return api::ApiError::of(api::ApiError::Kind::MalformedResponse);
}

}  // namespace

std::optional<bool> parse_group_link_answer(std::string_view text) {
  auto parsed = models::parse_json_strict(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto it = parsed->find("group_link_enabled");
  // The type is tested before get<bool>(), which would throw on another type; 1 or "true" is not
  // taken as a flag.
  if (it == parsed->end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<SearchabilityAnswer> parse_searchability_answer(std::string_view text) {
  auto parsed = models::parse_json_strict(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  SearchabilityAnswer a;
  auto searchable = parsed->find("searchable");
  if (searchable == parsed->end() || !searchable->is_boolean()) return std::nullopt;
  a.searchable = searchable->get<bool>();
  // Absent and mistyped are different cases: without "pending" the default false stands, while
  // "pending": null refuses the whole answer.
  if (auto it = parsed->find("pending"); it != parsed->end()) {
    if (!it->is_boolean()) return std::nullopt;
    a.pending = it->get<bool>();
  }
  if (auto it = parsed->find("searchability_revision"); it != parsed->end()) {
    // 7 is accepted, 1.5 is refused rather than cut to 1.
    if (!it->is_number_integer()) return std::nullopt;
    a.searchability_revision = it->get<std::int64_t>();
  }
  return a;
}

bool switch_value_after(std::optional<bool> server_value, bool previous) {
  // A server value of false still counts as given, so it wins over a previous true; only an empty
  // optional falls back.
  return server_value.value_or(previous);
}

veltra::Task<std::expected<bool, api::ApiError>> patch_group_link_enabled(std::string group_id, bool wanted) {
  auto answer = co_await patch_switch(group_id, "/group-link", {{"group_link_enabled", wanted}});
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  auto flag = parse_group_link_answer(*answer);
  if (!flag) co_return std::unexpected(malformed("patch_group_link_enabled", group_id));
  co_return *flag;
}

veltra::Task<std::expected<SearchabilityAnswer, api::ApiError>> patch_group_searchable(std::string group_id,
                                                                                       bool wanted) {
  auto answer = co_await patch_switch(group_id, "/searchable", {{"searchable", wanted}});
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  auto parsed = parse_searchability_answer(*answer);
  if (!parsed) co_return std::unexpected(malformed("patch_group_searchable", group_id));
  co_return *parsed;
}

}  // namespace tavik::groups_api
