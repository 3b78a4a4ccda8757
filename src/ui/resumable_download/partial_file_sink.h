#pragma once
// A download continued where an earlier one stopped: the partial file holds
// what has arrived, the next request asks for the rest ("Range: bytes=N-"),
// and its answer is judged against what the file holds before its body is
// written there, on the HTTP worker. Shared by the media download and the
// cloud archive fetch.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/chat_messages_api/http_exchange.h"

namespace tavik::resumable_download {

// What an answer means for the partial file that held `existing` bytes when
// the request went out: a 206 from exactly there is appended, a 200 replaces
// the file, a 416 (or a 206 from elsewhere) starts over, any other status
// fails. The same judgement runs on the worker (to take or drop the body) and
// in the task (to act on it).
struct Judgement {
  enum class Kind { Write, Restart, Fail } kind = Kind::Fail;
  std::uint64_t start = 0;  // Write: where the body goes in the file
  std::uint64_t total = 0;  // Write: the expected total, 0 when unknown
  std::string failure;      // Fail ("http <status>"); Restart ("http 416", "bad content-range")
};
Judgement judge(const api::HttpResponse& head, std::uint64_t existing);

// The file's length, 0 when it is missing.
std::uint64_t partial_length(const std::filesystem::path& path);

// Writes the accepted answer's body to the partial file, on the HTTP worker;
// the body of an answer judged otherwise is dropped. A body that would pass
// `cap` bytes in the file fails the exchange. The task reads the results
// once the exchange is over.
class PartialFileSink : public api::BodySink {
 public:
  enum class Failure { None, Open, Write, Cap };

  PartialFileSink(std::filesystem::path path, std::uint64_t existing, std::uint64_t cap);
  ~PartialFileSink() override;

  std::optional<std::string> begin(const api::HttpResponse& head) override;
  std::optional<std::string> write(std::string_view piece) override;

  // Once the exchange is over (the worker is done with the sink).
  void close();
  Failure failure() const { return failure_; }
  const std::string& failure_text() const { return failure_text_; }
  // Where the accepted body starts in the file; none before the head came
  // or when the body was dropped. Any thread.
  std::optional<std::uint64_t> accepted_start() const;
  // The accepted answer's expected total (0: unknown). Any thread, after
  // accepted_start() gave a value.
  std::uint64_t accepted_total() const { return accepted_total_.load(); }

 private:
  std::optional<std::string> fail(Failure failure, std::string text);

  const std::filesystem::path path_;
  const std::uint64_t existing_;
  const std::uint64_t cap_;
  int fd_ = -1;
  std::uint64_t start_ = 0;
  std::uint64_t written_ = 0;
  std::atomic<std::uint64_t> accepted_total_{0};
  std::atomic<std::int64_t> accepted_start_{-1};
  Failure failure_ = Failure::None;
  std::string failure_text_;
};

}  // namespace tavik::resumable_download
