/*
 * Judges an answer against the bytes already held and writes an accepted body to the partial file.
 * begin() opens the file only for a Write verdict, write() appends under the cap, and close() ends
 * it. Failures are both returned to the client and kept for the task, which reads them after the
 * exchange; the two atomics alone are meant to be read while the body is still arriving.
 */
#include "src/ui/resumable_download/partial_file_sink.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>

#include "src/ui/resumable_download/content_range.h"

namespace tavik::resumable_download {

namespace fs = std::filesystem;

namespace {

std::optional<std::uint64_t> exact_length(const api::HttpResponse& head) {
  const auto header = head.header("content-length");
  if (!header) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(header->data(), header->data() + header->size(), value);
  // from_chars stops at the first character that is not a digit, so "12abc" is refused here
  // instead of read as 12.
  if (error != std::errc{} || end != header->data() + header->size()) return std::nullopt;
  return value;
}

std::string cap_text(std::uint64_t cap) { return fmt::format("body over {} bytes", cap); }

}  // namespace

Judgement judge(const api::HttpResponse& head, std::uint64_t existing) {
  using Kind = Judgement::Kind;
  if (head.status == 416) return {Kind::Restart, 0, 0, "http 416"};
  if (!head.is_success()) return {Kind::Fail, 0, 0, fmt::format("http {}", head.status)};
  if (head.status == 206) {
    const auto header = head.header("content-range");
    const auto range = header ? parse_content_range(*header) : std::nullopt;
    if (!range || range->start != existing) return {Kind::Restart, 0, 0, "bad content-range"};
    return {Kind::Write, existing, range->total, {}};
  }
  // Any success other than 206 is taken as the whole file from byte 0.
  return {Kind::Write, 0, exact_length(head).value_or(0), {}};
}

std::uint64_t partial_length(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

PartialFileSink::PartialFileSink(fs::path path, std::uint64_t existing, std::uint64_t cap)
    : path_(std::move(path)), existing_(existing), cap_(cap) {}

PartialFileSink::~PartialFileSink() { close(); }

std::optional<std::string> PartialFileSink::begin(const api::HttpResponse& head) {
  const Judgement judgement = judge(head, existing_);
  if (judgement.kind != Judgement::Kind::Write) return std::nullopt;  // the body is dropped
  if (judgement.total > cap_) return fail(Failure::Cap, cap_text(cap_));
  // A whole file in answer to a Range request replaces the old partial.
  if (judgement.start == 0 && existing_ > 0) ::unlink(path_.c_str());
  // O_APPEND without O_TRUNC keeps the held bytes for a resume, so a replacement depends on the
  // unlink above.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return fail(Failure::Open, std::strerror(errno));
  start_ = judgement.start;
  // Stored before the start, so a reader that sees a start also sees its total.
  accepted_total_.store(judgement.total);
  accepted_start_.store(static_cast<std::int64_t>(start_));
  return std::nullopt;
}

std::optional<std::string> PartialFileSink::write(std::string_view piece) {
  if (fd_ < 0) return std::nullopt;
  // Checked before any of the piece is written, so the body never takes the file past the cap.
  if (start_ + written_ + piece.size() > cap_) return fail(Failure::Cap, cap_text(cap_));
  for (std::size_t done = 0; done < piece.size();) {
    const ssize_t n = ::write(fd_, piece.data() + done, piece.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(Failure::Write, std::strerror(errno));
    // write() may take fewer bytes than asked, so the loop goes on with the rest.
    done += static_cast<std::size_t>(n);
  }
  written_ += piece.size();
  return std::nullopt;
}

void PartialFileSink::close() {
  // The reset to -1 makes a second call, such as the destructor's, do nothing.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::optional<std::uint64_t> PartialFileSink::accepted_start() const {
  const std::int64_t start = accepted_start_.load();
  if (start < 0) return std::nullopt;
  return static_cast<std::uint64_t>(start);
}

std::optional<std::string> PartialFileSink::fail(Failure failure, std::string text) {
  failure_ = failure;
  failure_text_ = text;
  return text;
}

}  // namespace tavik::resumable_download
