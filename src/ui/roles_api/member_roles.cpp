/*
 * Turns three read calls into optional containers. The two per-member reads share fetch_texts,
 * which builds a checked path, awaits the JSON answer and copies the strings out of one named
 * array; the colour read goes through the protobuf pipeline instead. On both routes an id that the
 * path checks refuse ends the coroutine before a request is made.
 */
#include "src/ui/roles_api/member_roles.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <utility>

#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/groups_api/group_path.h"
#include "src/ui/roles_api/proto/name_colors.pb.h"

namespace tavik::roles_api {

namespace {

// rest and field are views, and a coroutine frame keeps the view, not the characters: pass text
// that outlives the task, as the literals of both callers do.
veltra::Task<std::optional<std::vector<std::string>>> fetch_texts(std::string group_id, std::string member_id,
                                                                  std::string_view rest,
                                                                  std::string_view field) {
  auto path = groups_api::member_path(group_id, member_id, rest);
  if (!path) co_return std::nullopt;
  auto answer = co_await api::get_json(std::move(*path));
  if (!answer || !answer->is_object()) co_return std::nullopt;
  auto list = answer->find(field);
  if (list == answer->end() || !list->is_array()) co_return std::nullopt;
  std::vector<std::string> texts;
  // An array without strings gives an empty list, which is not the same as none: [5] answers an
  // empty vector, a missing array answers nullopt.
  for (const nlohmann::json& item : *list)
    if (item.is_string()) texts.push_back(item.get<std::string>());
  co_return texts;
}

}  // namespace

veltra::Task<std::optional<std::vector<std::string>>> fetch_member_roles(std::string group_id,
                                                                         std::string member_id) {
  co_return co_await fetch_texts(std::move(group_id), std::move(member_id), "/roles", "roles");
}

veltra::Task<std::optional<std::vector<std::string>>> fetch_member_permissions(std::string group_id,
                                                                               std::string member_id) {
  co_return co_await fetch_texts(std::move(group_id), std::move(member_id), "/permissions", "permissions");
}

veltra::Task<std::optional<std::map<std::string, std::string>>> fetch_member_name_colors(
    std::string group_id) {
  auto path = groups_api::group_path(group_id, "/member-name-colors");
  if (!path) co_return std::nullopt;
  auto answer = co_await api::fetch_record<records::MemberNameColorsResponse>(
      api::get_call(api::api_url(*path)), api::ObserveSend::No);
  if (!answer) co_return std::nullopt;
  // std::map orders the entries by key, whatever order the message iterates in.
  co_return std::map<std::string, std::string>(answer->colors().begin(), answer->colors().end());
}

}  // namespace tavik::roles_api
