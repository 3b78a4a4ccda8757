/*
 * Cuts a vCard text into cards at its marker lines and has libebook-contacts parse each one.
 * parse_vcard_contacts() cleans the bytes and finds the cards; read_card() then appends one
 * contact per usable TEL to the shared list, using card_name() and phone_text(). Contacts follow
 * the order of the file, and equal ones are not merged.
 */
#include "desktop_host/vcard_contacts.h"

#include <glib.h>
#include <libebook-contacts/libebook-contacts.h>

#include <algorithm>
#include <string>

#include "src/models/white_space.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

namespace {

// Invalid bytes become U+FFFD, so the text can grow: a lone 0xFF turns into three bytes.
std::string valid_utf8(std::string_view text) {
  return veltra::take_string(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  // Comparing sizes first keeps the call within both views, which need no terminator. Only ASCII
  // letters are folded, whatever the locale.
  return a.size() == b.size() && g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool starts_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equals_ignoring_case(text.substr(0, prefix.size()), prefix);
}

// The first value of an attribute ("" when it has none). Its other values
// are left alone: a phone or a name has one.
std::string first_value(EVCardAttribute* attribute) {
  // The list and its strings stay with the attribute, so the value is copied out and nothing is
  // freed.
  GList* values = e_vcard_attribute_get_values(attribute);
  if (values == nullptr || values->data == nullptr) return {};
  return static_cast<const char*>(values->data);
}

std::string card_name(EVCard* card) {
  if (EVCardAttribute* fn = e_vcard_get_attribute(card, EVC_FN)) {
    // An FN that is blank after trimming counts as absent, and N is tried next.
    std::string name = models::trimmed(first_value(fn));
    if (!name.empty()) return name;
  }
  EVCardAttribute* n = e_vcard_get_attribute(card, EVC_N);
  if (n == nullptr) return {};
  // N is family;given;additional;prefix;suffix.
  std::vector<std::string> parts;
  for (GList* v = e_vcard_attribute_get_values(n); v != nullptr; v = v->next)
    parts.push_back(v->data != nullptr ? models::trimmed(static_cast<const char*>(v->data)) : std::string());
  // N may come with fewer than three parts; padding makes parts[0] to parts[2] exist, and a longer
  // list keeps its length.
  parts.resize(std::max<std::size_t>(parts.size(), 3));
  std::string name;
  // Given, additional, family: "Lee;Ann;;;" becomes "Ann Lee", and the empty part leaves no double
  // space.
  for (const std::string& part : {parts[1], parts[2], parts[0]}) {
    if (part.empty()) continue;
    if (!name.empty()) name += ' ';
    name += part;
  }
  return name;
}

// A vCard 4.0 number may be a tel: URI.
std::string phone_text(std::string value) {
  std::string phone = models::trimmed(value);
  if (starts_ignoring_case(phone, "tel:")) phone = models::trimmed(std::string_view(phone).substr(4));
  return phone;
}

bool holds_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void read_card(const std::string& card_text, std::vector<veltra::AddressBookContact>& contacts) {
  veltra::GObjectPtr<EVCard> card(e_vcard_new_from_string(card_text.c_str()));
  if (!card) return;
  std::string name;
  // The name is worked out once, at the first usable TEL. It needs its own flag because an empty
  // name is a valid result.
  bool named = false;
  for (GList* a = e_vcard_get_attributes(card.get()); a != nullptr; a = a->next) {
    auto* attribute = static_cast<EVCardAttribute*>(a->data);
    const char* attribute_name = e_vcard_attribute_get_name(attribute);
    if (attribute_name == nullptr || g_ascii_strcasecmp(attribute_name, EVC_TEL) != 0) continue;
    // Checked again after parsing, because undoing QUOTED-PRINTABLE can produce bytes such as =FF
    // that are not UTF-8.
    std::string phone = valid_utf8(phone_text(first_value(attribute)));
    if (!holds_digit(phone)) continue;
    if (!named) {
      name = valid_utf8(card_name(card.get()));
      named = true;
    }
    // The name is copied, not moved, as the card's next TEL needs it too.
    contacts.push_back({name, std::move(phone)});
  }
}

// The text of one line without its line end.
std::string_view line_at(std::string_view text, std::size_t start, std::size_t& next) {
  std::size_t end = text.find('\n', start);
  // Lies beyond start whenever start is inside the text, which is what ends the caller's loop; a
  // last line without '\n' sets it to the text's size.
  next = end == std::string_view::npos ? text.size() : end + 1;
  std::string_view line = text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
  // Also drops the '\r' of a CRLF file, so "END:VCARD\r\n" still matches its marker.
  return models::trim_end_white_space(line);
}

}  // namespace

std::vector<veltra::AddressBookContact> parse_vcard_contacts(std::string_view text) {
  // The parser reads C strings of UTF-8: NUL bytes would cut a card short.
  std::string clean(text);
  std::replace(clean.begin(), clean.end(), '\0', ' ');
  clean = valid_utf8(clean);
  // A file holds its cards one after another; each goes to the parser alone.
  std::vector<veltra::AddressBookContact> contacts;
  // A view into clean, which must not change until the loop is over.
  std::string_view all(clean);
  std::size_t card_start = std::string_view::npos;
  for (std::size_t at = 0, next = 0; at < all.size(); at = next) {
    std::string_view line = line_at(all, at, next);
    if (equals_ignoring_case(line, "BEGIN:VCARD")) {
      // A BEGIN inside an open card moves the start, so a card without END is dropped and the one
      // after it still counts.
      card_start = at;
    } else if (equals_ignoring_case(line, "END:VCARD") && card_start != std::string_view::npos) {
      // The piece runs to next, so it includes the END line.
      read_card(std::string(all.substr(card_start, next - card_start)), contacts);
      card_start = std::string_view::npos;
    }
  }
  return contacts;
}

}  // namespace tavik::desktop_host
