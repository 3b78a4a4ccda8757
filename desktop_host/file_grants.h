#pragma once
// The file paths the page may name as files: those the host itself produced
// (its file dialog's answers, native drags). A form entry that names any
// other path is the page's invention and gets no file handle.

#include <set>
#include <string>
#include <string_view>

namespace tavik::desktop_host {

class FileGrants {
 public:
  void grant(std::string path) { paths_.insert(std::move(path)); }
  bool granted(std::string_view path) const { return paths_.contains(path); }

  // The JSON answer of the host's file dialog: the file entries it put
  // under the input's name (`target_name`). The rest of the answer echoes
  // the page's request and grants nothing.
  void grant_dialog_answer(std::string_view answer);

 private:
  std::set<std::string, std::less<>> paths_;
};

}  // namespace tavik::desktop_host
