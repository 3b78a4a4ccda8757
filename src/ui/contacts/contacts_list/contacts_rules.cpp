/*
 * Holds the decisions behind the contacts screen as functions of their arguments: they read no
 * clock, store or signal, so the caller passes in today's date, the current time and the rows. The
 * Nearby functions turn gender, birthday and year text into a refusal message or none. The Phone
 * functions filter saved rows and word the Fetch result. The invitation is built in two steps,
 * first sms_invite_text, then sms_invite_url, which adds the dialling code and encodes the text.
 * Case folding covers ASCII only.
 */
#include "src/ui/contacts/contacts_list/contacts_rules.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "src/models/white_space.h"
#include "src/ui/birthday/birthday.h"

namespace tavik::contacts_list {

namespace {

// Bytes outside A to Z are copied unchanged, so UTF-8 sequences survive, but accented capitals are
// not lowered.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text`, lower-cased, contains `lowered` (already lower-case).
bool contains_folded(std::string_view text, std::string_view lowered) {
  if (lowered.size() > text.size()) return false;
  // Tries every start position and folds `text` as it goes, which avoids a lower-cased copy of
  // each row's name.
  for (std::size_t i = 0; i + lowered.size() <= text.size(); ++i) {
    std::size_t j = 0;
    while (j < lowered.size() && fold(text[i + j]) == lowered[j]) ++j;
    if (j == lowered.size()) return true;
  }
  return false;
}

std::string digits_of(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out.push_back(c);
  return out;
}

// The whole trimmed text must be a number: "1990a", an empty text and a value beyond 64 bits all
// give none. A leading "-" is accepted, a leading "+" is not, as std::from_chars defines it.
std::optional<std::int64_t> parse_integer(std::string_view text) {
  text = models::trim_white_space(text);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Compares year, then month, then day, so the 18th birthday itself counts. Someone born on 29
// February 2008 is refused on 28 February 2026 and passes on 1 March, when the month decides.
bool adult_on(const birthday::BirthdayParts& b, const Today& t) {
  const std::int64_t year18 = static_cast<std::int64_t>(b.year) + 18;
  if (year18 != t.year) return year18 < t.year;
  if (b.month != t.month) return b.month < t.month;
  return t.day >= b.day;
}

// Needs at least one item, because the last line reads items.back(). Three items give "a, b, and
// c".
std::string join_items(const std::vector<std::string>& items) {
  if (items.size() == 1) return items[0];
  if (items.size() == 2) return items[0] + " and " + items[1];
  std::string out;
  for (std::size_t i = 0; i + 1 < items.size(); ++i) out += (i > 0 ? ", " : "") + items[i];
  return out + ", and " + items.back();
}

}  // namespace

// Divisions round down, so 3599 seconds is "59 min ago" and 86399 is "23 hr ago". A negative age,
// from a clock that is ahead, reads "Just now".
std::string presence_age_text(std::int64_t seconds) {
  if (seconds < 60) return "Just now";
  if (seconds < 3600) return std::to_string(seconds / 60) + " min ago";
  if (seconds < 86400) return std::to_string(seconds / 3600) + " hr ago";
  if (seconds < 2 * 86400) return "1 day ago";
  return std::to_string(std::min<std::int64_t>(seconds / 86400, 180)) + " days ago";
}

std::optional<std::int32_t> plausible_birth_year(std::string_view text, std::int32_t current_year) {
  if (text.size() < 4) return std::nullopt;
  auto year = parse_integer(text);
  // The range check comes before the narrowing cast, so the cast cannot change the value.
  if (!year || *year < 1900 || *year > current_year) return std::nullopt;
  return static_cast<std::int32_t>(*year);
}

std::optional<std::string> nearby_requirements(bool gender_chosen, std::string_view year_text,
                                               std::string_view birthday, const Today& today) {
  std::vector<std::string> missing;
  if (!gender_chosen) missing.emplace_back("My Gender");
  // A stored birthday that parses decides alone, to the day; the year text counts only when there
  // is none. With a year only, the difference decides: in 2026, 2008 passes and 2009 does not.
  if (auto parts = birthday::parse_birthday(birthday)) {
    if (!adult_on(*parts, today)) missing.emplace_back("18+ Birthday");
  } else if (auto year = plausible_birth_year(year_text, today.year)) {
    if (today.year - 18 < *year) missing.emplace_back("18+ Birthday");
  } else {
    missing.emplace_back("Birthday");
  }
  if (missing.empty()) return std::nullopt;
  // One message is returned even when several facts are missing, and an age problem outranks a
  // missing birthday. The strings searched for must match those added above exactly.
  if (std::ranges::find(missing, "18+ Birthday") != missing.end())
    return "Nearby and Global Lobby are available to users 18 or older. Update your Birthday in Settings to "
           "a "
           "date that makes you 18+.";
  if (std::ranges::find(missing, "Birthday") != missing.end())
    return "Set your Birthday in Settings before turning on Nearby visibility.";
  // Both birthday cases have returned by now, so what is left is the gender: "Fill in My Gender
  // before turning on visibility."
  return "Fill in " + join_items(missing) + " before turning on visibility.";
}

bool nearby_requirements_met(bool gender_chosen, std::string_view year_text, std::string_view birthday,
                             const Today& today) {
  return !nearby_requirements(gender_chosen, year_text, birthday, today);
}

std::optional<std::string_view> age_range_for_year(std::string_view year_text, std::int32_t current_year) {
  auto year = parse_integer(year_text);
  if (!year) return std::nullopt;
  // A difference of years, without month or day, so it may be one more than the person's real age.
  const std::int64_t age = current_year - *year;
  if (age > 130 || age < 18) return std::nullopt;
  if (age <= 25) return kAgeRanges[0];
  if (age >= 51) return kAgeRanges[6];
  // Here the age is 26 to 50, in steps of five after the first range: 26 gives 0 / 5 + 1 = 1
  // ("26-30"), 50 gives 24 / 5 + 1 = 5 ("46-50"). Changing kAgeRanges means changing this formula
  // and the two fixed indices.
  return kAgeRanges[(age - 26) / 5 + 1];
}

bool nearby_location_expired(std::int64_t set_at_ms, std::int64_t now_ms) {
  // A time below 1 stands for never set. Exactly 30 days already counts as expired.
  return set_at_ms < 1 || now_ms - set_at_ms >= kNearbyLocationMaxAgeMs;
}

// The result points into `rows`, so the caller must keep that vector alive and unchanged while
// using it.
std::vector<const ContactRow*> filter_phone_rows(const std::vector<ContactRow>& rows,
                                                 std::string_view search) {
  const std::string needle = ascii_lower(models::trim_white_space(search));
  // Taken from the whole search, so "person 11" also looks for "11" in the numbers. Without digits
  // this is empty, and the check below skips it, since an empty text would be found in every
  // number.
  const std::string needle_digits = digits_of(needle);
  std::vector<const ContactRow*> out;
  std::unordered_set<std::string_view> listed;
  listed.reserve(rows.size());
  for (const ContactRow& row : rows) {
    if (!needle.empty()) {
      const bool blank = models::trim_white_space(row.name).empty();
      const bool hit = contains_folded(blank ? row.phone : row.name, needle) ||
                       (!needle_digits.empty() && row.phone.find(needle_digits) != std::string::npos);
      if (!hit) continue;
    }
    // Runs after the search test, so a row that was filtered out does not claim its number. If Ann
    // and Bob share one number, an empty search lists only Ann, yet "bob" still finds Bob.
    if (!listed.insert(row.phone).second) continue;
    out.push_back(&row);
  }
  return out;
}

std::string fetch_status_text(std::string_view status, std::size_t picked) {
  if (status == "ok") {
    if (picked == 0) return "No contacts were selected.";
    return "Saved " + std::to_string(picked) + " contact" + (picked == 1 ? "" : "s") + " to your account.";
  }
  if (status == "unsupported")
    return "Reading contacts isn't available in this browser. It works in the Tavik mobile app or Chrome on "
           "Android.";
  if (status == "denied") return "Contacts permission was denied. Tap “Fetch” to try again.";
  if (status == "denied_permanent")
    return "Contacts access is off. Opening Settings — enable Contacts, then tap Fetch again.";
  if (status == "timeout") return "The contact request timed out. You can try again.";
  // Any status not named above ends up here, so a new one needs its own branch to get its own
  // text.
  return "Couldn't read contacts (cancelled or blocked). You can try again.";
}

std::optional<std::string_view> dial_code_for_country(std::string_view country) {
  struct Row {
    std::string_view country;
    std::string_view code;
  };
  // The keys must be lower-case: only the argument is lowered, and it is not trimmed. The codes
  // are literals, so the returned view stays valid.
  static constexpr Row kTable[] = {{"singapore", "65"},
                                   {"united states", "1"},
                                   {"united states of america", "1"},
                                   {"usa", "1"},
                                   {"united kingdom", "44"},
                                   {"uk", "44"},
                                   {"india", "91"},
                                   {"australia", "61"},
                                   {"malaysia", "60"},
                                   {"indonesia", "62"},
                                   {"philippines", "63"},
                                   {"canada", "1"},
                                   {"germany", "49"},
                                   {"france", "33"},
                                   {"china", "86"},
                                   {"japan", "81"},
                                   {"united arab emirates", "971"},
                                   {"saudi arabia", "966"}};
  const std::string key = ascii_lower(country);
  for (const Row& row : kTable)
    if (row.country == key) return row.code;
  return std::nullopt;
}

// The parameter is unsigned so that bytes from 0x80 up give an index of 0 to 15 after the shift:
// 0xE2 becomes "%E2".
std::string hex_byte(unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string{'%', kHex[byte >> 4], kHex[byte & 0xF]};
}

std::string percent_encode_sms_char(std::string_view character) {
  if (character.size() == 1) {
    const char c = character[0];
    switch (c) {
      case '\n':
        return "%0A";
      case ' ':
        return "%20";
      case '#':
        return "%23";
      case '&':
        return "%26";
      case '=':
        return "%3D";
      case '?':
        return "%3F";
      default:
        // Visible ASCII outside the cases above is kept as it is. Control characters and single
        // bytes above 127 leave the switch and are written in hexadecimal below, as are longer
        // sequences, byte by byte.
        if (c >= '!' && c <= '~') return std::string(1, c);
    }
  }
  std::string out;
  for (char c : character) out += hex_byte(static_cast<unsigned char>(c));
  return out;
}

std::string sms_invite_text(std::string_view name, std::string_view web_front, std::string_view username) {
  std::string text =
      "Hey " + std::string(name) + ", I'm on Tavik Chat — get the app at " + std::string(web_front);
  if (!username.empty()) text += " and find me at @" + std::string(username);
  return text;
}

std::string sms_invite_url(std::string_view phone, std::string_view text, std::string_view country) {
  const std::string digits = digits_of(phone);
  std::string number;
  // A "+" or more than ten digits is taken as a sign that the country code is already there, so
  // none is added. The empty check protects front().
  if ((!phone.empty() && phone.front() == '+') || digits.size() > 10) {
    number = "+" + digits;
  } else if (auto code = dial_code_for_country(country)) {
    number = "+" + std::string(*code) + digits;
  } else {
    // No code was applied: the number stays a local one.
    number = digits;
  }
  std::string body;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The first byte gives the length of the UTF-8 sequence. A stray continuation byte counts as
    // one, so the loop moves on with any input.
    std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Stops a sequence cut off at the end of the text from taking `i` past it.
    len = std::min(len, text.size() - i);
    body += percent_encode_sms_char(text.substr(i, len));
    i += len;
  }
  return "sms:" + number + "?body=" + body;
}

}  // namespace tavik::contacts_list
