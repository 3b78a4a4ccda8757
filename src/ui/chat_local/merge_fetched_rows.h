#pragma once
// Rows fetched from the server merged into a chat's stored message list.
// Main thread only.

#include <cstddef>
#include <optional>
#include <string_view>

#include "google/protobuf/repeated_ptr_field.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local {

// Appends each row whose message id is not stored yet (as its local record,
// quoting the stored or fetched message a reply row names), raises the last-delivered mark to the largest row
// id, and when something was added sorts the list by send time and saves it. The number added.
std::size_t merge_fetched_rows(std::string_view chat_id,
                               const google::protobuf::RepeatedPtrField<wire::MessageRow>& rows,
                               std::optional<std::string_view> own_account_id);

}  // namespace tavik::chat_local
