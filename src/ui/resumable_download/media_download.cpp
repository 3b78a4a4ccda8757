/*
 * Turns a media URL into bytes held in memory. A run looks in the byte cache first, then prepares
 * the partial folder, claims the URL's partial path in a process-wide set, and streams the answer
 * through a sink into that partial file. Once the exchange is over, the task judges the answer
 * again, checks the file's length, reads it back and deletes it. File work in the folders is
 * mostly pushed to the blocking pool, while the claim keeps two runs off one partial file. Storing
 * into the cache is a separate call left to the caller.
 */
#include "src/ui/resumable_download/media_download.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "src/media/media_blob.h"
#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/chat_messages_api/service_hosts.h"
#include "src/ui/resumable_download/partial_file_sink.h"
#include "veltra/blocking.h"
#include "veltra/vdom/global_state.h"

namespace tavik::resumable_download {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kIdleTimeout{60'000};
// The second attempt is used only after a Restart judgement; every other failure ends the run at
// once.
constexpr int kAttempts = 2;
constexpr std::uint64_t kMiB = 1'048'576;

// The partial files of the downloads now running.
struct InFlight {
  std::mutex mutex;
  std::set<std::string> paths;
  InFlight() = default;
  // A mutex cannot be moved, so both moves carry over the paths alone and the target keeps its own
  // mutex.
  InFlight& operator=(InFlight&& other) noexcept {
    std::scoped_lock lock(mutex);
    paths = std::move(other.paths);
    return *this;
  }
  InFlight(InFlight&& other) noexcept : paths(std::move(other.paths)) {}
};
// Shared by claim() and the entry's destructor, both of which take its mutex. The keys are partial
// file paths, not URLs.
veltra::GlobalState<InFlight> IN_FLIGHT;

// Holds the run's entry and takes it out on every way out of the run,
// destruction of its task included.
class InFlightEntry {
 public:
  static std::optional<InFlightEntry> claim(std::string path) {
    InFlight& in_flight = *IN_FLIGHT;
    std::scoped_lock lock(in_flight.mutex);
    // insert() reports false for a path already in the set, so the lookup and the claim are one
    // step under the lock.
    if (!in_flight.paths.insert(path).second) return std::nullopt;
    return InFlightEntry(std::move(path));
  }
  // Moving an optional leaves the source engaged, so the exchange empties it. Without that, the
  // temporary in claim() would erase the new claim, and would lock the mutex while claim() still
  // holds it.
  InFlightEntry(InFlightEntry&& other) noexcept : path_(std::exchange(other.path_, std::nullopt)) {}
  InFlightEntry& operator=(InFlightEntry&&) = delete;
  ~InFlightEntry() {
    if (!path_) return;
    InFlight& in_flight = *IN_FLIGHT;
    std::scoped_lock lock(in_flight.mutex);
    in_flight.paths.erase(*path_);
  }

