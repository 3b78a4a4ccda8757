/*
 * Finds the user's country by running a script in the page and matching its answer to a row of the
 * country table. Each script is a fixed body with the endpoint put in front; first_text runs it
 * and gives back the trimmed answer. The calling code leads to HOME_COUNTRY_INDEX and the
 * two-letter code to PHONE_COUNTRY_SELECTION, and a value already there ends the filling task
 * before the page is asked.
 */
#include "src/ui/state/tz_detect/country_detect.h"

#include "config/app_config.h"
#include "src/models/ascii_case.h"
#include "src/models/script_literal.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/home_country.h"
#include "src/ui/chat_list/phone_country/phone_country.h"
#include "src/ui/onboarding/country_table/country_table.h"
#include "veltra/vdom/document.h"

namespace tavik::tz_detect {

// Without extern, a const at namespace scope would be local to this file.
extern const std::string_view kCallingCodeScript;
extern const std::string_view kCountryCodeScript;

namespace {

std::string with_endpoint(std::string_view endpoint, std::string_view body) {
  // The configured URL passed the config's check; quoting keeps it a string all the same.
  std::string script = "const endpoint = ";
  script += models::script_string(endpoint);
  script += ";\n";
  script += body;
  return script;
}

// The first value the script sent, trimmed; none unless it is a string.
veltra::Task<std::optional<std::string>> first_text(std::string script_text) {
  auto script = veltra::evaluate(script_text);
  auto value = co_await script->recv();
  if (!value || !value->is_string()) co_return std::nullopt;
  co_return std::string(models::trim_white_space(value->get_ref<const std::string&>()));
}

}  // namespace

std::string calling_code_script(std::string_view endpoint) {
  return with_endpoint(endpoint, kCallingCodeScript);
}

std::string country_code_script(std::string_view endpoint) {
  return with_endpoint(endpoint, kCountryCodeScript);
}

veltra::Task<std::optional<std::size_t>> detect_country_calling_code() {
  const auto code =
      co_await first_text(calling_code_script(config::app_config().ip_geolocation.calling_code_url));
  // A blank answer has been trimmed to empty and counts as none.
  if (!code || code->empty()) co_return std::nullopt;
  co_return onboarding::row_for_dial_code(*code);
}

veltra::Task<void> detect_home_country() {
  if (chat_list::HOME_COUNTRY_INDEX.peek()) co_return;
  const auto row = co_await detect_country_calling_code();
  // Asked again because the index may have been set while the task was suspended; that value wins.
  if (!row || chat_list::HOME_COUNTRY_INDEX.peek()) co_return;
  chat_list::HOME_COUNTRY_INDEX.set(static_cast<std::uint32_t>(*row));
}

veltra::Task<void> detect_country_code() {
  if (chat_list::PHONE_COUNTRY_SELECTION.peek()) co_return;
  auto answer = co_await first_text(country_code_script(config::app_config().ip_geolocation.country_url));
  if (!answer) co_return;
  const std::string country = models::ascii_upper(*answer);
  // An empty or longer answer ends here, before the table is searched.
  if (country.size() != 2) co_return;
  for (std::size_t row = 0; row < onboarding::COUNTRY_TABLE.size(); ++row) {
    if (onboarding::flag_letters(onboarding::COUNTRY_TABLE[row].flag) == country) {
      chat_list::PHONE_COUNTRY_SELECTION.set(row);
      co_return;
    }
  }
}

}  // namespace tavik::tz_detect
