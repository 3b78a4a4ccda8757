#pragma once
// What the plain-text export readers share: the text without its byte-order
// mark, its lines and continuation lines, and the left-to-right marks phones put around names and
// dates.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_parsers/import_clock.h"
#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

// U+200E LEFT-TO-RIGHT MARK and U+FEFF, the byte-order mark, in UTF-8.
inline constexpr std::string_view kLrm = "\xE2\x80\x8E";
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text without one leading byte-order mark.
std::string_view without_byte_order_mark(std::string_view text);

// Calls `each(line)` for every line of the text: cut at "\n", every trailing
// "\r" removed. Empty lines are passed too; the readers decide.
template <typename Each>
void for_each_line(std::string_view text, Each&& each) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* line_end = nl ? nl : end;
    std::string_view line(p, static_cast<std::size_t>(line_end - p));
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line);
    p = nl ? nl + 1 : end;
  }
}

// The messages of a plain-text export as its reader completes them: the
// message last started stays open for the lines that continue it, and goes
// to the sink (or the kept list when there is no sink) once the next one
// starts or the text ends. With a sink, a reader holds one message at a
// time however long the transcript.
class MessageRun {
 public:
  explicit MessageRun(const MessageSink& sink) : sink_(sink) {}
  // Closes the open message and opens a new, empty one.
  ArchiveMessage& start();
  // A line that starts no message: "\n" and the line join the open
  // message's body; before the first message it is dropped.
  void continue_with(std::string_view line);
  // Closes the open message; the kept messages (none with a sink).
  std::vector<ArchiveMessage> finish();
  // Messages started so far.
  std::uint32_t count() const { return count_; }

 private:
  void close();
  const MessageSink& sink_;
  std::optional<ArchiveMessage> open_;
  std::vector<ArchiveMessage> kept_;
  std::uint32_t count_ = 0;
};

// The text without its leading left-to-right marks.
std::string_view without_leading_lrm(std::string_view text);
// The text with every left-to-right mark removed.
std::string strip_lrm(std::string_view text);

}  // namespace tavik::archives
