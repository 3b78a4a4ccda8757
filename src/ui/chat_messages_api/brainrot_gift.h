#pragma once
// The card gift: POST "/v1/brainrots/gift" with a BrainrotGiftRequest body
// (application/x-protobuf), the bearer token and a fresh idempotency key
// (each call is one gift). The error is the text the
// user is shown after "Gift failed: ": "not signed in" without a token,
// "network error: " and the reason when the request did not complete, else
// the "error" text of a JSON refusal (cut to 200 characters) or
// "gift failed ({status})".

#include <expected>
#include <string>

#include "veltra/task.h"
#include "wire/proto/brainrot_records.pb.h"

namespace tavik::api {

inline constexpr std::string_view kBrainrotGiftPath = "/v1/brainrots/gift";

veltra::Task<std::expected<void, std::string>> post_brainrot_gift(wire::BrainrotGiftRequest request);

// The text of a refused gift's answer: its JSON "error" text when it has
// one that is not blank, cut to 200 characters, else "gift failed ({status})".
std::string gift_refusal_text(std::uint16_t status, std::string_view body);

}  // namespace tavik::api
