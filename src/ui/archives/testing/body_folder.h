#pragma once
// A test's own folder for archive bodies: made fresh, used by
// archive_body_folder() while the object lives, removed with it.

#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "src/ui/archives/archive_bodies.h"

namespace tavik::archives::testing {

class TemporaryBodyFolder {
 public:
  TemporaryBodyFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "archive-bodies-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    use_archive_body_folder(path());
  }
  ~TemporaryBodyFolder() {
    use_archive_body_folder({});
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  TemporaryBodyFolder(const TemporaryBodyFolder&) = delete;
  TemporaryBodyFolder& operator=(const TemporaryBodyFolder&) = delete;

  std::filesystem::path path() const { return root_ / "archives"; }
  // Body files in the folder now.
  std::size_t files() const {
    std::error_code ec;
    if (!std::filesystem::exists(path(), ec)) return 0;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path()), {}));
  }

 private:
  std::filesystem::path root_;
};

}  // namespace tavik::archives::testing
