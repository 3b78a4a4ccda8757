#pragma once
// One program per data folder: an exclusive lock (flock) on the file "lock"
// in the folder, held for as long as the returned value lives. The kernel
// drops it when the process ends, however it ends; programs the holder
// starts do not inherit it. A second program on the same folder would write
// its own value of a key over the first one's, so it must not start.

#include <expected>
#include <filesystem>
#include <string>

namespace app_client_store {

struct DataFolderLockError {
  enum class Kind {
    HeldElsewhere,  // another program (or another lock in this one) holds it
    Unusable,       // the folder or its lock file cannot be made or opened
  };
  Kind kind = Kind::Unusable;
  std::string message;
};

class DataFolderLock {
 public:
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  friend std::expected<DataFolderLock, DataFolderLockError> lock_data_folder(
      const std::filesystem::path& folder);
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Takes the lock of `folder`, creating the folder and the lock file when
// they are missing; never waits. A folder that already holds the lock file
// is not written to.
std::expected<DataFolderLock, DataFolderLockError> lock_data_folder(const std::filesystem::path& folder);

}  // namespace app_client_store
