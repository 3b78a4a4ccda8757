/*
 * Answers the page's upload hash requests by keeping one running SHA-256 per id. answer() takes
 * the address apart and hands a PUT to put(), which feeds the bytes, or a GET to digest(), which
 * finishes the hash and forgets it. Both work on hashes_, and the byte count of each stream is
 * what proves that slices came in order and without gaps.
 */
#include "desktop_host/upload_hash_route.h"

#include <algorithm>
#include <optional>

#include "src/models/decimal.h"

namespace tavik::desktop_host {

namespace {

constexpr std::string_view kPrefix = "appmedia://upload-hash/";

bool is_hash_id(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  return std::ranges::all_of(id, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// The number of `query` when it is exactly "<key>=<digits>".
std::optional<std::uint64_t> number_of(std::string_view query, std::string_view key) {
  // Once the prefix matches, substr cannot throw: for a bare "at" it yields an empty piece, which
  // is not "=".
  if (!query.starts_with(key) || query.substr(key.size(), 1) != "=") return std::nullopt;
  const auto digits = query.substr(key.size() + 1);
  if (digits.starts_with('+')) return std::nullopt;
  return models::parse_u64(digits);
}

}  // namespace

bool UploadHashes::answer(const PageRequest& request, const Responder& respond,
                          std::string_view page_origin) {
  std::string_view uri = request.uri;
  if (!uri.starts_with(kPrefix)) return false;
  uri.remove_prefix(kPrefix.size());
  const auto question = uri.find('?');
  const std::string_view id = uri.substr(0, question);
  const std::string_view query =
      question == std::string_view::npos ? std::string_view() : uri.substr(question + 1);
  // This 400 stands unless a branch below replaces it, so a bad id, method, number or empty body
  // ends in the same answer.
  PageResponse response = PageResponse::text(400, "appmedia: bad upload hash request");
  if (is_hash_id(id)) {
    if (request.method == "PUT") {
      if (auto at = number_of(query, "at"); at && !request.body.empty())
        response = put(id, *at, request.body);
    } else if (request.method == "GET") {
      if (auto size = number_of(query, "size")) response = digest(id, *size);
    }
  }
  // Added after the branches so that refusals carry it too; without it the page's script could not
  // read their status.
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(page_origin));
  respond(std::move(response));
  return true;
}

PageResponse UploadHashes::put(std::string_view id, std::uint64_t at, std::string_view body) {
  auto found = hashes_.find(id);
  if (at == 0) {
    if (found == hashes_.end()) {
      if (hashes_.size() >= kMaxUploadHashes) {
        // Only an id not yet known gets here, so restarting a running hash drops no other.
        hashes_.erase(
            std::ranges::min_element(hashes_, {}, [](const auto& entry) { return entry.second.last_fed; }));
      }
      found = hashes_.emplace(std::string(id), Running{}).first;
    } else {
      found->second.hash = sha256::Sha256Stream();
    }
  } else if (found == hashes_.end() || found->second.hash.size() != at) {
    // Reached by a repeat or a gap: with 4 bytes held, at=2 and at=8 both fail and at=4 goes on.
    return PageResponse::text(409, "appmedia: the upload hash is not at that offset");
  }
  found->second.hash.update(body);
  // Grows by one per accepted slice, so the values are distinct and order the hashes without a
  // clock.
  found->second.last_fed = ++feeds_;
  return PageResponse::text(200, "ok");
}

PageResponse UploadHashes::digest(std::string_view id, std::uint64_t size) {
  auto found = hashes_.find(id);
  if (found == hashes_.end()) {
    if (size != 0) return PageResponse::text(409, "appmedia: the upload hash holds other bytes");
    // put() never sees an empty body, so an empty upload has no entry and is answered from a fresh
    // stream.
    return PageResponse::text(200, sha256::Sha256Stream().finish_hex());
  }
  // Taken out and erased before the size check, so a wrong size ends the hash as well.
  sha256::Sha256Stream hash = std::move(found->second.hash);
  hashes_.erase(found);
  if (hash.size() != size) return PageResponse::text(409, "appmedia: the upload hash holds other bytes");
  return PageResponse::text(200, hash.finish_hex());
}

}  // namespace tavik::desktop_host
