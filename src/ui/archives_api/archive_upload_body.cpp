/*
 * Makes the JSON body of an upload in pieces as it is sent, so that sending does not need the
 * whole archive in memory. open() first runs through the archive once, throwing the text away, to
 * learn the counts and the exact length, then rewinds for the real pass. Both passes go through
 * produce(), which moves stage_ forward and adds text to pending_; read() hands that text out and
 * checks it against the length found.
 */
#include "src/ui/archives_api/archive_upload_body.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "src/ui/archives/archive_store.h"

namespace tavik::archives_api {

namespace {

// How much of the archive's JSON is made before it is escaped and handed on.
constexpr std::size_t kPiece = std::size_t{64} << 10;

// A JSON string; fails on text that is not UTF-8.
std::expected<std::string, std::string> json_quoted(std::string_view text) {
  try {
    return nlohmann::json(std::string(text)).dump();
  } catch (const nlohmann::json::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace

ArchiveUploadBody::ArchiveUploadBody(archives::ArchiveBodyReader reader, archives::ArchiveChat header)
    : reader_(std::move(reader)), header_(std::move(header)) {}

std::expected<std::shared_ptr<ArchiveUploadBody>, std::string> ArchiveUploadBody::open(
    archives::ArchiveBodyReader reader, const archives::ArchiveEntry& entry) {
  auto body = std::make_shared<ArchiveUploadBody>(std::move(reader), archives::chat_of(entry, {}));
  // The first pass counts and measures; only the keys before the archive
  // need its counts, so it makes the rest with no prefix.
  std::uint64_t measured = 0;
  body->counting_ = true;
  // Skips the Prefix stage, because the prefix holds the counts this pass is there to find.
  body->stage_ = Stage::Header;
  for (;;) {
    if (auto made = body->produce(); !made) return std::unexpected(std::move(made.error()));
    // Added before the check for Done, so the two closing bytes of the suffix are measured too.
    measured += body->pending_.size();
    body->pending_.clear();
    if (body->stage_ == Stage::Done) break;
  }
  body->counting_ = false;
  body->messages_ = body->counted_;
  body->participants_ = static_cast<std::uint32_t>(body->senders_.size());
  // Swapping with an empty set gives its memory back, which clear() need not do.
  std::unordered_set<std::string>().swap(body->senders_);
  auto source = json_quoted(archives::source_key_word(entry.source));
  auto name = json_quoted(entry.title);
  if (!source) return std::unexpected(std::move(source.error()));
  if (!name) return std::unexpected(std::move(name.error()));
  // The prefix ends inside an open string: the escaped archive follows as its text, and the suffix
  // closes it.
  body->prefix_ = fmt::format(R"({{"source":{},"display_name":{},"participant_count":{},"message_count":{},)"
                              R"("archive_json":")",
                              *source, *name, body->participants_, body->messages_);
  body->size_ = body->prefix_.size() + measured;
  if (auto restarted = body->restart(); !restarted) return std::unexpected(std::move(restarted.error()));
  return body;
}

// Keeps the prefix, the counts in it and the size, so a body sent again is made the same from its
// first byte.
std::expected<void, std::string> ArchiveUploadBody::restart() {
  if (auto rewound = reader_.rewind(); !rewound) return rewound;
  writer_.reset();
  chunk_.clear();
  pending_.clear();
  handed_ = 0;
  made_ = 0;
  counted_ = 0;
  stage_ = Stage::Prefix;
  return {};
}

bool ArchiveUploadBody::rewind() { return restart().has_value(); }

std::expected<void, std::string> ArchiveUploadBody::produce() {
  switch (stage_) {
    case Stage::Prefix:
      pending_ += prefix_;
      stage_ = Stage::Header;
      return {};
    case Stage::Header: {
      chunk_.clear();
      writer_.emplace(chunk_, header_);
      if (auto begun = writer_->begin(); !begun) return begun;
      archives::append_json_escaped(pending_, chunk_);
      stage_ = Stage::Messages;
      return {};
    }
    case Stage::Messages: {
      chunk_.clear();
      // A threshold, not a limit: messages are not split, so a chunk of 65,000 bytes still takes
      // one of 2,000 and ends at 67,000.
      while (chunk_.size() < kPiece) {
        auto next = reader_.next();
        if (!next) return std::unexpected(std::move(next.error()));
        if (!*next) {
          // Finished before the chunk is escaped below, so what the writer adds last goes out with
          // it.
          writer_->finish();
          stage_ = Stage::Suffix;
          break;
        }
        if (auto added = writer_->add(**next); !added) return added;
        ++counted_;
        // The sender is moved out only after the writer has used the message; the set keeps each
        // name once.
        if (counting_) senders_.insert(std::move((*next)->sender));
      }
      archives::append_json_escaped(pending_, chunk_);
      return {};
    }
    case Stage::Suffix:
      pending_ += "\"}";
      stage_ = Stage::Done;
      return {};
    case Stage::Done:
      return {};
  }
  return {};
}

std::expected<std::size_t, std::string> ArchiveUploadBody::read(char* into, std::size_t room) {
  // The bytes handed out by the last call are dropped only now; any beyond its room stay and go
  // first.
  if (handed_ > 0) {
    pending_.erase(0, handed_);
    handed_ = 0;
  }
  while (pending_.size() < room && stage_ != Stage::Done) {
    const std::size_t had = pending_.size();
    if (auto made = produce(); !made) return std::unexpected(std::move(made.error()));
    made_ += pending_.size() - had;
  }
  // The body file never changes; should it have, the length already sent
  // would no longer hold.
  if (made_ > size_ || (stage_ == Stage::Done && made_ != size_))
    return std::unexpected(std::string("the archive changed while it was sent"));
  const std::size_t n = std::min(room, pending_.size());
  std::memcpy(into, pending_.data(), n);
  handed_ = n;
  return n;
}

std::expected<std::string, std::string> ArchiveUploadBody::read_all() {
  std::string out;
  out.reserve(static_cast<std::size_t>(size_));
  char piece[kPiece];
  for (;;) {
    auto n = read(piece, sizeof piece);
    if (!n) return std::unexpected(std::move(n.error()));
    // With room to fill, zero bytes means the body has ended.
    if (*n == 0) return out;
    out.append(piece, *n);
  }
}

}  // namespace tavik::archives_api
