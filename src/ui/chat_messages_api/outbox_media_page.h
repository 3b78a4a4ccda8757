#pragma once
// The outbox media backend over the page's outbox media database
// ("app-chat-outbox-media", store "media", keyed by client nonce). Each
// operation evaluates one script: the staging-store prelude, the database's
// functions (page/outbox_media_db.js) and one call with JSON-quoted values.
// Main thread only.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "src/ui/chat_messages_api/outbox_media.h"

namespace tavik::api {

// The media service takes at most 500 MB; as a data URL that is under 700 MiB.
inline constexpr std::size_t kMaxStagedAnswerBytes = 700u * 1024u * 1024u;

// read_staged, delete_outbox_media, store_resume_token and delete_attach_raw
// over the page. `upload` stays empty until the media upload is built: a
// pending media entry then waits in the outbox, and a dropped one still
// loses its staged bytes.
OutboxMediaBackend page_outbox_media_backend();

// The read's answer: the JSON text of the record, or "null" for none.
// Refused, with the reason naming the field: an answer that is no text, is
// longer than kMaxStagedAnswerBytes or is no strict JSON; a record with a
// member missing, of the wrong type or unknown; a `data_url` that is no
// "data:" URL. An empty token reads as none. A record with
// `staged_attachment` true describes a file of the attachment staging store
// and carries no `data_url`.
std::expected<std::optional<StagedMedia>, std::string> decode_staged_media_answer(
    const nlohmann::json& answer);

}  // namespace tavik::api
