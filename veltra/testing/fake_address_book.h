#pragma once
// A fake of the device's address book: files are texts of contacts held in
// memory, the panel answers with `next_pick`, and `change` plays a change of
// a watched file. Installs itself while it lives.
//
//   veltra::testing::FakeAddressBook book;
//   book.files["/tmp/a.vcf"] = {{"Ann", "+65 9123 4567"}};
//   book.change("/tmp/a.vcf");

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltra/address_book.h"

namespace veltra::testing {

class FakeAddressBook final : public AddressBook {
 public:
  void pick(std::function<void(std::optional<std::string>)> done) override {
    ++picks;
    done(next_pick);
  }

  std::expected<std::vector<AddressBookContact>, std::string> read(const std::string& path) override {
    ++reads;
    auto it = files.find(path);
    if (it == files.end()) return std::unexpected("no such file");
    return it->second;
  }

  std::unique_ptr<AddressBookWatch> watch(const std::string& path, std::function<void()> changed) override {
    auto watch = std::make_unique<Watch>(*this, path, std::move(changed));
    watches_.push_back(watch.get());
    return watch;
  }

  // Calls the watches of `path`, as a write of that file would.
  void change(const std::string& path) {
    for (Watch* watch : std::vector<Watch*>(watches_))
      if (watch->path == path) watch->changed();
  }

  // The paths watched now.
  std::vector<std::string> watched() const {
    std::vector<std::string> paths;
    for (const Watch* watch : watches_) paths.push_back(watch->path);
    return paths;
  }

  std::map<std::string, std::vector<AddressBookContact>> files;
  std::optional<std::string> next_pick;
  int picks = 0;
  int reads = 0;

 private:
  struct Watch final : AddressBookWatch {
    Watch(FakeAddressBook& book, std::string path, std::function<void()> changed)
        : book(book), path(std::move(path)), changed(std::move(changed)) {}
    ~Watch() override { std::erase(book.watches_, this); }
    FakeAddressBook& book;
    std::string path;
    std::function<void()> changed;
  };

  std::vector<Watch*> watches_;
  AddressBookInstallation installation_{*this};
};

}  // namespace veltra::testing
