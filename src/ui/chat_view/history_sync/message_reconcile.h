#pragma once
// Deletions, edits and censorship that the server reports in fetched rows,
// applied to a chat's stored message list. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "google/protobuf/repeated_ptr_field.h"
#include "veltra/vdom/global_signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::history_sync {

inline constexpr std::string_view kDeletedMessageText = "This message has been deleted";

struct MessageCensorRecord {
  bool censored = false;
  std::string original;
  std::string replacement;            // shown in place of the text when not empty
  std::string status;                 // the appeal: "pending", "rejected", or empty
  std::optional<std::int64_t> value;  // with "rejected": when it was decided
  bool operator==(const MessageCensorRecord&) const = default;
};

using MessageCensorKey = std::pair<std::string, std::int64_t>;  // chat id, message id

namespace detail {
inline std::map<MessageCensorKey, MessageCensorRecord> no_censor_records() { return {}; }
}  // namespace detail

// In memory only.
inline veltra::GlobalSignal<std::map<MessageCensorKey, MessageCensorRecord>> MESSAGE_CENSOR_RECORDS{
    detail::no_censor_records};

// Shows the message as deleted: kDeletedMessageText, without reactions or
// reply. False when it already read so.
bool show_deleted(wire::ChatMessage& message);

// Stored messages of deleted rows read kDeletedMessageText without
// reactions or reply; edited rows' bodies replace stored texts (never those
// of censored or deleted messages); newly censored rows go to message_censor.
void reconcile_fetched_rows(std::string_view chat_id,
                            const google::protobuf::RepeatedPtrField<wire::MessageRow>& rows);

// Records the censor state of one message and marks the stored message; a
// non-empty replacement also replaces its text. Ids below 1 and an empty
// chat id are skipped.
void message_censor(std::string_view chat_id, std::int64_t message_id, bool censored, std::string original,
                    std::string replacement, std::optional<std::int64_t> value);

}  // namespace tavik::history_sync
