/*
 * Gives a picked file's name, size and time, and reads its contents. The name comes from the path
 * alone, size and time ask the file system on the calling thread, and content reads go through
 * blocking() so that disk waits stay off it. Both byte reads share read_whole_file, and the text
 * read adds a UTF-8 check to the uncapped one. Nothing is cached, so size and contents may
 * disagree if the file changes between calls.
 */
#include <glib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <limits>

#include "veltra/blocking.h"
#include "veltra/gobject_ptr.h"
#include "veltra/vdom/event_data.h"

namespace veltra {

namespace {

using ReadError = HostFileRecord::ReadError;

std::expected<std::string, ReadError> read_whole_file(const std::string& path, std::uint64_t limit) {
  auto failed = [&](const char* what) {
    return std::unexpected(ReadError{std::string(what) + " " + path + ": " + std::strerror(errno)});
  };
  auto too_large = [&] {
    return std::unexpected(ReadError{"larger than " + std::to_string(limit) + " bytes: " + path, true});
  };
  // A FIFO or a device named by the user would hold a pool thread for good:
  // open without blocking and read plain files only.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed("cannot open");
  struct stat st {};
  // Tested on the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::unexpected(ReadError{std::string("not a plain file: ") + path});
  }
  // A file of exactly `limit` bytes passes; a larger one is refused before any of it is read.
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    return too_large();
  }
  std::string bytes;
  // Made at the file's size once: growing a large text by doubling maps,
  // copies and unmaps each smaller copy, and unmapping a large block holds
  // the process's memory map while the main thread may need it.
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message quotes errno, so it is built before close() can overwrite it.
      auto error = failed("cannot read");
      ::close(fd);
      return error;
    }
    if (n == 0) break;
    // The file may have grown since fstat, so each chunk is checked too: with a limit of 10 and 8
    // bytes held, a chunk of 3 is refused.
    if (bytes.size() + static_cast<std::uint64_t>(n) > limit) {
      ::close(fd);
      return too_large();
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::string HostFileRecord::name() const {
  std::string_view last = path;
  while (last.size() > 1 && last.back() == '/') last.remove_suffix(1);
  // A path of slashes alone has shrunk to "/", which is kept as the name.
  if (auto slash = last.rfind('/'); slash != std::string_view::npos && last.size() > 1)
    last.remove_prefix(slash + 1);
  // The length is passed because, once slashes are trimmed, the view can end before the string's
  // terminator.
  veltra::GCharPtr valid(g_utf8_make_valid(last.data(), static_cast<gssize>(last.size())));
  return std::string(valid.get());
}

std::uint64_t HostFileRecord::size() const {
  struct stat st {};
  // A failed stat gives 0, the same answer as an empty file.
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

std::int64_t HostFileRecord::last_modified() const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

Task<std::expected<std::string, std::string>> HostFileRecord::read_bytes() const {
  auto read = [path = path]() -> std::expected<std::string, std::string> {
    auto bytes = read_whole_file(path, std::numeric_limits<std::uint64_t>::max());
    if (!bytes) return std::unexpected(std::move(bytes.error().message));
    return std::move(*bytes);
  };
  co_return co_await blocking(read);
}

Task<std::expected<std::string, ReadError>> HostFileRecord::read_bytes_up_to(std::uint64_t limit) const {
  auto read = [path = path, limit] { return read_whole_file(path, limit); };
  co_return co_await blocking(read);
}

Task<std::expected<std::string, std::string>> HostFileRecord::read_text() const {
  auto bytes = co_await read_bytes();
  // With a length given, a zero byte also fails this check. `path` is used after the await, so the
  // record must outlive the task.
  if (bytes && !g_utf8_validate(bytes->data(), static_cast<gssize>(bytes->size()), nullptr)) {
    co_return std::unexpected(path + " is not UTF-8 text");
  }
  co_return bytes;
}

}  // namespace veltra
