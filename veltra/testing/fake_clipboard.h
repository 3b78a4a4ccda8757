#pragma once
// A fake of the desktop's clipboard: it records every text it was handed and
// installs itself while it lives.
//
//   veltra::testing::FakeClipboard clipboard;
//   dom.click(*dom.find_by_text("Copy ID"));
//   EXPECT_EQ(clipboard.text(), "tavikaccountid7");

#include <string>
#include <vector>

#include "veltra/clipboard.h"

namespace veltra::testing {

class FakeClipboard final : public Clipboard {
 public:
  void set_text(const std::string& text) override { copied.push_back(text); }

  // The clipboard's text now ("" before any copy).
  std::string text() const { return copied.empty() ? std::string() : copied.back(); }

  std::vector<std::string> copied;

 private:
  ClipboardInstallation installation_{*this};
};

}  // namespace veltra::testing
