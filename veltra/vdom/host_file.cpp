#include <glib.h>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "veltra/blocking.h"
#include "veltra/gobject_ptr.h"
#include "veltra/vdom/event_data.h"

namespace veltra {

namespace {

std::expected<std::string, std::string> read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(std::string("cannot open ") + path + ": " + std::strerror(errno));
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::unexpected(std::string("cannot read ") + path);
  return std::move(out).str();
}

}  // namespace

std::string HostFileRecord::name() const {
  std::string_view last = path;
  while (last.size() > 1 && last.back() == '/') last.remove_suffix(1);
  if (auto slash = last.rfind('/'); slash != std::string_view::npos && last.size() > 1)
    last.remove_prefix(slash + 1);
  veltra::GCharPtr valid(g_utf8_make_valid(last.data(), static_cast<gssize>(last.size())));
  return std::string(valid.get());
}

std::uint64_t HostFileRecord::size() const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

std::int64_t HostFileRecord::last_modified() const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

Task<std::expected<std::string, std::string>> HostFileRecord::read_bytes() const {
  auto read = [path = path] { return read_whole_file(path); };
  co_return co_await blocking(read);
}

Task<std::expected<std::string, std::string>> HostFileRecord::read_text() const {
  auto bytes = co_await read_bytes();
  if (bytes && !g_utf8_validate(bytes->data(), static_cast<gssize>(bytes->size()), nullptr)) {
    co_return std::unexpected(path + " is not UTF-8 text");
  }
  co_return bytes;
}

}  // namespace veltra