 private:
  explicit InFlightEntry(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> path_;
};

void delete_file(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// Reports each new progress value once.
class ProgressReporter {
 public:
  explicit ProgressReporter(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}
  void report(std::uint64_t received, std::uint64_t total) {
    ProgressStep step = progress_step(received, total);
    // last_ starts empty, so a first value of 0 is still reported. One reporter serves both
    // attempts, so a restart that repeats the last value stays silent.
    if (last_ == step.value) return;
    last_ = step.value;
    if (sink_) sink_(step.text);
  }

 private:
  std::function<void(const std::string&)> sink_;
  std::optional<std::uint64_t> last_;
};

// Both fields empty means a miss, and the run goes on to the download.
struct CacheLookup {
  std::optional<std::string> error;
  std::optional<std::string> bytes;  // a fresh cache file's; a failed read falls through to the download
};

// Creates the folder with its parents, readable by the user alone.
std::error_code make_private_folder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return ec;
  fs::permissions(folder, fs::perms::owner_all, ec);
  return {};  // narrowing is best effort
}

CacheLookup look_in_cache(const DownloadFolders& folders, const fs::path& cache_file) {
  if (const std::error_code ec = make_private_folder(folders.cache))
    return {fmt::format("media byte cache dir: {}", ec.message()), std::nullopt};
  sweep_cache_folder(folders.cache);
  const auto age = age_seconds(cache_file);
  // An age that cannot be told counts as a miss, as does one of exactly kCacheFreshSeconds.
  if (!age || *age >= kCacheFreshSeconds) return {};
  auto bytes = read_whole_file(cache_file);
  if (!bytes) return {};
  return {std::nullopt, std::move(*bytes)};
}

std::optional<std::string> prepare_partial_folder(const DownloadFolders& folders) {
  if (const std::error_code ec = make_private_folder(folders.partial))
    return fmt::format("partial dir: {}", ec.message());
  // Sweeping comes before the caller measures the partial file, so a file removed here is fetched
  // from byte 0 instead of resumed.
  sweep_partial_folder(folders.partial);
  return std::nullopt;
}

}  // namespace

ProgressStep progress_step(std::uint64_t received, std::uint64_t total) {
  if (total > 0) {
    // The product saturates instead of wrapping around. 1999 of 2000 gives 199900 / 2000 = 99, as
    // the division rounds down; more than the total is held at 100.
    const std::uint64_t scaled = received > std::numeric_limits<std::uint64_t>::max() / 100
                                     ? std::numeric_limits<std::uint64_t>::max()
                                     : received * 100;
    const std::uint64_t percent = std::min<std::uint64_t>(scaled / total, 100);
    return {percent, fmt::format("downloading {}%", percent)};
  }
  // The value is whole MiB while the text has one decimal: 3.5 MiB gives value 3 and "downloading
  // 3.5 MB". ProgressReporter compares values, so later decimals within the same MiB are not
  // shown.
  return {received / kMiB, fmt::format("downloading {:.1f} MB", static_cast<double>(received) / kMiB)};
}

veltra::Task<std::expected<std::string, std::string>> download_media_bytes(
    std::string url, std::function<void(const std::string&)> progress, DownloadSettings settings) {
  auto fetched = co_await fetch_media_bytes(std::move(url), std::move(progress), std::move(settings));
  if (!fetched) co_return std::unexpected(std::move(fetched.error()));
  co_return std::move(fetched->bytes);
}

veltra::Task<std::expected<MediaBytes, std::string>> fetch_media_bytes(
    std::string url, std::function<void(const std::string&)> progress, DownloadSettings settings) {
  // Refers into the by-value parameter, which lives in the coroutine frame and so stays valid
  // across the awaits.
  const DownloadFolders& folders = settings.folders;
  const fs::path cache_file = folders.cache_file(url);
  // Jobs on the pool own copies of what they use: they run on when the task
  // is destroyed.
  CacheLookup cached =
      co_await veltra::blocking([folders, cache_file] { return look_in_cache(folders, cache_file); });
  if (cached.error) co_return std::unexpected(std::move(*cached.error));
  if (cached.bytes) co_return MediaBytes{std::move(*cached.bytes), true};

  if (auto error = co_await veltra::blocking([folders] { return prepare_partial_folder(folders); }))
    co_return std::unexpected(std::move(*error));
  const fs::path partial = folders.partial_file(url);
  // The claim must precede partial_length() below, or another run could still be appending to the
  // file being measured.
  std::optional<InFlightEntry> entry = InFlightEntry::claim(partial.string());
  if (!entry) co_return std::unexpected("already downloading");

  api::HttpClientOptions options;
  options.idle_timeout = kIdleTimeout;
  // Declared after the entry, so destroyed before it: the client joins its
  // worker, and no piece of this run reaches the partial file once another
  // run may claim it.
  std::shared_ptr<api::HttpClient> client = api::HttpClient::create(std::move(options));
  if (!client) co_return std::unexpected("http client: the HTTP client could not be set up");

  ProgressReporter reporter(std::move(progress));
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Measured anew for each attempt: once a restart has deleted the file this is 0, and the
    // request goes out without Range.
    const std::uint64_t existing = partial_length(partial);
    api::HttpRequest request{api::HttpMethod::Get, url, {}, std::nullopt, api::service_hosts().test_ca_file};
    if (existing > 0) request.headers.emplace_back("Range", fmt::format("bytes={}-", existing));
    // Start, descriptor and failure belong to one answer, so each attempt gets a new sink.
    auto sink = std::make_shared<PartialFileSink>(partial, existing, settings.max_body_bytes);
    auto outcome = co_await client->stream(std::move(request), sink, [&](std::uint64_t received) {
      // Stays silent until the head is accepted. Adding the start makes a resume at 1,800,000 of
      // 4,000,000 bytes count on from 45%.
      if (const auto start = sink->accepted_start())
        reporter.report(*start + received, sink->accepted_total());
    });
    sink->close();

    // Looked at before the outcome, because a sink failure also fails the exchange and the sink
    // knows which kind it was.
    switch (sink->failure()) {
      case PartialFileSink::Failure::Cap:
        delete_file(partial);
        co_return std::unexpected("interrupted: " + sink->failure_text());
      case PartialFileSink::Failure::Open:
        co_return std::unexpected("partial open: " + sink->failure_text());
      case PartialFileSink::Failure::Write:
        co_return std::unexpected("partial write: " + sink->failure_text());
      case PartialFileSink::Failure::None:
        break;
    }
    if (!outcome) {
      // An accepted start means the body had begun to go to the file, so the text tells a broken
      // body from an exchange that failed earlier.
      if (sink->accepted_start()) co_return std::unexpected("interrupted: " + outcome.error().message);
      co_return std::unexpected("fetch failed: " + outcome.error().message);
    }
    // Uses the same `existing` the sink was given, so the task and the worker reach the same
    // verdict.
    const Judgement judgement = judge(*outcome, existing);
    if (judgement.kind == Judgement::Kind::Fail) co_return std::unexpected(judgement.failure);
    if (judgement.kind == Judgement::Kind::Restart) {
      delete_file(partial);
      if (attempt + 1 < kAttempts) continue;
      co_return std::unexpected(judgement.failure);
    }
    const std::uint64_t length = partial_length(partial);
    // An unknown total is 0, which no length is below, so such a body passes unchecked. On a
    // resume both numbers cover the whole file, not just the new part.
    if (length < judgement.total)
      co_return std::unexpected(fmt::format("interrupted: short body {}<{}", length, judgement.total));
    auto bytes = co_await veltra::blocking([partial] { return read_whole_file(partial); });
    if (!bytes) co_return std::unexpected("partial read: " + bytes.error());
    // Deleted only after a successful read; a failed one leaves the complete file for the next
    // run.
    delete_file(partial);
    co_return MediaBytes{std::move(*bytes), false};
  }
  co_return std::unexpected("http 416");  // not reached: the last attempt returns
}

veltra::Task<void> store_media_bytes(std::string url, std::string bytes, DownloadSettings settings) {
  co_await veltra::blocking(
      [folders = std::move(settings.folders), url = std::move(url), bytes = std::move(bytes)] {
        // Does not rely on an earlier fetch having made the folder. Its error is dropped, like
        // that of the write below.
        make_private_folder(folders.cache);
        const fs::path file = folders.cache_file(url);
        (void)media::write_file_atomically(file.parent_path(), file.filename().string(), bytes);
      });
}

}  // namespace tavik::resumable_download
