/*
 * Checks the text of the composed scripts without running them: how values are quoted into the
 * leading constants, and in which order the pieces stand.
 */
#include "src/ui/file_viewer/scripts/file_viewer_scripts.h"

#include <gtest/gtest.h>

#include <string>

#include "src/ui/resumable_download/prelude/resumable_download_prelude.h"

namespace tavik::file_viewer {
namespace {

TEST(FileViewerScripts, ValuesWrittenIntoAScriptAreJsonStrings) {
  const std::string script = libarchive_entry_script("https://m.test/a\"b</script>", "docs/\"x\"\n.txt");
  EXPECT_TRUE(
      script.starts_with("const url = \"https://m.test/a\\\"b\\u003c/script>\";\n"
                         "const entryPath = \"docs/\\\"x\\\"\\n.txt\";\n"))
      << script.substr(0, 120);
  // Bytes that are no text cannot be quoted: the value is written empty.
  EXPECT_TRUE(libarchive_entry_script("https://m.test/\xff", "a").starts_with("const url = \"\";\n"));
  EXPECT_TRUE(convert_pdf_script("https://chat.test\"+alert(1)+\"")
                  .starts_with("const CHAT_API_BASE = \"https://chat.test\\\"+alert(1)+\\\"\";\n"));
}

TEST(FileViewerScripts, DownloadingScriptsRunAfterTheResumableDownloader) {
  for (const std::string& script :
       {zip_list_script(), zip_entry_download_script(), download_whole_file_script()}) {
    EXPECT_TRUE(script.starts_with(resumable_download::kResumableDownloadPrelude));
  }
  // The ZIP helpers come before the script that calls them.
  const std::string list = zip_list_script();
  // A missing prelude would give `npos`, the largest value, and so fail this comparison too.
  EXPECT_LT(list.find(ZIP_PRELUDE_JS), list.find(ZIP_LIST_JS));
  EXPECT_EQ(libarchive_list_script().find("window.__app_resumable_dl.fetch"), std::string::npos);
}

}  // namespace
}  // namespace tavik::file_viewer
