/*
 * Starts a browser sign-in and later decides whether a callback belongs to it. The link between
 * the two is a random state kept in the local store: the start writes it and puts it in the URL,
 * and the consuming call compares what came back and removes it on a match.
 */
#include "src/ui/login/oauth_sign_in.h"

#include "client_store/store_map.h"
#include "oauth_bridge/desktop_oauth_bridge.h"
#include "src/models/ascii_case.h"
#include "src/models/uuid_text.h"
#include "src/models/white_space.h"
#include "src/ui/accounts_api/accounts_script.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "veltra/main_thread.h"

namespace tavik::login {
namespace {

constexpr std::string_view kClientStateKey = local_store::kOAuthClientStateKey;
constexpr std::string_view kAuthStatusKey = "app_auth_status";

}  // namespace

std::string new_client_state() { return models::random_uuid_v4(); }

bool consume_oauth_client_state(std::string_view echoed) {
  const std::string stored = local_store::get_string_value(kClientStateKey).value_or("");
  const std::string_view expected = models::trim_white_space(stored);
  // The test for empty comes first: with no sign-in in progress, a callback without a state would
  // otherwise equal the missing one.
  if (expected.empty() || expected != models::trim_white_space(echoed)) return false;
  app_client_store::remove_value(kClientStateKey);
  return true;
}

std::string start_oauth_sign_in(std::string_view provider) {
  veltra::assert_main_thread("start_oauth_sign_in");
  const std::string label = models::ascii_equal_ignoring_case(provider, "apple") ? "Apple ID" : "Google";
  const std::string state = new_client_state();
  // Stored before the browser is opened, so a callback finds it however soon it arrives.
  local_store::put_string_value(kClientStateKey, state);

  // The callback URL goes in already percent-encoded.
  std::string authorize_url = api::accounts_url("/auth/" + std::string(provider) + "/start");
  authorize_url += "?return_to=";
  authorize_url += kCallbackScheme;
  authorize_url += "%3A%2F%2Fauth%2Fcallback&client_app=chat&state=";
  authorize_url += state;

  std::string status = "Opening " + label + " sign in...";
  local_store::put_string_value(kAuthStatusKey, status);
  accounts_api::dispatch_auth_updated();

  // The bridge takes C strings, which would end at the first NUL and open a shortened URL. The new
  // state and the opening line are already stored by this point.
  if (authorize_url.find('\0') != std::string::npos || kCallbackScheme.find('\0') != std::string_view::npos)
    return "Could not open " + label + " sign in.";
  const std::string scheme(kCallbackScheme);
  app_open_oauth_macos(authorize_url.c_str(), scheme.c_str());
  return status;
}

}  // namespace tavik::login
