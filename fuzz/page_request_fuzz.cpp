// Arbitrary bytes as a request of a frame to the "veltra" scheme: the URI on
// the first line, the method on the second, "name: value" header lines up to
// an empty line, then the body. Besides not crashing: every request is
// answered exactly once, and a request without the window's token never
// reaches the event sink, the edit delivery, the file dialog or a registered
// handler.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "desktop_host/own_page_guard.h"
#include "desktop_host/page_protocol.h"

namespace {

using namespace tavik::desktop_host;

constexpr std::string_view kToken = "0123456789abcdef0123456789abcdef";

void check(bool ok) {
  if (!ok) std::abort();
}

struct CountingSink : EventSink {
  int events = 0;
  bool dispatch_event(DomEvent) override {
    ++events;
    return false;
  }
};

// Carries a one-byte batch in every answer it is asked for.
struct CountingEdits : AnsweredEdits {
  int applied = 0;
  int taken = 0;
  void batch_applied(std::uint64_t) override { ++applied; }
  std::optional<EditBatch> batch_for_answer() override {
    ++taken;
    return EditBatch{{0x00}, 1};
  }
};

std::string_view next_line(std::string_view& rest) {
  std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return line;
}

PageRequest request_of(std::string_view bytes) {
  PageRequest request;
  request.uri = std::string(next_line(bytes));
  request.method = std::string(next_line(bytes));
  while (!bytes.empty()) {
    std::string_view line = next_line(bytes);
    if (line.empty()) break;
    std::size_t colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? std::string_view{} : line.substr(colon + 1);
    if (value.starts_with(' ')) value.remove_prefix(1);
    request.headers.emplace_back(line.substr(0, colon), value);
  }
  request.body = std::string(bytes);
  return request;
}

// A small resource folder, made once per process and removed at its exit.
struct Resources {
  Resources()
      : folder(std::filesystem::temp_directory_path() / ("page_request_fuzz_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder / "assets");
    std::ofstream(folder / "assets" / "app.js") << "export const x = 1;\n";
    std::ofstream(folder / "assets" / "icon.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
  }
  ~Resources() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
};

std::filesystem::path resources() {
  static const Resources made;
  return made.folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static NativeDragState drag;
  static FileGrants files;
  CountingSink sink;
  CountingEdits edits;
  int dialogs = 0;
  int handled = 0;
  PageProtocol protocol;
  protocol.index_page = "<html></html>";
  protocol.page_token = std::string(kToken);
  protocol.resources = resources();
  protocol.events = &sink;
  protocol.answered_edits = &edits;
  protocol.event_bindings = {[](veltra::ElementId) { return nullptr; }, &drag, &files};
  protocol.file_dialog = [&](nlohmann::json, Responder respond) {
    ++dialogs;
    respond(PageResponse::text(200, "{}"));
  };
  protocol.asset_handlers["media"] = [&](const PageRequest&, Responder respond) {
    ++handled;
    respond(PageResponse::text(200, "ok"));
  };

  const PageRequest request = request_of(std::string_view(reinterpret_cast<const char*>(data), size));
  int answers = 0;
  handle_page_request(protocol, request, [&](PageResponse response) {
    ++answers;
    check(response.status >= 200 && response.status <= 599);
  });
  check(answers == 1);
  if (!from_own_page(request, kToken)) {
    check(sink.events == 0 && edits.applied == 0 && edits.taken == 0 && dialogs == 0 && handled == 0);
  }
  // A batch goes out only in the answer to an event that ran.
  check(edits.taken == sink.events);
  return 0;
}
