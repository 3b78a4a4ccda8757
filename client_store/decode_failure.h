#pragma once
// Walks of a record's wire format with its descriptor, by the rules of
// protobuf's parser. Protobuf only says that a parse failed; this names the
// message and the field where it failed, and finds unknown fields.

#include <google/protobuf/descriptor.h>

#include <optional>
#include <string>
#include <string_view>

namespace app_client_store {

// The failure in `bytes` read as `type`, e.g.
// "CachedChatMessages.messages: ChatMessage.text: text is not valid UTF-8",
// or none when the bytes decode.
std::optional<std::string> find_decode_failure(const google::protobuf::Descriptor& type,
                                               std::string_view bytes);

// Whether bytes that decode as `type` carry fields it does not know, at any
// depth: the fields a parse keeps as unknown. Much cheaper than asking the
// parsed record through reflection.
bool has_unknown_fields(const google::protobuf::Descriptor& type, std::string_view bytes);

}  // namespace app_client_store
