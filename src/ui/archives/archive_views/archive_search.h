#pragma once
// The search of an archive chat view. A query's matches are the messages
// whose lower-cased body or sender contains the query, trimmed and
// lower-cased the same way ("Hello" and "HELLO  " find the same). Each key's
// search runs on the worker pool over the archive's folded texts
// (LoadedArchive::folded(), built by the first search) and costs one pass
// over them, or over the last result alone when the new query contains the
// last one (a word typed letter by letter narrows what the letter before
// found). A newer key supersedes the running search: its job stops at its
// next chunk and its result is dropped. Nothing is kept in the store; the
// last result lives with the view and goes when it closes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_views/archive_view_cache.h"
#include "veltra/task.h"

namespace tavik::archive_views {

// The matches of one query in one loaded archive: positions in its list of
// messages, ascending.
struct ArchiveMatches {
  std::string q;
  std::vector<std::uint32_t> positions;
  std::weak_ptr<const LoadedArchive> archive;
};

// The query as it is searched: trimmed of White_Space, then lower-cased by
// the full Unicode mapping. Empty means no search.
std::string archive_search_query(std::string_view query);

// The positions of the messages whose folded body or sender contains `q`,
// ascending; none for an empty `q`. With `within` (ascending positions)
// only those messages are looked at. When `stop` becomes true the search
// ends early with what it has found so far. Pure; any thread.
std::vector<std::uint32_t> find_archive_matches(const FoldedTexts& texts, std::string_view q,
                                                const std::vector<std::uint32_t>* within = nullptr,
                                                const std::atomic<bool>* stop = nullptr);

// The search state of one open view: its last finished result, from which
// a longer query narrows. Main thread only; the view holds it for as long as
// it is open.
class ArchiveSearch {
 public:
  // The matches of `q` (already trimmed and lower-cased) in `archive`,
  // found on the worker pool; null when `q` is empty or there is no
  // archive. Destroying the task stops its job and drops its result.
  veltra::Task<std::shared_ptr<const ArchiveMatches>> run(std::shared_ptr<const LoadedArchive> archive,
                                                          std::string q);

  // Whether `matches` are the current result of `q` in `archive`.
  static bool answers(const ArchiveMatches& matches, const std::shared_ptr<const LoadedArchive>& archive,
                      std::string_view q);

 private:
  std::shared_ptr<const ArchiveMatches> last_;
};

}  // namespace tavik::archive_views
