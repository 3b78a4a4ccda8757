/*
 * Feeds media_blob_url a table of addresses and hashes under a fixed media host. Two spellings are
 * accepted, with and without the host, and both must give the same canonical address; every other
 * row must give none.
 */
#include "src/ui/chat_messages_api/media_blob_url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src/ui/chat_messages_api/service_hosts.h"

namespace tavik::api {
namespace {

TEST(MediaBlobUrl, OnlyTheBlobOfTheUploadedContentInCanonicalForm) {
  // The override has to be alive during the calls, because media_blob_url asks for the media host
  // each time it runs.
  testing::ScopedServiceHosts hosts(
      config::ServiceHosts{"chat.test", "accounts.test", "media.test", std::nullopt, std::nullopt});
  // 60 plus 4 characters make the required 64, with digits and letters both present.
  const std::string hash = std::string(60, 'a') + "0f19";
  const std::string id = "123e4567-e89b-42d3-a456-426614174000";
  const std::string path = "/v1/media/blob/generations/" + hash + "/" + id;
  const std::string canonical = "https://media.test" + path;
  struct Case {
    std::string address;
    std::string hash;
    std::optional<std::string> url;
  } cases[] = {
      {path, hash, canonical},
      {canonical, hash, canonical},
      {path + "?download=1", hash, std::nullopt},
      {path + "#frag", hash, std::nullopt},
      {"/v1/media/blob/generations/" + hash + "/123E4567-E89B-42D3-A456-426614174000", hash, std::nullopt},
      {"/v1/media/blob/generations/" + hash + "/{" + id + "}", hash, std::nullopt},
      {"/v1/media/blob/generations/" + hash + "/" + id.substr(0, 35), hash, std::nullopt},
      {path, hash.substr(1), std::nullopt},                       // 63 digits
      {path, "A" + hash.substr(1), std::nullopt},                 // an upper-case digit
      {path, std::string(64, 'b'), std::nullopt},                 // the blob of another upload
      {"https://other.test" + path, hash, std::nullopt},          // another host stays in the path
      {"/v1/media/blob/" + hash + "/" + id, hash, std::nullopt},  // no generation segment
      {"/v1/media/blob/generations/" + hash + "/" + id + "/x", hash, std::nullopt},
  };
  // Comparing optionals checks the value and its absence in one step; the message names the row
  // that failed, since all rows share this line.
  for (const Case& c : cases)
    EXPECT_EQ(media_blob_url(c.address, c.hash), c.url) << c.address << " " << c.hash;
}

}  // namespace
}  // namespace tavik::api
