/*
 * Builds the requests for member, channel and colour writes and hands each to send_role_write,
 * which does the sending, logging and classifying. A write is a RoleWrite value: a checked path or
 * none, a function that turns the final URL into a call, the log texts and a subject line. The
 * call is a function because the URL is not complete until send_role_write passes the path through
 * api_url. own_meaning stays empty in these writes, so an answer gets its outcome from
 * role_call_status alone.
 */
#include "src/ui/roles_api/member_writes.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <utility>

#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/groups_api/group_path.h"
#include "src/ui/roles_api/proto/name_colors.pb.h"
#include "src/ui/roles_api/role_write.h"

namespace tavik::roles_api {

namespace {

// The lambda owns the body, so it stays valid while the task is suspended, after the caller's own
// copy is gone.
std::function<api::ApiCall(std::string)> json_body(api::HttpMethod method, nlohmann::json body) {
  return [method, body = std::move(body)](std::string url) {
    return api::json_call(method, std::move(url), body);
  };
}

// Leaves the other ApiCall fields at their defaults; used where the path already names what to
// remove.
std::function<api::ApiCall(std::string)> no_body(api::HttpMethod method) {
  return [method](std::string url) {
    api::ApiCall call;
    call.method = method;
    call.url = std::move(url);
    return call;
  };
}

// Grant and revoke differ in method and log name alone: the DELETE also carries the key in its
// body, not in the path as revoke_role does. op is a view held by the coroutine, so it must
// outlive the task; the callers pass literals.
veltra::Task<RoleCallError> permission_write(std::string_view op, api::HttpMethod method,
                                             std::string group_id, std::string member_id,
                                             std::string power_key) {
  co_return co_await send_role_write(
      {.path = groups_api::member_path(group_id, member_id, "/permissions"),
       .call = json_body(method, {{"permission", power_key}}),
       .texts = role_write_texts(op),
       .subject = fmt::format("group={} member={} permission={}", group_id, member_id, power_key),
       .own_meaning = {}});
}

}  // namespace

veltra::Task<RoleCallError> grant_role(std::string group_id, std::string member_id, std::string role_id) {
  co_return co_await send_role_write(
      {.path = groups_api::member_path(group_id, member_id, "/roles"),
       .call = json_body(api::HttpMethod::Post, {{"role_name", role_id}}),
       .texts = role_write_texts("grant_role"),
       .subject = fmt::format("group={} member={} role={}", group_id, member_id, role_id),
       .own_meaning = {}});
}

// The role id is encoded before it joins the path: Mod/Ops becomes /roles/Mod%2FOps, where a raw
// slash would add a segment. Unlike delete_role, this write has no reading of its own for a 404.
veltra::Task<RoleCallError> revoke_role(std::string group_id, std::string member_id, std::string role_id) {
  co_return co_await send_role_write(
      {.path = groups_api::member_path(group_id, member_id, "/roles/" + encode_path_segment(role_id)),
       .call = no_body(api::HttpMethod::Delete),
       .texts = role_write_texts("revoke_role"),
       .subject = fmt::format("group={} member={} role={}", group_id, member_id, role_id),
       .own_meaning = {}});
}

veltra::Task<RoleCallError> grant_permission(std::string group_id, std::string member_id,
                                             std::string power_key) {
  // Not a coroutine: it returns the inner task, whose frame takes over the moved strings.
  return permission_write("grant_permission", api::HttpMethod::Post, std::move(group_id),
                          std::move(member_id), std::move(power_key));
}

veltra::Task<RoleCallError> revoke_permission(std::string group_id, std::string member_id,
                                              std::string power_key) {
  return permission_write("revoke_permission", api::HttpMethod::Delete, std::move(group_id),
                          std::move(member_id), std::move(power_key));
}

veltra::Task<RoleCallError> patch_channel_access(std::string channel_id, ChannelAccessWrite access) {
  nlohmann::json body = {
      {"view_roles", access.view_all ? std::vector<std::string>{} : access.view_roles},
      {"send_roles", access.send_all ? std::vector<std::string>{} : access.send_roles},
      {"view_all", access.view_all},
      {"send_all", access.send_all},
  };
  // Stays none when path_segment refuses the id; send_role_write then answers without sending.
  std::optional<std::string> path;
  if (auto segment = groups_api::path_segment(channel_id))
    path = fmt::format("/v1/channels/{}/access", *segment);
  co_return co_await send_role_write({.path = std::move(path),
                                      .call = json_body(api::HttpMethod::Patch, std::move(body)),
                                      .texts = role_write_texts("patch_channel_access"),
                                      .subject = fmt::format("channel={}", channel_id),
                                      .own_meaning = {}});
}

veltra::Task<RoleCallError> put_member_name_color(std::string group_id, std::string member_id,
                                                  std::string color) {
  records::MemberNameColorRequest body;
  // Copied, not moved: color is read again for the subject line below.
  body.set_color(color);
  co_return co_await send_role_write(
      {.path = groups_api::member_path(group_id, member_id, "/name-color"),
       .call =
           [body = std::move(body)](std::string url) {
             return api::protobuf_call(api::HttpMethod::Put, std::move(url), body);
           },
       .texts = role_write_texts("put_member_name_color"),
       .subject = fmt::format("group={} member={} color={}", group_id, member_id, color),
       .own_meaning = {}});
}

}  // namespace tavik::roles_api
