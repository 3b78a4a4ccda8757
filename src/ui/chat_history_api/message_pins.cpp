#include "src/ui/chat_history_api/message_pins.h"

#include <utility>

#include "src/ui/app/pinned_messages/pinned_messages.h"
#include "src/ui/app/toast/toast.h"
#include "src/ui/chat_history_api/proto/history_records.pb.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::api {

namespace {

veltra::Task<std::optional<PinFailure>> pin_write(std::string path, std::string channel_id,
                                                  std::int64_t message_id) {
  PinRequest body;
  body.set_channel_id(channel_id);
  body.set_message_id(message_id);
  auto answer =
      co_await send_authorized(protobuf_call(HttpMethod::Post, api_url(path), body), ObserveSend::Yes);
  if (!answer) co_return PinFailure{};
  if (!answer->is_success()) {
    intercept_ban_response(*answer);
    co_return PinFailure{answer->status};
  }
  co_return std::nullopt;
}

}  // namespace

veltra::Task<std::optional<std::set<std::int64_t>>> list_pins(std::string channel_id) {
  ApiCall call{HttpMethod::Get,
               api_url("/v1/messages/pins?channel_id=" + encode_uri_component(channel_id)),
               {},
               std::nullopt};
  auto answer = co_await send_authorized(std::move(call), ObserveSend::Yes);
  if (!answer) co_return std::nullopt;
  if (!answer->is_success()) {
    intercept_ban_response(*answer);
    co_return std::nullopt;
  }
  ListPinsResponse pins;
  if (!pins.ParseFromString(answer->body)) co_return std::nullopt;
  std::set<std::int64_t> ids;
  for (const auto& pin : pins.pins()) ids.insert(pin.message_id());
  co_return ids;
}

veltra::Task<std::optional<PinFailure>> pin_message(std::string channel_id, std::int64_t message_id) {
  return pin_write("/v1/messages/pin", std::move(channel_id), message_id);
}

veltra::Task<std::optional<PinFailure>> unpin_message(std::string channel_id, std::int64_t message_id) {
  return pin_write("/v1/messages/unpin", std::move(channel_id), message_id);
}

void set_pin_override(std::string_view chat_id, std::int64_t message_id, bool pin) {
  const auto& pinned = pinned_messages::PINNED_BY_CHANNEL.peek();
  auto found = pinned.find(std::string(chat_id));
  std::set<std::int64_t> ids = found != pinned.end() ? found->second : std::set<std::int64_t>{};
  if (pin) {
    ids.insert(message_id);
  } else {
    ids.erase(message_id);
  }
  pinned_messages::set_pinned_for_channel(chat_id, std::move(ids));
}

veltra::Task<void> run_pin_task(std::string chat_id, std::int64_t message_id, bool pin) {
  std::optional<PinFailure> failure;
  if (pin) {
    failure = co_await pin_message(chat_id, message_id);
  } else {
    failure = co_await unpin_message(chat_id, message_id);
  }
  if (!failure) co_return;

  if (auto server_pins = co_await list_pins(chat_id)) {
    pinned_messages::set_pinned_for_channel(chat_id, std::move(*server_pins));
  } else {
    set_pin_override(chat_id, message_id, !pin);
  }
  const bool forbidden = failure->status == 403;
  if (pin) {
    toast::show_toast(forbidden ? "Couldn't pin — you don't have permission."
                                : "Couldn't pin — check your connection.");
  } else {
    toast::show_toast(forbidden ? "Couldn't unpin — you don't have permission."
                                : "Couldn't unpin — check your connection.");
  }
}

}  // namespace tavik::api
