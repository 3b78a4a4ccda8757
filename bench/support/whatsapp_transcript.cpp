/*
 * Writes generated chat lines until the wanted size is reached, then cuts back to a line end. One
 * Sequence drives the time gaps, the kinds of line, the senders and the words, and starts from the
 * same state on each call. Adding or removing a draw therefore changes all the text after it.
 */
#include "bench/support/whatsapp_transcript.h"

#include <fmt/core.h>

#include <cstdint>
#include <iterator>
#include <string_view>

namespace tavik::bench {

namespace {

// A fixed sequence, so every run reads the same transcript.
class Sequence {
 public:
  // One xorshift step, reduced to the range 0 to below - 1, so `below` must not be 0. A state of 0
  // would stay 0 for good; the non-zero start rules that out, as no step leads from another value
  // to 0.
  std::uint32_t next(std::uint32_t below) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ % below);
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace

std::string whatsapp_transcript(std::size_t bytes) {
  static constexpr std::string_view kSenders[] = {"Ann", "Bob Miller", "Grandma", "Carlos García",
                                                  "+44 7700 900123"};
  static constexpr std::string_view kWords[] = {
      "ok",   "see",  "you",   "tomorrow", "at",    "the", "station", "😂",     "thanks", "for", "dinner",
      "love", "that", "photo", "lol",      "where", "are", "we",      "going", "now?",   "👍"};
  Sequence seq;
  std::string text;
  const std::size_t size = bytes;
  // The extra room takes the last message's overshoot without another allocation.
  text.reserve(size + 4096);
  text +=
      "12/03/2024, 14:07 - Messages and calls are end-to-end encrypted. No one outside of this chat, not "
      "even "
      "WhatsApp, can read or listen to them. Tap to learn more.\n";
  std::int64_t minute = 0;
  while (text.size() < size) {
    minute += seq.next(30);
    // Every month has 28 days, which keeps each date valid: minute 40320 (28 * 1440) is
    // 01/02/2020, 00:00. After five such years the dates start again at 2020.
    const unsigned day = 1 + static_cast<unsigned>(minute / 1440 % 28);
    const unsigned month = 1 + static_cast<unsigned>(minute / (1440 * 28) % 12);
    const unsigned year = 2020 + static_cast<unsigned>(minute / (1440 * 28 * 12) % 5);
    text += fmt::format("{:02}/{:02}/{}, {:02}:{:02} - ", day, month, year, minute / 60 % 24, minute % 60);
    // One draw picks the kind: 0 is a system line, 1 to 3 omitted media, 4 an attachment, 5 to 89
    // a short text and 90 to 99 a text of up to 60 words, with a continuation line from 95 on.
    const std::uint32_t kind = seq.next(100);
    if (kind == 0) {
      text += fmt::format("{} added {}\n", kSenders[seq.next(5)], kSenders[seq.next(5)]);
      continue;
    }
    text += kSenders[seq.next(5)];
    text += ": ";
    if (kind < 4) {
      text += "<Media omitted>\n";
      continue;
    }
    if (kind == 4) {
      text += fmt::format("IMG-2024{:04}-WA{:04}.jpg (file attached)\n", seq.next(10000), seq.next(10000));
      continue;
    }
    // Mostly short messages, a few long ones: 1 to 12 words, or up to 60.
    const std::uint32_t words = kind < 90 ? 1 + seq.next(12) : 1 + seq.next(60);
    for (std::uint32_t w = 0; w < words; ++w) {
      if (w > 0) text += ' ';
      text += kWords[seq.next(std::size(kWords))];
    }
    text += '\n';
    if (kind >= 95) text += "and another line of the same message\n";
  }
  // Cut back to the last whole line under the size.
  const std::size_t last = text.rfind('\n', size - 1);
  // The + 1 keeps the newline itself. A size of 100 ends inside the opening line, so no newline is
  // found and the result is empty.
  text.resize(last == std::string::npos ? 0 : last + 1);
  return text;
}

}  // namespace tavik::bench
