#include "src/ui/onboarding/onboarding_screen.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/models/clock.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/onboarding/country_table/country_table.h"
#include "src/ui/onboarding/country_table/handle_words.h"
#include "src/ui/onboarding/country_table/phone_rules.h"
#include "src/ui/onboarding/signup_completion.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/tz_detect/country_detect.h"
#include "src/ui/state/ui_flags/full_screen_page.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::onboarding {

using namespace veltra::html;

namespace {

constexpr std::size_t kNameMaxChars = 32;
constexpr std::size_t kNameMinChars = 5;

constexpr const char* kRoot =
    "position: fixed; inset: 0; z-index: 9999; box-sizing: border-box; background: #1E1F22; color: #FFFFFF; "
    "display: flex; flex-direction: column; align-items: center; justify-content: center; "
    "padding-top: var(--safe-area-top-effective, env(safe-area-inset-top, 24px)); "
    "padding-bottom: var(--safe-area-bottom-effective, env(safe-area-inset-bottom, 0px)); overflow-y: auto;";
constexpr const char* kColumn = "width: 100%; max-width: 420px;";
constexpr const char* kHeader = "padding: 24px 20px 8px;";
constexpr const char* kHeading = "font-size: 22px; font-weight: 700; margin: 0 0 6px; color: #FFFFFF;";
constexpr const char* kSubtitle = "font-size: 14px; color: #B5BAC1; margin: 0;";
constexpr const char* kBody = "padding: 16px 20px 32px; display: flex; flex-direction: column; gap: 20px;";
constexpr const char* kLabel =
    "display: block; font-size: 11px; font-weight: 700; text-transform: uppercase; letter-spacing: 0.5px; "
    "color: #B5BAC1; margin-bottom: 6px;";
constexpr const char* kNameField =
    "width: 100%; box-sizing: border-box; padding: 12px 14px; font-size: 16px; background: #2B2D31; "
    "color: #FFFFFF; border: 1px solid #3F4147; border-radius: 10px; outline: none;";
constexpr const char* kPhoneRow =
    "position: relative; display: flex; align-items: center; gap: 8px; padding: 12px 14px; "
    "background: #2B2D31; border: 1px solid #3F4147; border-radius: 10px;";
constexpr const char* kCountryButton =
    "display: flex; align-items: center; gap: 6px; font-size: 16px; font-weight: 600; color: #FFFFFF; "
    "cursor: pointer; user-select: none; -webkit-user-select: none;";
constexpr const char* kCountryList =
    "position: absolute; top: calc(100% + 10px); left: 0; z-index: 100; width: 240px; "
    "max-width: calc(100vw - 32px); max-height: 280px; overflow-y: auto; border-radius: 10px; "
    "background: #2B2D31; border: 1px solid #3F4147; box-shadow: 0 12px 32px rgba(0,0,0,0.45);";
constexpr const char* kCountryRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 14px; cursor: pointer; background: {}; "
    "border-bottom: 0.5px solid #3F4147;";
constexpr const char* kFlag = "font-size: 18px;";
constexpr const char* kRowName = "flex: 1; font-size: 14px; color: #FFFFFF;";
constexpr const char* kRowCode = "font-size: 13px; font-weight: 700; color: #B5BAC1;";
constexpr const char* kCaret = "font-size: 10px; opacity: 0.7;";
constexpr const char* kNumberField =
    "flex: 1; min-width: 0; background: transparent; color: #FFFFFF; font-size: 16px; border: none; "
    "outline: none;";
constexpr const char* kWarning = "font-size: 12px; line-height: 1.45; color: #F0B232; margin-top: 8px;";
constexpr const char* kErrorBox =
    "padding: 10px 12px; background: #5C1B1B; color: #FFDBDB; border-radius: 8px; font-size: 13px;";
constexpr const char* kContinue =
    "appearance: none; -webkit-appearance: none; margin-top: 8px; width: 100%; padding: 14px 16px; "
    "font-size: 16px; font-weight: 700; background: {}; color: {}; cursor: {}; border: none; "
    "border-radius: 12px;";

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    const auto c = models::decode_first_char(text);
    text.remove_prefix(c ? c->length : 1);
    ++count;
  }
  return count;
}

