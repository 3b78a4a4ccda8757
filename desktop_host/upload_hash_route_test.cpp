/*
 * Drives the route through answer(), as a page would with its PUT and GET addresses, and compares
 * the digests with the one-shot sha256_hex(). The fixture's ask() builds the address and checks
 * that the responder ran exactly when the route took the request, and that the origin header is
 * set. put() and digest() are short forms of it. They share one hashes_, new for each test, so a
 * request sees what earlier ones in the same test left behind.
 */
#include "desktop_host/upload_hash_route.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src/media/sha256/sha256.h"

namespace tavik::desktop_host {
namespace {

constexpr std::string_view kOrigin = "veltra://index.html";
constexpr std::string_view kBase = "appmedia://upload-hash/";

class UploadHashRoute : public ::testing::Test {
 protected:
  // The answer to one request of the route; none when the route does not take it.
  std::optional<PageResponse> ask(const std::string& method, std::string_view path, std::string body = {}) {
    // Filled by the lambda while answer() runs; the responder refers to this local, so the answer
    // has to come before the call returns.
    std::optional<PageResponse> answer;
    const bool taken = hashes_.answer(
        PageRequest{std::string(kBase) + std::string(path), method, {}, std::move(body)},
        [&](PageResponse response) { answer = std::move(response); }, kOrigin);
    EXPECT_EQ(taken, answer.has_value()) << path;
    if (answer) EXPECT_EQ(answer->header("Access-Control-Allow-Origin"), kOrigin) << path;
    return answer;
  }
  int put(std::string_view id, std::uint64_t at, std::string body) {
    // The optional can be read at once, since ask() puts the route's prefix before the path and
    // such a request is answered.
    return ask("PUT", std::string(id) + "?at=" + std::to_string(at), std::move(body))->status;
  }
  PageResponse digest(std::string_view id, std::uint64_t size) {
    return *ask("GET", std::string(id) + "?size=" + std::to_string(size));
  }

  UploadHashes hashes_;
};

TEST_F(UploadHashRoute, SlicesSentInOrderHashToTheWholeObject) {
  std::string object;
  // i * 37 alone repeats every 256 bytes in its low byte; the XOR with i >> 8 makes neighbouring
  // runs differ, so misplaced bytes show in the digest.
  for (int i = 0; i < 300'000; ++i) object += static_cast<char>((i * 37) ^ (i >> 8));
  const struct {
    const char* what;
    std::size_t slice;
  } cases[] = {{"one slice", object.size()}, {"slices cutting the blocks", 65'537}, {"tiny slices", 4'999}};
  // The cases can share one id because each digest ends the hash. With 65,537 the slices start at
  // 0, 65,537, 131,074, 196,611 and 262,148, which cuts SHA-256's 64-byte blocks at uneven places.
  for (const auto& c : cases) {
    for (std::size_t at = 0; at < object.size(); at += c.slice)
      ASSERT_EQ(put("up-1", at, object.substr(at, c.slice)), 200) << c.what << " at " << at;
    const PageResponse answer = digest("up-1", object.size());
    EXPECT_EQ(answer.status, 200) << c.what;
    EXPECT_EQ(answer.body, sha256::sha256_hex(object)) << c.what;
    EXPECT_EQ(hashes_.running(), 0u) << c.what << ": the digest ends the hash";
  }
  // An empty object is never fed: its digest is that of nothing.
  EXPECT_EQ(digest("never-fed", 0).body, sha256::sha256_hex(""));
}

TEST_F(UploadHashRoute, ASliceOutOfPlaceIsRefusedAndTheHashGoesOnFromWhereItWas) {
  ASSERT_EQ(put("a", 0, "abcd"), 200);
  // The hash holds 4 bytes here, so 2 and 8 are both refused. Neither may change it, or the slice
  // at 4 further down would fail.
  EXPECT_EQ(put("a", 0 + 2, "cd"), 409) << "sent twice";
  EXPECT_EQ(put("a", 8, "ijkl"), 409) << "one skipped";
  EXPECT_EQ(put("never-started", 4, "efgh"), 409);
  ASSERT_EQ(put("a", 4, "efgh"), 200) << "resumed at its offset";
  EXPECT_EQ(digest("a", 8).body, sha256::sha256_hex("abcdefgh"));

  // Offset 0 starts a hash anew, whatever it held.
  ASSERT_EQ(put("b", 0, "stale"), 200);
  // Had this been appended, the hash would hold 10 bytes and the digest at size 5 would be
  // refused.
  ASSERT_EQ(put("b", 0, "fresh"), 200);
  EXPECT_EQ(digest("b", 5).body, sha256::sha256_hex("fresh"));

  // A digest asked at another size fails and ends the hash.
  ASSERT_EQ(put("c", 0, "xyz"), 200);
  // The hash holds 3 bytes. Once this has failed, even the right size gets 409, as an unknown id
  // matches size 0 only.
  EXPECT_EQ(digest("c", 4).status, 409);
  EXPECT_EQ(hashes_.running(), 0u);
  EXPECT_EQ(digest("c", 3).status, 409) << "gone";
}

TEST_F(UploadHashRoute, RefusesWhatIsNotOneOfItsRequests) {
  // Calls answer() directly, because ask() would put this route's own prefix before the address.
  EXPECT_FALSE(hashes_.answer(
      PageRequest{"appmedia://blob/x", "GET", {}, {}}, [](PageResponse) {}, kOrigin));
  const struct {
    std::string method;
    std::string path;
    std::string body;
  } bad[] = {
      {"PUT", "a?at=0", ""},                         // no body
      {"PUT", "a", "x"},                             // no offset
      {"PUT", "a?at=-1", "x"},                       // not a number
      {"PUT", "a?at=1x", "x"},                       // trailing text
      {"PUT", "a?size=0", "x"},                      // the other query
      {"GET", "a", ""},                              // no size
      {"POST", "a?at=0", "x"},                       // another method
      {"PUT", "?at=0", "x"},                         // no id
      {"PUT", "a/b?at=0", "x"},                      // a path
      {"PUT", "a.b?at=0", "x"},                      // not an id character
      {"PUT", std::string(65, 'a') + "?at=0", "x"},  // too long
  };
  for (const auto& c : bad)
    EXPECT_EQ(ask(c.method, c.path, c.body)->status, 400) << c.method << " " << c.path;
  // The refusals come before put() is called, so no bad request leaves an entry behind.
  EXPECT_EQ(hashes_.running(), 0u);
}

TEST_F(UploadHashRoute, TooManyAtOnceDropTheOneFedLongestAgo) {
  // Fills the table to its limit with h0 to h15, fed in that order.
  for (std::size_t i = 0; i < kMaxUploadHashes; ++i) ASSERT_EQ(put("h" + std::to_string(i), 0, "x"), 200);
  ASSERT_EQ(put("h0", 1, "y"), 200);  // h1 is now the one fed longest ago
  // A seventeenth id: one entry has to go, and the count stays at 16.
  ASSERT_EQ(put("late", 0, "z"), 200);
  EXPECT_EQ(hashes_.running(), kMaxUploadHashes);
  // Had h1 been kept, it would hold 1 byte and offset 1 would be accepted.
  EXPECT_EQ(put("h1", 1, "y"), 409) << "dropped";
  EXPECT_EQ(digest("h0", 2).body, sha256::sha256_hex("xy"));
  EXPECT_EQ(digest("late", 1).body, sha256::sha256_hex("z"));
}

}  // namespace
}  // namespace tavik::desktop_host
