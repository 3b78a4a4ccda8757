/*
 * Takes an exclusive flock on a file in the data folder and ties it to the life of a
 * DataFolderLock. An fd_ of -1 marks an object that owns nothing, as after a move, and nothing is
 * closed for it.
 */
#include "client_store/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace app_client_store {

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far is given up before the other one is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

std::expected<DataFolderLock, DataFolderLockError> lock_data_folder(const std::filesystem::path& folder) {
  using Kind = DataFolderLockError::Kind;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    return std::unexpected(DataFolderLockError{
        Kind::Unusable, fmt::format("cannot create the folder {}: {}", folder.string(), ec.message())});
  }
  const std::filesystem::path file = folder / "lock";
  // O_NOFOLLOW makes the open fail when "lock" is a symbolic link, which is reported as Unusable.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return std::unexpected(DataFolderLockError{
        Kind::Unusable, fmt::format("cannot open {}: {}", file.string(), std::strerror(errno))});
  }
  // Owns the descriptor from here on, so the error returns below close it too.
  DataFolderLock lock(fd);
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // The lock belongs to the open file, not to the process, so a second call in the same program
    // is also refused here.
    if (errno == EWOULDBLOCK) {
      return std::unexpected(DataFolderLockError{
          Kind::HeldElsewhere, fmt::format("{} is held by another program", file.string())});
    }
    return std::unexpected(DataFolderLockError{
        Kind::Unusable, fmt::format("cannot lock {}: {}", file.string(), std::strerror(errno))});
  }
  return lock;
}

}  // namespace app_client_store
