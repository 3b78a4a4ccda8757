#include "src/media/media_blob.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <fmt/core.h>

namespace tavik::media {

namespace {

constexpr std::size_t kMaxNameLength = 64;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string errno_text() { return std::strerror(errno); }

// The folder itself must not be a link either: a link planted in its place
// would send blobs elsewhere.
Fd open_folder(const std::filesystem::path& folder) {
  return Fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::string temporary_name(std::string_view name) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  // Blob names are hexadecimal only, so this name is never served (nor
  // taken for a finished file by anyone else).
  return fmt::format(".{}.{:016x}.tmp", name, random());
}

constexpr std::string_view kLockSuffix = ".lock";

// Opens the lock file `path` without following a link; -1 on failure.
int open_lock(const std::filesystem::path& path, int extra_flags) {
  return ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | extra_flags, 0600);
}

// This program's folder: its lock is taken first and held (the descriptor
// stays open) until the program ends, then the folder is made.
std::filesystem::path claim_program_folder(const std::filesystem::path& root) {
  std::mt19937_64 random{std::random_device{}()};
  const std::string name = fmt::format("run-{:016x}", random());
  const int lock = open_lock(root / (name + std::string(kLockSuffix)), O_CREAT | O_EXCL);
  if (lock < 0) return root;
  if (::flock(lock, LOCK_EX | LOCK_NB) != 0 || ::mkdir((root / name).c_str(), 0700) != 0) {
    ::unlink((root / (name + std::string(kLockSuffix))).c_str());
    ::close(lock);
    return root;
  }
  return root / name;
}

bool is_temporary_name(std::string_view name) { return name.starts_with('.') && name.ends_with(".tmp"); }

}  // namespace

std::filesystem::path app_media_bridge_root() {
  std::filesystem::path folder = std::filesystem::path(g_get_user_runtime_dir()) / "app_media_bridge";
  if (::mkdir(folder.c_str(), 0700) != 0 && errno == ENOENT) {
    std::error_code ignored;
    std::filesystem::create_directories(folder.parent_path(), ignored);
    ::mkdir(folder.c_str(), 0700);
  }
  // A folder left by an older run with wider rights is narrowed.
  struct stat info {};
  if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
      (info.st_mode & 0777) != 0700) {
    ::chmod(folder.c_str(), 0700);
  }
  return folder;
}

std::filesystem::path app_media_bridge_dir() {
  static const std::filesystem::path folder = claim_program_folder(app_media_bridge_root());
  return folder;
}

void remove_media_blob_leftovers(const std::filesystem::path& root) {
  std::error_code ec;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  for (const std::string& name : names) {
    std::error_code ignored;
    const std::filesystem::path path = root / name;
    if (name.ends_with(kLockSuffix)) {
      const int lock = open_lock(path, 0);
      if (lock < 0) continue;
      // A running program holds its lock: only an abandoned one is taken.
      if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
        std::filesystem::remove_all(root / name.substr(0, name.size() - kLockSuffix.size()), ignored);
        ::unlink(path.c_str());
      }
      ::close(lock);
    } else if ((is_media_blob_name(name) || is_temporary_name(name)) &&
               std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored))) {
      std::filesystem::remove(path, ignored);
    }
  }
}

void remove_media_blobs(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if ((is_media_blob_name(name) || is_temporary_name(name)) &&
        std::filesystem::is_regular_file(it->symlink_status(ec)))
      files.push_back(it->path());
  }
  for (const std::filesystem::path& file : files) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
}

bool is_media_blob_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    if (!g_ascii_isxdigit(c)) return false;
  }
  return true;
}

std::expected<std::string, std::string> read_media_blob(const std::filesystem::path& folder,
                                                        std::string_view name) {
  if (!is_media_blob_name(name)) return std::unexpected("not a blob name");
  Fd dir = open_folder(folder);
  if (!dir) return std::unexpected(errno_text());
  const std::string file_name(name);
  // Opening a FIFO or a device for reading can block the main thread for
  // good: look at the type first, and open without blocking in case it was
  // swapped in between.
  struct stat info {};
  if (::fstatat(dir.get(), file_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return std::unexpected(errno_text());
  if (!S_ISREG(info.st_mode)) return std::unexpected("not a plain file");
  Fd file(::openat(dir.get(), file_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file) return std::unexpected(errno_text());
  if (::fstat(file.get(), &info) != 0) return std::unexpected(errno_text());
  if (!S_ISREG(info.st_mode)) return std::unexpected("not a plain file");
  std::string bytes;
  char chunk[64 * 1024];
  for (;;) {
    ssize_t n = ::read(file.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(errno_text());
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

std::expected<void, std::string> write_file_atomically(const std::filesystem::path& folder,
                                                       std::string_view file_name, std::string_view bytes) {
  Fd dir = open_folder(folder);
  if (!dir) return std::unexpected(errno_text());
  std::string temporary = temporary_name(file_name);
  Fd file(::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file) return std::unexpected(errno_text());
  auto fail = [&](std::string why) -> std::expected<void, std::string> {
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    return std::unexpected(std::move(why));
  };
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno_text());
    done += static_cast<std::size_t>(n);
  }
  // renameat replaces a link planted under the name; it never follows it.
  if (::renameat(dir.get(), temporary.c_str(), dir.get(), std::string(file_name).c_str()) != 0)
    return fail(errno_text());
  return {};
}

std::expected<void, std::string> write_media_blob(const std::filesystem::path& folder, std::string_view name,
                                                  std::string_view bytes) {
  if (!is_media_blob_name(name)) return std::unexpected("not a blob name");
  return write_file_atomically(folder, name, bytes);
}

}  // namespace tavik::media
