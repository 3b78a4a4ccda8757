#pragma once
// The one form of a media blob address that may go into a message body:
// "https://" + the media host + "/v1/media/blob/generations/" + the content
// hash + "/" + a generation id. The send path's media-reference scan
// recognises nothing else. Main thread only (the host may be a test's).

#include <optional>
#include <string>
#include <string_view>

namespace tavik::api {

// 64 characters, each 0-9 or a-f (a SHA-256 in lower-case hex).
bool is_content_hash(std::string_view text);

// "https://" + the media host + "/v1/media/blob/generations/".
std::string media_blob_prefix();

// The canonical address of the blob of `content_hash` that `address` names,
// with or without the media host in front; none when the address names
// another blob, carries a query or a fragment, or is not in that form.
std::optional<std::string> media_blob_url(std::string_view address, std::string_view content_hash);

}  // namespace tavik::api
