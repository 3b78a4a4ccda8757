/*
 * Sends the requests that delete, rename, move, create and archive channels. Each function first
 * builds its path from trimmed ids and returns early when the path is refused, so a bad id costs
 * no request. Rename and move send a ChannelRecord with a single field set, create sends its own
 * request message, and archive posts JSON. Delete reads the answer itself, because it has to tell
 * one particular refusal from the rest.
 */
#include "src/ui/groups_api/channel_writes.h"

#include <utility>

#include "src/models/strict_json.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/logging.h"

namespace tavik::groups_api {

namespace {

// Trims the id before formatting, so " abc " and "abc" give the same path, and an id of nothing
// but spaces is refused like an empty one.
std::expected<std::string, api::ApiError> channel_path(const std::string& channel_id) {
  auto path = api::format_path("/v1/channels/{}", {models::trim_white_space(channel_id)});
  if (!path) return std::unexpected(api::refused_path_error());
  return std::move(*path);
}

// Answers false for a body that is not JSON, not an object or has no text under "error", so an
// unexpected answer ends as a plain failure.
bool names_archive_only(const std::string& body) {
  auto parsed = models::parse_json_strict(body);
  if (!parsed || !parsed->is_object()) return false;
  auto error = parsed->find("error");
  return error != parsed->end() && error->is_string() && *error == "channel_archive_only";
}

}  // namespace

veltra::Task<ChannelDeleteOutcome> delete_group_channel(std::string channel_id) {
  // A trimmed copy, kept because the log lines after the await need it too.
  const std::string id(models::trim_white_space(channel_id));
  auto path = channel_path(id);
  auto log = veltra::log::logger("groups");
  if (!path) {
    log->warn("delete_group_channel({}): refused id", id);
    co_return ChannelDeleteOutcome::Failed;
  }
  api::ApiCall call = api::get_call(api::api_url(*path));
  // get_call supplies the rest of the call; only the method differs for a delete.
  call.method = api::HttpMethod::Delete;
  auto answer = co_await api::send_authorized(std::move(call), api::ObserveSend::No);
  if (!answer) {
    log->warn("delete_group_channel({}): network error: {}", id, static_cast<int>(answer.error().kind));
    co_return ChannelDeleteOutcome::Failed;
  }
  // Success returns before the body is looked at, so what a 2xx answer contains does not matter.
  if (answer->is_success()) co_return ChannelDeleteOutcome::Deleted;
  log->warn("delete_group_channel({}): gateway returned {}", id, answer->status);
  // Has to be read before the answer is moved into accept_answer below.
  const bool archive_only = names_archive_only(answer->body);
  (void)api::accept_answer(std::move(*answer));  // the response gate
  co_return archive_only ? ChannelDeleteOutcome::ArchiveOnly : ChannelDeleteOutcome::Failed;
}

veltra::Task<std::expected<wire::ChannelRecord, api::ApiError>> rename_group_channel(std::string channel_id,
                                                                                     std::string name) {
  auto path = channel_path(channel_id);
  if (!path) co_return std::unexpected(path.error());
  wire::ChannelRecord update;
  // The name goes out as given, spaces included, whereas create_channel_request trims it. No other
  // field is set, so the patch carries nothing else.
  update.set_name(std::move(name));
  co_return co_await api::patch_protobuf(std::move(*path), update);
}

veltra::Task<std::expected<wire::ChannelRecord, api::ApiError>> move_group_channel(
    std::string channel_id, std::int32_t display_order) {
  auto path = channel_path(channel_id);
  if (!path) co_return std::unexpected(path.error());
  wire::ChannelRecord update;
  // Set even when it is 0, since 0 is a valid position. This relies on the field tracking
  // presence: protobuf leaves a zero out of the message when a field does not.
  update.set_display_order(display_order);
  co_return co_await api::patch_protobuf(std::move(*path), update);
}

veltra::Task<std::expected<wire::ChannelRecord, api::ApiError>> create_channel_request(std::string group_id,
                                                                                       std::string category,
                                                                                       std::string name) {
  auto path = api::format_path("/v1/groups/{}/channels", {models::trim_white_space(group_id)});
  if (!path) co_return std::unexpected(api::refused_path_error());
  wire::CreateChannelRequest body;
  // Only the ends are trimmed, and a name left empty by that is still sent, so the server decides
  // on it.
  body.set_name(std::string(models::trim_white_space(name)));
  body.set_category(std::string(models::trim_white_space(category)));
  co_return co_await api::fetch_record<wire::ChannelRecord>(
      api::protobuf_call(api::HttpMethod::Post, api::api_url(*path), body), api::ObserveSend::No);
}

veltra::Task<std::expected<void, api::ApiError>> archive_group_channel(std::string group_id,
                                                                       std::string channel_id) {
  // Checked before the path is built, so during an inspection even a bad id is answered with
  // Forbidden.
  if (le_mode::is_le_inspecting())
    co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::Forbidden));
  auto path = api::format_path("/v1/groups/{}/channels/{}/archive",
                               {models::trim_white_space(group_id), models::trim_white_space(channel_id)});
  if (!path) co_return std::unexpected(api::refused_path_error());
  // The ids in the path say everything, so the body is an empty JSON object.
  co_return co_await api::post_json(std::move(*path), nlohmann::json::object());
}

}  // namespace tavik::groups_api
