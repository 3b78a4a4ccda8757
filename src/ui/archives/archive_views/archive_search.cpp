#include "src/ui/archives/archive_views/archive_search.h"

#include <string.h>  // memmem

#include <algorithm>
#include <cstring>
#include <utility>

#include "src/models/fold_case.h"
#include "src/models/white_space.h"
#include "veltra/blocking.h"

namespace tavik::archive_views {

namespace {

// How much of the folded text one step of a scan reads before it looks at
// its stop flag again.
constexpr std::size_t kScanChunk = std::size_t{1} << 20;

// memmem for a query of two bytes (the second key of every word), sixteen
// positions a step: the C library's goes a byte at a time for these.
const char* find_pair(const char* text, std::size_t size, char first, char second) {
  using Bytes = unsigned char __attribute__((vector_size(16)));
  using Mask = signed char __attribute__((vector_size(16)));
  const Bytes firsts = Bytes{} + static_cast<unsigned char>(first);
  const Bytes seconds = Bytes{} + static_cast<unsigned char>(second);
  std::size_t i = 0;
  for (; i + 17 <= size; i += 16) {
    Bytes here;
    Bytes next;
    std::memcpy(&here, text + i, 16);
    std::memcpy(&next, text + i + 1, 16);
    const Mask both = (here == firsts) & (next == seconds);
    std::uint64_t halves[2];
    std::memcpy(halves, &both, 16);
    if ((halves[0] | halves[1]) == 0) continue;
    for (std::size_t k = 0; k < 16; ++k) {
      if (both[k]) return text + i + k;
    }
  }
  for (; i + 2 <= size; ++i) {
    if (text[i] == first && text[i + 1] == second) return text + i;
  }
  return nullptr;
}

const char* find(const char* text, std::size_t size, std::string_view q) {
  if (q.size() == 2) return find_pair(text, size, q[0], q[1]);
  return static_cast<const char*>(::memmem(text, size, q.data(), q.size()));
}

bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Appends the matches among messages [first, last): one pass over their
// texts, which lie one after the other. Each hit names its message, and the
// scan goes on after that message's sender, so a message is found once
// however often it holds the query.
void scan(const FoldedTexts& texts, std::string_view q, std::size_t first, std::size_t last,
          std::vector<std::uint32_t>& found, const std::atomic<bool>* stop) {
  const std::string_view all = texts.text;
  const auto& starts = texts.starts;
  const std::size_t stop_at = starts[2 * last];
  std::size_t part = 2 * first;  // the part (a body or a sender) the scan is in
  std::size_t from = starts[part];
  while (from + q.size() <= stop_at && !stopped(stop)) {
    // A chunk of the text, and enough of what follows for a hit that starts in it.
    const std::size_t end = std::min(stop_at, from + kScanChunk + q.size() - 1);
    const char* hit = find(all.data() + from, end - from, q);
    if (!hit) {
      from = end - q.size() + 1;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(hit - all.data());
    while (starts[part + 1] <= at) ++part;  // each part is passed once in the whole scan
    if (at + q.size() > starts[part + 1]) {
      from = at + 1;  // runs on into the next part: no match of either
      continue;
    }
    const std::size_t message = part / 2;
    found.push_back(static_cast<std::uint32_t>(message));
    part = 2 * message + 2;
    from = starts[part];
  }
}

// Only the listed messages: each run of consecutive ones is one scan, so a
// list of every message costs what the whole scan costs.
void narrow(const FoldedTexts& texts, std::string_view q, const std::vector<std::uint32_t>& within,
            std::vector<std::uint32_t>& found, const std::atomic<bool>* stop) {
  std::size_t k = 0;
  while (k < within.size() && within[k] < texts.size() && !stopped(stop)) {
    std::size_t next = k + 1;
    while (next < within.size() && within[next] == within[next - 1] + 1 && within[next] < texts.size())
      ++next;
    scan(texts, q, within[k], std::size_t{within[next - 1]} + 1, found, stop);
    k = next;
  }
}

// Sets its flag when the search task holding it goes, finished or not.
struct StopOnDrop {
  std::shared_ptr<std::atomic<bool>> flag;
  ~StopOnDrop() { flag->store(true, std::memory_order_relaxed); }
};

}  // namespace

std::string archive_search_query(std::string_view query) {
  return models::fold_case(models::trim_white_space(query));
}

std::vector<std::uint32_t> find_archive_matches(const FoldedTexts& texts, std::string_view q,
                                                const std::vector<std::uint32_t>* within,
                                                const std::atomic<bool>* stop) {
  std::vector<std::uint32_t> found;
  if (q.empty()) return found;
  if (within) {
    narrow(texts, q, *within, found, stop);
  } else {
    scan(texts, q, 0, texts.size(), found, stop);
  }
  return found;
}

bool ArchiveSearch::answers(const ArchiveMatches& matches,
                            const std::shared_ptr<const LoadedArchive>& archive, std::string_view q) {
  return archive && matches.q == q && matches.archive.lock() == archive;
}

veltra::Task<std::shared_ptr<const ArchiveMatches>> ArchiveSearch::run(
    std::shared_ptr<const LoadedArchive> archive, std::string q) {
  if (!archive || q.empty()) co_return nullptr;
  // The last result narrows when it is this archive's and the new query
  // contains its query: every message holding the new one holds the old.
  std::shared_ptr<const ArchiveMatches> base;
  if (last_ && last_->archive.lock() == archive && q.find(last_->q) != std::string::npos) base = last_;
  const StopOnDrop guard{std::make_shared<std::atomic<bool>>(false)};
  auto positions = co_await veltra::blocking([archive, q, base, stop = guard.flag] {
    return find_archive_matches(archive->folded(), q, base ? &base->positions : nullptr, stop.get());
  });
  auto matches = std::make_shared<const ArchiveMatches>(
      ArchiveMatches{.q = std::move(q), .positions = std::move(positions), .archive = archive});
  last_ = matches;
  co_return matches;
}

}  // namespace tavik::archive_views
