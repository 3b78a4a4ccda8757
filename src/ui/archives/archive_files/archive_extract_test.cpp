/*
 * Runs extract_archive_text on ZIP files built in memory by build_zip and on plain text picks, and
 * checks the text, the title or the error text that comes back. Each test walks a table of cases
 * and names the current one with SCOPED_TRACE, so a failure says which row broke. The accepted
 * cases settle which entry is chosen, how its bytes are repaired and how the title is cut from the
 * file name. The refused cases mostly start from one good entry and spoil a single property of it,
 * so that each error text has one cause.
 */
#include "src/ui/archives/archive_files/archive_extract.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <string>
#include <vector>

#include "src/ui/archives/archive_files/testing/zip_builder.h"

namespace tavik::archive_files {
namespace {

using archives::ArchiveSource;
using testing::build_zip;
using testing::ZipEntry;

// One message of 31 bytes; the wrong sizes declared further down are worked out from this length.
constexpr std::string_view kChat = "[01/02/2024, 10:00:00] Ann: hi\n";

// Sets is_zip whatever the name says, so a case can leave the name empty and still take the ZIP
// road.
PickedFile zip_file(std::string name, const std::vector<ZipEntry>& entries) {
  return PickedFile{std::move(name), true, build_zip(entries)};
}

// The order of the entries matters, since build_zip gets them as listed and several cases turn on
// which comes first. "WhatsApp Chat with WhatsApp Chat -  Team .zip" loses its extension, then
// both prefixes, then the outer spaces, and gives "Team". "WhatsApp Chat .zip" has nothing left
// after that, so the title falls back to "WhatsApp chat".
TEST(ExtractArchiveText, TakesTheTranscriptEntryAndTitlesItFromTheFileName) {
  const struct {
    const char* what;
    std::string name;
    std::vector<ZipEntry> entries;
    std::string text;
    std::string title;
  } cases[] = {
      {"a __MACOSX copy is skipped",
       "WhatsApp Chat - Grandma.zip",
       {{"__MACOSX/Chat/_chat.txt", "resource fork"}, {"Chat/_chat.txt", std::string(kChat)}},
       std::string(kChat),
       "Grandma"},
      {"the letter case of __MACOSX does not matter",
       "x.zip",
       {{"__macosx/_chat.txt", "fork"}, {"_CHAT.TXT", "upper"}},
       "upper",
       "x"},
      {"_chat.txt wins over an earlier .txt",
       "x.zip",
       {{"notes.txt", "notes"}, {"a/_chat.txt", "chat"}},
       "chat",
       "x"},
      {"else the first .txt", "x.zip", {{"notes.txt", "notes"}, {"a.txt", "a"}}, "notes", "x"},
      {"an encrypted _chat.txt is passed over for the next",
       "x.zip",
       {{.name = "_chat.txt", .data = "locked", .encrypted_flag = true}, {"Chat/_chat.txt", "chat"}},
       "chat",
       "x"},
      {"an encrypted _chat.txt and .txt leave the next .txt",
       "x.zip",
       {{.name = "_chat.txt", .data = "locked", .encrypted_flag = true},
        {.name = "notes.txt", .data = "locked", .encrypted_flag = true},
        {"a.txt", "a"}},
       "a",
       "x"},
      {"directories are skipped", "x.zip", {{"dir.txt/", ""}, {"dir\\", ""}, {"b.TXT", "b"}}, "b", "x"},
      {"no name: the entry's last part", "", {{"Chat/WhatsApp Chat with Bo.txt", "t"}}, "t", "Bo"},
      {"each prefix as often as it repeats, then trimmed",
       "WhatsApp Chat with WhatsApp Chat -  Team .zip",
       {{"_chat.txt", "t"}},
       "t",
       "Team"},
      {"nothing left", "WhatsApp Chat .zip", {{"_chat.txt", "t"}}, "t", "WhatsApp chat"},
      {"stored, not deflated",
       "x.zip",
       {{.name = "_chat.txt", .data = "stored", .deflate = false}},
       "stored",
       "x"},
      {"invalid UTF-8 is repaired",
       "x.zip",
       {{"_chat.txt",
         "a\xFF"
         "b"}},
       "a\xEF\xBF\xBD"
       "b",
       "x"},
      {"a byte-order mark is dropped and a cut character is one mark, as a picked text's",
       "x.zip",
       {{"_chat.txt",
         "\xEF\xBB\xBF"
         "caf\xC3"}},
       "caf\xEF\xBF\xBD",
       "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto out = extract_archive_text(ArchiveSource::WhatsApp, zip_file(c.name, c.entries));
    // Reading text or title from a result that holds an error is undefined, so this must stop the
    // test before the two checks below.
    ASSERT_TRUE(out.has_value()) << out.error();
    EXPECT_EQ(out->text, c.text);
    EXPECT_EQ(out->title, c.title);
  }
}

TEST(ExtractArchiveText, ChecksUtf8AcrossTheChunksItInflates) {
  // A character or a stray byte where one chunk of the inflated entry ends
  // and the next begins (chunks of 256 KiB).
  const std::string before(256 * 1024 - 1, 'a');
  // The filler is 262,143 bytes, one short of a chunk. In the first case C3 is thus the last byte
  // of chunk one and A9 the first of chunk two, and a check that looked at each chunk alone would
  // replace both. In the last case the entry ends inside a character, and its two bytes become one
  // mark.
  const struct {
    const char* what;
    std::string data;
    std::string text;
  } cases[] = {
      {"a character across the edge stays", before + "\xC3\xA9" + "b", before + "\xC3\xA9" + "b"},
      {"a four-byte one across it", before + "\xF0\x9F\x91\x8D", before + "\xF0\x9F\x91\x8D"},
      {"a stray byte at the edge is repaired", before + "\xFF" + "b", before + "\xEF\xBF\xBD" + "b"},
      {"a character cut at the very end", before + "\xE2\x82", before + "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto out = extract_archive_text(ArchiveSource::WhatsApp, zip_file("x.zip", {{"_chat.txt", c.data}}));
    ASSERT_TRUE(out.has_value()) << out.error();
    // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of over 256 KiB.
    EXPECT_TRUE(out->text == c.text);
  }
}

// Titles of text files follow narrower rules than those of a .zip: "WhatsApp Chat with " is cut
// but "WhatsApp Chat - " stays, and the spaces of " Trip " are kept. Only the last extension goes,
// so "Family.v2.txt" gives "Family.v2". Telegram's title does not come from the name at all here.
TEST(ExtractArchiveText, TextFilesKeepTheirTextAndGetTheSourcesTitle) {
  const struct {
    ArchiveSource source;
    std::string name;
    std::string title;
  } cases[] = {
      {ArchiveSource::WhatsApp, "WhatsApp Chat with Grandma.txt", "Grandma"},
      {ArchiveSource::WhatsApp, "WhatsApp Chat - Grandma.txt", "WhatsApp Chat - Grandma"},
      {ArchiveSource::WhatsApp, ".txt", "WhatsApp chat"},
      {ArchiveSource::WhatsApp, " Trip ", " Trip "},
      {ArchiveSource::Telegram, "result.json", "Telegram export"},
      {ArchiveSource::WeChat, "Family.v2.txt", "Family.v2"},
      {ArchiveSource::WeChat, "  .txt", "WeChat chat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stray FF must come back as it is: repairing a text file belongs to the step that reads
    // it, not to the extraction.
    auto out = extract_archive_text(c.source, PickedFile{c.name, false, "\xFF raw"});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->text, "\xFF raw");
    EXPECT_EQ(out->title, c.title);
  }
}

TEST(ExtractArchiveText, RefusesWhatItCannotOrMustNotUnpack) {
  const ZipEntry good{"_chat.txt", std::string(kChat)};
  std::string truncated = build_zip({good});
  // A ZIP reader finds the entries through a record at the very end of the file, so losing ten
  // bytes there spoils the archive though the entry's own data is whole.
  truncated.resize(truncated.size() - 10);
  ZipEntry encrypted = good;
  encrypted.encrypted_flag = true;
  ZipEntry bad_crc = good;
  // The data still inflates to its full length; the checksum alone disagrees.
  bad_crc.declared_crc = 0x12345678;
  ZipEntry short_entry = good;
  short_entry.deflate = false;
  // A stored entry that declares 4000 bytes and holds 31.
  short_entry.declared_size = 4000;
  ZipEntry short_deflated = good;
  // Declares 131 bytes where the stream inflates to 31.
  short_deflated.declared_size = static_cast<std::uint32_t>(kChat.size() + 100);
  ZipEntry long_deflated = good;
  // Declares 30 bytes where the stream inflates to 31, so the surplus is a single byte.
  long_deflated.declared_size = static_cast<std::uint32_t>(kChat.size() - 1);
  // In deflate the low three bits of the first byte give the block's header; FF sets them all,
  // which names the reserved block type, so inflating fails at once.
  const ZipEntry broken_stream{.name = "_chat.txt",
                               .data = std::string(64, '\xFF'),
                               .declared_size = 100,
                               .declared_crc = 0,
                               .data_is_deflated = true};
  // Inflates to one byte over the limit while declaring 1000, so a check of the header alone would
  // let it through.
  const std::string bomb = build_zip({testing::zero_filled_entry("_chat.txt", kMaxZipEntryBytes + 1, 1000)});
  // Holds ten bytes but declares 300,000,000, which is 286 MiB as the error text says. The a.txt
  // beside it shows that an oversized transcript is refused, not passed over for the next .txt as
  // an encrypted one is.
  const std::string huge =
      build_zip({testing::zero_filled_entry("_chat.txt", 10, 300'000'000), ZipEntry{"a.txt", "a"}});

  const struct {
    const char* what;
    ArchiveSource source;
    std::string bytes;
    std::string error_start;  // the whole text when it has no reason from the reader
    bool whole = false;
  } cases[] = {
      {"Telegram", ArchiveSource::Telegram, build_zip({good}),
       "Telegram exports use `result.json`, not a .zip. Open the export folder and upload the .json file "
       "directly.",
       true},
      {"WeChat", ArchiveSource::WeChat, build_zip({good}),
       "WeChat extracts are plain .txt files produced by a third-party tool such as MemoTrace / "
       "wechat-dump-rs / "
       "iMazing. Open the extractor's output folder and upload the .txt file directly.",
       true},
      {"declared 300 MB", ArchiveSource::WhatsApp, huge,
       "This .zip's chat file claims to be 286 MB uncompressed \u2014 too large to be a real chat export "
       "(limit "
       "200 MB). Refusing to decompress it.",
       true},
      {"no transcript", ArchiveSource::WhatsApp, build_zip({{"photo.jpg", "x"}, {"__MACOSX/_chat.txt", "x"}}),
       "No `_chat.txt` (or other .txt) found inside the .zip. Make sure this is a WhatsApp chat export.",
       true},
      {"an empty ZIP", ArchiveSource::WhatsApp, build_zip({}),
       "No `_chat.txt` (or other .txt) found inside the .zip. Make sure this is a WhatsApp chat export.",
       true},
      {"a bomb that declares 1000 bytes", ArchiveSource::WhatsApp, bomb, "Couldn't decompress zip entry: "},
      {"a short entry", ArchiveSource::WhatsApp, build_zip({short_entry}), "Couldn't decompress zip entry: "},
      {"a deflated entry shorter than its header says", ArchiveSource::WhatsApp, build_zip({short_deflated}),
       "Couldn't decompress zip entry: the entry is shorter than its header says", true},
      {"a deflated entry longer than its header says", ArchiveSource::WhatsApp, build_zip({long_deflated}),
       "Couldn't decompress zip entry: the entry is longer than its header says", true},
      {"a broken deflate stream", ArchiveSource::WhatsApp, build_zip({broken_stream}),
       "Couldn't decompress zip entry: "},
      {"a checksum mismatch", ArchiveSource::WhatsApp, build_zip({bad_crc}),
       "Couldn't decompress zip entry: "},
      // Said for what it is, not as a .zip without a transcript.
      {"an encrypted transcript alone", ArchiveSource::WhatsApp, build_zip({encrypted}),
       "The chat inside this .zip is password-protected, so it can't be read. Export the chat again "
       "without a password.",
       true},
      // Said to be cut short, not "Not a zip archive".
      {"a truncated file", ArchiveSource::WhatsApp, truncated,
       "Couldn't open .zip: the file is damaged or incomplete. If it was downloaded or copied, do it again "
       "and "
       "pick the new file.",
       true},
      {"the first half of a file", ArchiveSource::WhatsApp, build_zip({good}).substr(0, 40),
       "Couldn't open .zip: the file is damaged or incomplete. If it was downloaded or copied, do it again "
       "and "
       "pick the new file.",
       true},
      {"not a ZIP", ArchiveSource::WhatsApp, "just some text, not an archive", "Couldn't open .zip: "},
      {"no bytes: said to be empty, not searched for a transcript", ArchiveSource::WhatsApp, "",
       "Couldn't open .zip: the file is empty, so it is not a zip archive.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto out = extract_archive_text(c.source, PickedFile{"x.zip", true, c.bytes});
    // Prints the size of a text that should not be there, not the text, which could run to many
    // megabytes.
    ASSERT_FALSE(out.has_value()) << out->text.size();
    if (c.whole) {
      EXPECT_EQ(out.error(), c.error_start);
    } else {
      // The reader's own wording is not pinned, only that some reason follows the fixed start.
      EXPECT_TRUE(out.error().starts_with(c.error_start)) << out.error();
      EXPECT_GT(out.error().size(), c.error_start.size()) << "the reader's reason follows";
    }
  }
}

}  // namespace
}  // namespace tavik::archive_files
