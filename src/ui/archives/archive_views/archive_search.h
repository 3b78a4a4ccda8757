#pragma once
// The search of an archive chat view. A query's matches are cached in the
// client store under "app.search.archive.<archive id>.<q>" for 30 days, so a
// repeated search of a large archive does not scan it again; `q` is the query
// trimmed of white space and lower-cased, so "Hello" and "HELLO  " share one
// entry. An expired entry is removed when read; an entry whose ids do not
// parse is scanned again and rewritten. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "src/ui/archives/archive_records.h"
#include "src/ui/archives/archive_views/archive_view_cache.h"

namespace tavik::archive_views {

inline constexpr std::int64_t kArchiveSearchLifetimeMs = 2'592'000'000;  // 30 days

using MatchSet = std::unordered_set<std::uint32_t>;

// The query as it is searched and keyed: trimmed of White_Space, then
// lower-cased by the full Unicode mapping. Empty means no search.
std::string archive_search_query(std::string_view query);

// "app.search.archive.<archive id>.<q>".
std::string archive_search_key(std::string_view archive_id, std::string_view q);

// The ids of the messages whose lower-cased body or sender contains `q` (not
// empty): the cached ids while the entry is valid, else a scan of `folded`
// (the chat's texts, in message order), cached before it is returned.
MatchSet archive_match_set(std::string_view archive_id, std::string_view q, const archives::ArchiveChat& chat,
                           const FoldedTexts& folded);

namespace testing {
// Scans made since the process started.
std::size_t archive_search_scans();
}  // namespace testing

}  // namespace tavik::archive_views
