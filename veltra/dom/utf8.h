#pragma once
// UTF-8 checks for the strings that travel in mutation batches. The page
// decodes batch strings strictly, so the writer repairs what it is given and
// the reader refuses what it cannot decode.

#include <string>
#include <string_view>

namespace veltra {

bool is_valid_utf8(std::string_view text);

// `text` itself when it is valid UTF-8; otherwise a copy in `storage` with
// every ill-formed sequence replaced by U+FFFD the way a browser's UTF-8
// decoder replaces it (one replacement per maximal ill-formed subpart).
std::string_view repair_utf8(std::string_view text, std::string& storage);

}  // namespace veltra
