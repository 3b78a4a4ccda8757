// Arbitrary bytes as a picked WhatsApp .zip: half the runs hand them over
// as they are, the other half build an archive from them whose directory and
// "__MACOSX/" entries hold a decoy. Besides not crashing: the transcript is
// never over 200 MiB, always valid UTF-8, and never the decoy.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "src/models/utf8.h"
#include "src/ui/archives/archive_files/archive_extract.h"
#include "src/ui/archives/archive_files/testing/zip_builder.h"

using namespace tavik;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

constexpr std::string_view kDecoy =
    "\x01"
    "decoy\x01";

// Entries from the bytes: each one a kind byte, a name up to the next NUL,
// then data up to the next NUL.
std::vector<archive_files::testing::ZipEntry> entries_from(std::string_view bytes) {
  std::vector<archive_files::testing::ZipEntry> out;
  auto next = [&bytes] {
    const std::size_t end = bytes.find('\0');
    std::string part(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    return part;
  };
  while (!bytes.empty() && out.size() < 16) {
    const auto kind = static_cast<unsigned char>(bytes.front());
    bytes.remove_prefix(1);
    archive_files::testing::ZipEntry e;
    e.name = next();
    e.data = next();
    e.deflate = (kind & 1) != 0;
    if (e.data.find(kDecoy) != std::string::npos) e.data.clear();
    switch (kind % 5) {
      case 1:
        e.name = "__MACOSX/" + e.name;
        e.data = std::string(kDecoy);
        break;
      case 2:
        e.name += (kind & 8) ? "\\" : "/";
        e.data = std::string(kDecoy);
        break;
      case 3:
        e.name = "__MacOSX/a/_chat.txt";
        e.data = std::string(kDecoy);
        break;
      default:
        break;
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool built = (data[0] & 1) != 0;
  const archive_files::PickedFile file{
      "x.zip", true, built ? archive_files::testing::build_zip(entries_from(bytes)) : std::string(bytes)};
  const auto out = archive_files::extract_archive_text(archives::ArchiveSource::WhatsApp, file);
  if (out) {
    check(out->text.size() <= archive_files::kMaxZipEntryBytes);
    check(models::is_valid_utf8(out->text));
    check(!out->title.empty());
    if (built) check(out->text.find(kDecoy) == std::string::npos);
  }
  return 0;
}
