// Arbitrary bytes read as an access token. Besides not crashing: an id that
// comes out is never empty, and a token built around that id gives it back.

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "src/models/jwt_payload.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

std::string base64url(const std::string& bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(encoded);
  g_free(encoded);
  for (char& c : out) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!out.empty() && out.back() == '=') out.pop_back();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view token(reinterpret_cast<const char*>(data), size);
  const auto id = tavik::models::parse_jwt_payload(token);
  if (!id) return 0;
  check(!id->empty());
  // Read from JSON, so it is UTF-8 and dumps without throwing.
  const std::string payload = nlohmann::json{{"tavikaccountid", *id}}.dump();
  check(tavik::models::parse_jwt_payload("h." + base64url(payload) + ".s") == id);
  return 0;
}