// The name the field starts with: the sign-up's hint, else the account
// record's, else (signed in) the stored local fields'.
std::string initial_display_name() {
  std::string name;
  if (auto pending = login::load_pending_signup()) name = models::trimmed(pending->display_name_hint());
  if (name.empty()) {
    if (auto me = local_store::load_cached_me()) name = models::trimmed(me->display_name());
  }
  if (name.empty() && identity::load_account_session()) {
    if (auto fields = profile::load_profile_fields(profile::session_account_id()))
      name = models::trimmed(fields->display_name());
  }
  return first_chars(name, kNameMaxChars);
}

}  // namespace

std::string first_chars(std::string_view text, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t n = 0; n < count && bytes < text.size(); ++n) {
    const auto c = models::decode_first_char(text.substr(bytes));
    bytes += c ? c->length : 1;
  }
  return std::string(text.substr(0, bytes));
}

std::string phone_digits_of(std::string_view text, std::size_t max) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9' && digits.size() < max) digits += c;
  return digits;
}

veltra::Element OnboardingScreen(const OnboardingScreenProps& props) {
  const auto pending = login::load_pending_signup();
  auto name_text = veltra::use_signal(initial_display_name);
  auto phone_digits = veltra::use_signal(std::string());
  auto country_row = veltra::use_signal(std::size_t{0});
  auto country_picked = veltra::use_signal(false);
  auto country_list_open = veltra::use_signal(false);
  auto error = veltra::use_signal(std::optional<std::string>());
  auto creating = veltra::use_signal(false);

  ui_flags::FULL_SCREEN_PAGE_ACTIVE.set(true);
  veltra::use_drop([] { ui_flags::FULL_SCREEN_PAGE_ACTIVE.set(false); });

  // The network's country, unless the user picks one first.
  veltra::use_hook([country_row, country_picked] {
    veltra::spawn([country_row, country_picked]() -> veltra::Task<void> {
      if (country_picked.peek()) co_return;
      const auto row = co_await tz_detect::detect_country_calling_code();
      if (row && !country_picked.peek()) country_row.set(*row);
    });
    return true;
  });

  const std::size_t row = std::min(country_row.read(), COUNTRY_TABLE.size() - 1);
  const CountryRow& country = COUNTRY_TABLE[row];
  const std::string dial_code(country.dial_code);
  const std::size_t max_digits = max_phone_digits(dial_code);
  const std::string name_value = name_text.read();
  const std::string digits = phone_digits.read();
  const bool is_creating = creating.read();
  const bool name_valid = !models::trim_white_space(name_value).empty() && !starts_with_digit(name_value);
  const bool can_continue = name_valid && is_valid_phone_number(dial_code, digits) && !is_creating;

  std::optional<std::string> token;
  if (pending) token = pending->token();
  auto on_continue = [can_continue, token, name_text, phone_digits, country_row, country_picked, error,
                      creating, on_done = props.on_done] {
    if (!can_continue) return;
    const std::string chosen = models::trimmed(name_text.peek());
    if (char_count(chosen) < kNameMinChars) {
      error.set("Display name must be at least 5 characters.");
      return;
    }
    if (!token && !identity::known_account_id()) {
      error.set("Signup session expired. Please sign in again.");
      return;
    }
    const std::size_t picked = std::min(country_row.peek(), COUNTRY_TABLE.size() - 1);
    SignupCompletion input;
    input.token = token;
    input.name = chosen;
    input.phone = std::string(COUNTRY_TABLE[picked].dial_code) + phone_digits.peek();
    input.handle = handle_suggestion(models::now_unix_ms());
    if (country_picked.peek()) input.picked_row = picked;
    error.set(std::nullopt);
    creating.set(true);
    veltra::spawn_detached(complete_signup(std::move(input), {error, creating}, on_done));
  };

  veltra::Element list = veltra::empty();
  if (country_list_open.read()) {
    std::vector<veltra::Element> rows;
    rows.reserve(COUNTRY_TABLE.size());
    for (std::size_t i = 0; i < COUNTRY_TABLE.size(); ++i) {
      const CountryRow& r = COUNTRY_TABLE[i];
      rows.push_back(div({key(fmt::format("onboarding-country-{}", i)),
                          style(fmt::format(kCountryRow, i == row ? "#3F4147" : "transparent")),
                          on_click([i, country_row, country_picked, country_list_open] {
                            country_picked.set(true);
                            country_row.set(i);
                            country_list_open.set(false);
                          })},
                         span({style(kFlag)}, std::string(r.flag)),
                         span({style(kRowName)}, std::string(r.name)),
                         span({style(kRowCode)}, std::string(r.dial_code))));
    }
    list = div({id("onboarding-country-list"), style(kCountryList),
                on_click([](veltra::MouseEvent& e) { e.stop_propagation(); }, Propagation::Stop)},
               std::move(rows));
  }

  const std::string subtitle = pending
                                   ? "Signed in as " + pending->email() + ". A couple of things before we go."
                                   : std::string("Sign in first, then come back to this page.");

  return div(
      {id("screen-onboarding"), style(kRoot)},
      div({style(kColumn)},
          div({style(kHeader)}, h1({style(kHeading)}, "Set up your tavik account"),
              p({id("onboarding-subtitle"), style(kSubtitle)}, subtitle)),
          div({style(kBody)},
              div({}, label({style(kLabel)}, "Display name"),
                  input({id("onboarding-name"), type("text"), name("name"), placeholder("Your name"),
                         autocomplete("name"), maxlength(kNameMaxChars), value(name_value),
                         disabled(is_creating), style(kNameField), on_input([name_text](veltra::FormData& e) {
                           name_text.set(first_chars(e.value, kNameMaxChars));
                         })})),
              div({}, label({style(kLabel)}, "Phone number"),
                  div({style(kPhoneRow)},
                      span({id("onboarding-country-button"), style(kCountryButton),
                            on_click(
                                [country_list_open](veltra::MouseEvent& e) {
                                  e.stop_propagation();
                                  country_list_open.set(!country_list_open.peek());
                                },
                                Propagation::Stop)},
                           span({style(kFlag)}, std::string(country.flag)), span({}, dial_code),
                           span({style(kCaret)}, "\u25BE")),
                      std::move(list),
                      input({id("onboarding-phone"), type("tel"), name("tel"), inputmode("tel"),
                             autocomplete("tel-national"), value(digits),
                             placeholder(example_phone_number(dial_code)), maxlength(max_digits),
                             disabled(is_creating), style(kNumberField),
                             on_input([phone_digits, country_row](veltra::FormData& e) {
                               const std::size_t current =
                                   std::min(country_row.peek(), COUNTRY_TABLE.size() - 1);
                               phone_digits.set(phone_digits_of(
                                   e.value, max_phone_digits(COUNTRY_TABLE[current].dial_code)));
                             })})),
                  div({style(kWarning)},
                      "\u26A0\uFE0F A real phone number is required \u2014 we run random verification "
                      "checks, "
                      "and a fake or unreachable number may lose access.")),
              error.read() ? div({id("onboarding-error"), style(kErrorBox)}, *error.read()) : veltra::empty(),
              button({id("onboarding-continue"), type("button"), disabled(!can_continue),
                      style(can_continue ? fmt::format(kContinue, "#4E5058", "#FFFFFF", "pointer")
                                         : fmt::format(kContinue, "#2B2D31", "#72767D", "not-allowed")),
                      on_click(on_continue)},
                     is_creating ? "Creating account\u2026" : "Continue to tavik"))));
}

}  // namespace tavik::onboarding
