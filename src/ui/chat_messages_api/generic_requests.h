#pragma once
// Five simple chat-API requests on a path (starting with "/"; build one that
// carries parameters with format_path). Each sends the bearer token and runs
// the whole pipeline (a 403 passes the response gate); the error says why it
// failed, and callers that fail quietly may drop it.

#include <expected>
#include <nlohmann/json.hpp>
#include <string>

#include "src/ui/chat_messages_api/api_error.h"

#include "veltra/task.h"
#include "wire/proto/brainrot_records.pb.h"
#include "wire/proto/channel_record.pb.h"

namespace tavik::api {

// POST of a BoolValue (field 1 written only when true): the account switches
// "/v1/me/allow-email-search" and "/v1/me/allow-username-search".
veltra::Task<std::expected<void, ApiError>> account_setting_post(std::string path, bool value);

// POST of a JSON body: member mute, group disband, channel archive, friend tags.
veltra::Task<std::expected<void, ApiError>> post_json(std::string path, nlohmann::json body);

// GET of a JSON answer: the role and permission lists.
veltra::Task<std::expected<nlohmann::json, ApiError>> get_json(std::string path);

// GET of the card inventory: "/v1/brainrots/inventory", "/v1/users/{}/brainrots".
veltra::Task<std::expected<wire::BrainrotInventoryResponse, ApiError>> get_brainrot_inventory(
    std::string path);

// PATCH of a channel update ("/v1/channels/{}": rename or move; fields not set
// are not written), answered by the channel's record. Its outcome does not
// pass the send-result observer.
veltra::Task<std::expected<wire::ChannelRecord, ApiError>> patch_protobuf(
    std::string path, const google::protobuf::MessageLite& update);

}  // namespace tavik::api
