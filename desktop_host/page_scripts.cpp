/*
 * Loads the page's script files whole into memory and hands them over as one PageScripts, stopping
 * at the first that cannot be opened.
 */
#include "desktop_host/page_scripts.h"

#include <fstream>
#include <iterator>

namespace tavik::desktop_host {

namespace {

std::expected<std::string, std::string> read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot read " + path.string());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::expected<PageScripts, std::string> load_page_scripts(const std::filesystem::path& resources) {
  const std::filesystem::path folder = resources / "page";
  auto core = read_text(folder / "interpreter_core.js");
  if (!core) return std::unexpected(core.error());
  auto payloads = read_text(folder / "event_payloads.js");
  if (!payloads) return std::unexpected(payloads.error());
  auto bindings = read_text(folder / "native_bindings.js");
  if (!bindings) return std::unexpected(bindings.error());
  auto eval = read_text(folder / "eval_channel.js");
  if (!eval) return std::unexpected(eval.error());
  // The values fill PageScripts by position, so their order must follow its fields. The newline
  // keeps the first line of the bindings from joining the last line of the payloads, where an
  // unterminated line comment would swallow it.
  return PageScripts{std::move(*core), *payloads + "\n" + *bindings, std::move(*eval)};
}

}  // namespace tavik::desktop_host
