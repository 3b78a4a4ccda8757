/*
 * Carries contacts from the remembered address-book file to the contacts poll: a read turns them
 * into JSON, files that in the inbox and wakes the poll. One shared Following counts its holders
 * and owns the single watch, whose callback runs the same read again. The path is not passed along
 * but fetched from the store at each read or watch, so it must be stored first.
 */
#include "src/ui/contact_sync/address_book_file.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "src/ui/contact_sync/contact_inbox.h"
#include "src/ui/contact_sync/contacts_changed_hook.h"
#include "src/ui/local_store/string_values.h"
#include "veltra/logging.h"

namespace tavik::contact_sync {

namespace {

std::optional<std::string> remembered_path() {
  auto path = local_store::get_string_value(kAddressBookPathKey);
  if (!path || path->empty()) return std::nullopt;
  return path;
}

// The watch of the remembered file while a following lives.
struct Following {
  int holders = 0;
  std::unique_ptr<veltra::AddressBookWatch> watch;
};

Following& following() {
  static Following state;
  return state;
}

void watch_remembered() {
  Following& state = following();
  // The old watch goes first, so each early return below leaves nothing watched.
  state.watch.reset();
  veltra::AddressBook* book = veltra::AddressBookInstallation::current();
  const auto path = remembered_path();
  if (state.holders == 0 || book == nullptr || !path) return;
  state.watch = book->watch(*path, [] { read_address_book(); });
}

}  // namespace

std::string address_book_inbox_text(const std::vector<veltra::AddressBookContact>& contacts) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& contact : contacts) list.push_back({{"name", contact.name}, {"phone", contact.phone}});
  // Writes compact JSON on one line. The replace handler substitutes bytes that are not valid
  // UTF-8, where the default would throw on such a contact name.
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool read_address_book() {
  veltra::AddressBook* book = veltra::AddressBookInstallation::current();
  const auto path = remembered_path();
  if (book == nullptr || !path) return false;
  auto contacts = book->read(*path);
  if (!contacts) {
    veltra::log::logger("contacts")
        ->warn("tavik address book: {} cannot be read: {}", *path, contacts.error());
    return false;
  }
  veltra::log::logger("contacts")->info("tavik address book: {} contacts read", contacts->size());
  // Filed before the notify, so the woken poll finds the text in the inbox.
  append_contact_inbox(address_book_inbox_text(*contacts));
  contacts_poll_wake().notify();
  return true;
}

AddressBookFollowing::AddressBookFollowing() {
  // Only the step from 0 to 1 holders starts the watch; further holders share it until the last
  // one goes.
  if (following().holders++ == 0) watch_remembered();
}

AddressBookFollowing::~AddressBookFollowing() {
  if (--following().holders == 0) following().watch.reset();
}

void remember_address_book(const std::string& path) {
  if (path.empty()) return;
  local_store::put_string_value(kAddressBookPathKey, path);
  read_address_book();
  // Without a holder this watches nothing; the first AddressBookFollowing created later picks up
  // the stored path.
  watch_remembered();
}

void pick_address_book() {
  veltra::AddressBook* book = veltra::AddressBookInstallation::current();
  if (book == nullptr) return;
  book->pick([](std::optional<std::string> path) {
    if (path) remember_address_book(*path);
  });
}

}  // namespace tavik::contact_sync
