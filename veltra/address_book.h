#pragma once
// The device's address book. On this desktop it is a vCard file the user
// chooses: `pick` shows the host's file panel for *.vcf files, `read` reads
// the contacts of such a file and `watch` reports changes to it. Which file
// was chosen is the caller's to remember. The host installs the desktop's;
// tests install a fake. Main thread only.
//
//   veltra::AddressBook* book = veltra::AddressBookInstallation::current();
//   auto contacts = book->read("/home/me/contacts.vcf");

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltra/port.h"

namespace veltra {

// One telephone number of an address-book card, with the card's name (FN,
// else the parts of N). Both valid UTF-8; the phone holds a digit.
struct AddressBookContact {
  std::string name;
  std::string phone;
  bool operator==(const AddressBookContact&) const = default;
};

// Reports changes of a watched file while it lives.
class AddressBookWatch {
 public:
  virtual ~AddressBookWatch() = default;
};

class AddressBook {
 public:
  virtual ~AddressBook() = default;
  // Shows the file panel; `done` gets the chosen file's path, or none when
  // the panel was closed.
  virtual void pick(std::function<void(std::optional<std::string>)> done) = 0;
  // The contacts of the file at `path`, one per telephone number in the
  // file's order, or why the file cannot be read.
  virtual std::expected<std::vector<AddressBookContact>, std::string> read(const std::string& path) = 0;
  // Calls `changed` each time the file at `path` is written, replaced or
  // created, while the returned watch lives.
  virtual std::unique_ptr<AddressBookWatch> watch(const std::string& path, std::function<void()> changed) = 0;
};

// Makes `book` the installed one while this object lives; the previous one
// comes back afterwards.
using AddressBookInstallation = PortInstallation<AddressBook>;

}  // namespace veltra
