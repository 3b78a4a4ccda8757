/*
 * Sends requests through handle_page_request against a temporary resource folder and compares
 * status, body and headers, along with what reached the recording sink, the edit delivery and the
 * log. get() and the event helpers add the window's token, while foreign_get() sends the headers
 * as given, which is how the refusal tests speak for other frames. The fixture wires its sink,
 * drag state and file grants into the protocol by pointer; a test sets further handlers on
 * protocol_ before it sends.
 */
#include "desktop_host/page_protocol.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "desktop_host/assets.h"
#include "desktop_host/host_element.h"
#include "desktop_host/host_log.h"
#include "desktop_host/mime.h"
#include "veltra/testing/log_capture.h"

namespace tavik::desktop_host {
namespace {

namespace fs = std::filesystem;

// GLib allocates the encoded text, so it is copied into a string and then freed with g_free.
std::string base64(std::string_view text) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size());
  std::string out = encoded;
  g_free(encoded);
  return out;
}

// Keeps the dispatched events in order and returns `prevent`, so a test chooses the answer and can
// tell whether the sink was asked at all.
struct RecordingSink : EventSink {
  std::vector<DomEvent> events;
  bool prevent = false;
  bool dispatch_event(DomEvent event) override {
    events.push_back(std::move(event));
    return prevent;
  }
};

// The window's edit delivery as the event channel sees it.
struct FakeAnsweredEdits : AnsweredEdits {
  std::vector<std::uint64_t> applied;
  std::optional<EditBatch> next;
  void batch_applied(std::uint64_t batch_id) override { applied.push_back(batch_id); }
  // The exchange hands a batch out once; later answers carry none until a test sets `next` again.
  std::optional<EditBatch> batch_for_answer() override { return std::exchange(next, std::nullopt); }
};

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// A resource folder with a few files, and a secret beside it.
class PageProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder. What
    // an earlier run with the same id left behind is removed first.
    root_ = fs::temp_directory_path() / ("page_protocol_test_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    resources_ = root_ / "Resources";
    fs::create_directories(resources_ / "assets" / "folder");
    write(resources_ / "assets" / "app.js", "/* comment */ export const x = 1;\n");
    write(resources_ / "assets" / "style.css", "body { color: red; }\n");
    write(resources_ / "assets" / "icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    // The same name in capitals but with plain words inside, so neither its bytes nor its
    // extension marks it as an image.
    write(resources_ / "assets" / "ICON.SVG", "plain words");
    // The length is given because the bytes hold nulls, at which a plain string literal would end:
    // 4 + 4 + 4 + 4 = 16.
    write(resources_ / "assets" / "image.webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16));
    write(resources_ / "assets" / "notes.xyz", "plain words");
    write(resources_ / "assets" / "noext", "plain words");
    write(resources_ / "assets" / "a b.json", "{}");
    write(root_ / "secret.txt", "secret");
    // The link lies inside the folder but its target lies outside, so a check of the link's own
    // path alone would let it through.
    fs::create_symlink(root_ / "secret.txt", resources_ / "assets" / "link.txt");
    protocol_.index_page = "<html>page</html>";
    protocol_.page_token = kToken;
    protocol_.resources = resources_;
    protocol_.events = &sink_;
    // The first binding makes the element of a mounted event from its id; the others point at
    // members of this fixture.
    protocol_.event_bindings = {
        [](veltra::ElementId id) { return std::make_shared<HostElement>(id, PageLink{}, nullptr); }, &drag_,
        &files_};
  }
  void TearDown() override { fs::remove_all(root_); }

  static void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // A request of the window's own page, which carries the window's token.
  PageResponse get(const std::string& uri, std::vector<std::pair<std::string, std::string>> headers = {}) {
    // Spelled with capitals, unlike the constant "veltra-token", so these requests also rely on
    // header names matching in either case.
    headers.emplace_back("Veltra-Token", kToken);
    return foreign_get(uri, std::move(headers));
  }

  PageResponse foreign_get(const std::string& uri, std::vector<std::pair<std::string, std::string>> headers) {
    return send(PageRequest{uri, "GET", std::move(headers), ""});
  }

  PageResponse send(const PageRequest& request) {
    std::optional<PageResponse> out;
    // The answer is read as soon as the call returns, so the handlers that tests register must
    // respond before they return. A second answer fails the test here.
    handle_page_request(protocol_, request, [&](PageResponse r) {
      EXPECT_FALSE(out) << "answered twice";
      out = std::move(r);
    });
    EXPECT_TRUE(out) << "not answered: " << request.uri;
    // After a missing answer the test goes on with an empty response, so that the remaining rows
    // of a table still run.
    return out.value_or(PageResponse{});
  }

  // The default path has a doubled slash, which routing trims away before it compares the
  // channel's name.
  PageResponse event(const std::string& json, const std::string& uri = "veltra://index.html//__events") {
    return get(uri, {{"Veltra-Data", base64(json)}});
  }

  // An event whose record the page sent as the body.
  PageResponse event_in_body(const std::string& body,
                             std::vector<std::pair<std::string, std::string>> headers = {}) {
    headers.emplace_back("Veltra-Token", kToken);
    return send(PageRequest{"veltra://index.html/__events", "POST", std::move(headers), body});
  }

  // protocol_ is declared last and so destroyed first, before the sink, drag state and grants that
  // it points to. Its own file_grants stays null unless a test sets it; files_ serves the event
  // bindings.
  fs::path root_, resources_;
  RecordingSink sink_;
  NativeDragState drag_;
  FileGrants files_;
  PageProtocol protocol_;
};

TEST_F(PageProtocolTest, IndexPage) {
  // The query and the fragment are not part of the path, so all three URIs have the path "/".
  for (const char* uri : {"veltra://index.html/", "veltra://index.html/?a=b", "veltra://index.html/#x"}) {
    PageResponse r = get(uri);
    EXPECT_EQ(r.status, 200) << uri;
    EXPECT_EQ(r.body, "<html>page</html>");
    EXPECT_EQ(r.header("content-type"), "text/html");
    // Without this header a browser does not let scripts of another origin read the answer.
    EXPECT_FALSE(r.header("Access-Control-Allow-Origin"));
  }
}

TEST_F(PageProtocolTest, RoutingTable) {
  struct Case {
    std::string uri;
    int status;
    std::string body;
  };
  const std::string no_default = R"({"preventDefault":false})";
  const std::string focus = R"({"name":"focus","element":5,"bubbles":true,"data":{}})";
  // Slashes around the channel's name are trimmed, but the name must match whole: "__eventsx" is
  // looked up as a file and is missing. A folder exists but is no plain file, hence 500 and not
  // 404.
  const Case cases[] = {
      {"veltra://index.html/__events", 200, no_default},
      {"veltra://index.html//__events", 200, no_default},
      {"veltra://index.html/__events///", 200, no_default},
      {"veltra://index.html/__eventsx", 404, "Not Found"},
      {"veltra://index.html/assets/missing.js", 404, "Not Found"},
      {"veltra://index.html/assets/folder", 500, "Failed to serve asset"},
      {"veltra://index.html/assets/app.js", 200, "/* comment */ export const x = 1;\n"},
      {"veltra://index.html//assets//app.js?v=1", 200, "/* comment */ export const x = 1;\n"},
      {"veltra://index.html/assets/a%20b.json", 200, "{}"},
  };
  for (const auto& c : cases) {
    PageResponse r = event(focus, c.uri);
    EXPECT_EQ(r.status, c.status) << c.uri;
    EXPECT_EQ(r.body, c.body) << c.uri;
    EXPECT_FALSE(r.header("Access-Control-Allow-Origin")) << c.uri;
  }
  // All the rows sent the same focus record, but only the three that name the channel dispatched
  // it.
  EXPECT_EQ(sink_.events.size(), 3u);
}

TEST_F(PageProtocolTest, ThePdfPagesOriginServesItsOwnFilesAndNothingElse) {
  fs::create_directories(resources_ / "pdfjs" / "cmaps");
  write(resources_ / "pdfjs" / "viewer.html", "<html>pdf</html>");
  write(resources_ / "pdfjs" / "cmaps" / "UniGB-UCS2-H.bcmap", "cmap");
  struct Case {
    std::string uri;
    int status;
    std::string body;
  };
  // An empty path is refused before any file is looked up. "/__events" and "/assets/app.js" are
  // looked up below pdfjs, where neither exists, although app.js does exist in the resource
  // folder.
  const Case cases[] = {
      {"veltra://pdf-viewer/viewer.html?file=https%3A%2F%2Fm.test%2Fr.pdf", 200, "<html>pdf</html>"},
      {"veltra://pdf-viewer/cmaps/UniGB-UCS2-H.bcmap", 200, "cmap"},
      {"veltra://pdf-viewer/", 404, "Not Found"},  // not the window's page
      {"veltra://pdf-viewer/__events", 404, "Not Found"},
      {"veltra://pdf-viewer/assets/app.js", 404, "Not Found"},
      {"veltra://pdf-viewer/../assets/app.js", 404, "Not Found"},      // not the folder beside
      {"veltra://pdf-viewer/%2E%2E/assets/app.js", 404, "Not Found"},  // the dots never climb out
  };
  for (const auto& c : cases) {
    // Even with the window's token: that host has no channel.
    PageResponse r = event(R"({"name":"focus","element":5,"bubbles":true,"data":{}})", c.uri);
    EXPECT_EQ(r.status, c.status) << c.uri;
    EXPECT_EQ(r.body, c.body) << c.uri;
  }
  // The rows carried a sound record and the right token, so an empty sink shows that the host, not
  // the guard, kept the events out.
  EXPECT_TRUE(sink_.events.empty());
  EXPECT_EQ(get("veltra://index.html/pdfjs/viewer.html").status, 200)
      << "a static file of the window's origin";
}

TEST_F(PageProtocolTest, ContentTypes) {
  struct Case {
    std::string path;
    std::string type;
  };
  // icon.svg gets its type without the charset that the extension table gives svg, so here the
  // bytes decide. The plain words of ICON.SVG decide nothing, and its capitals miss the table, so
  // it gets the type of an unknown extension, as notes.xyz does.
  const Case cases[] = {
      {"/assets/app.js", "text/javascript; charset=utf-8"},  // not mistaken for C by its comment
      {"/assets/style.css", "text/css; charset=utf-8"},
      {"/assets/icon.svg", "image/svg+xml"},
      {"/assets/ICON.SVG", "text/html; charset=utf-8"},
      {"/assets/image.webp", "image/webp"},
      {"/assets/notes.xyz", "text/html; charset=utf-8"},
      {"/assets/noext", "application/octet-stream"},
      {"/assets/a%20b.json", "application/json; charset=utf-8"},
  };
  for (const auto& c : cases) {
    PageResponse r = get("veltra://index.html" + c.path);
    EXPECT_EQ(r.status, 200) << c.path;
    EXPECT_EQ(r.header("Content-Type"), c.type) << c.path;
  }
}

TEST(Mime, ExtensionTable) {
  // An extension outside the table gives text/html, while no extension gives
  // application/octet-stream. The match minds case, so "JS" counts as unknown. "png" is not in the
  // table either: images are known by their bytes.
  const std::pair<const char*, const char*> cases[] = {
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json; charset=utf-8"},
      {"svg", "image/svg+xml; charset=utf-8"},
      {"html", "text/html; charset=utf-8"},
      {"bin", "application/octet-stream"},
      {"csv", "text/csv"},
      {"ico", "image/vnd.microsoft.icon"},
      {"jsonld", "application/ld+json"},
      {"rtf", "application/rtf"},
      {"mp4", "video/mp4"},
      {"JS", "text/html; charset=utf-8"},
      {"png", "text/html; charset=utf-8"},
      {"", "application/octet-stream"},
  };
  for (const auto& [ext, type] : cases) EXPECT_EQ(mime_for_extension(ext), type) << ext;
  // Recognized bytes win over the extension, which alone would give application/octet-stream for
  // "bin". The length of 8 is given because the text begins with a null.
  EXPECT_EQ(content_type_for_file("x.bin", std::string_view("\0asm\1\0\0\0", 8)), "application/wasm");
  EXPECT_EQ(content_type_for_file("page.txt", "<!DOCTYPE html><html></html>"), "text/html");
  // A dropped or chosen file's type: the last extension of its last component.
  EXPECT_EQ(mime_for_path("/home/u/app.min.js"), "text/javascript; charset=utf-8");
  // The dot belongs to the folder "u.v2", so README has no extension.
  EXPECT_EQ(mime_for_path("/home/u.v2/README"), "application/octet-stream");
  // An extension that is not UTF-8 counts as none, not as an unknown one, which would give
  // text/html.
  EXPECT_EQ(mime_for_path("/home/u/x.\xFF"), "application/octet-stream");
}

TEST_F(PageProtocolTest, NothingOutsideTheResourceFolderIsServed) {
  veltra::testing::LogCapture log(host_log());
  // An absolute path that does exist on the disk: it is taken as a name below the resource folder,
  // where nothing lies under it, hence 404.
  const std::string secret = (root_ / "secret.txt").string();
  struct Case {
    std::string path;
    int status;
  };
  // Rows with percent escapes get the same 403 as plain dots, so the check has to see the decoded
  // path. A null byte is refused because file calls would end the name there and open "app.js".
  const Case cases[] = {
      {"/../secret.txt", 403},
      {"/assets/../../secret.txt", 403},
      {"/assets/%2e%2e/%2E%2E/secret.txt", 403},
      {"/assets/..%2f..%2fsecret.txt", 403},
      {"/assets/app.js%00.png", 403},
      {"/assets/link.txt", 403},  // a link that points out of the folder
      {secret, 404},              // absolute paths name files inside the folder only
      {"/etc/passwd", 404},
      {"/assets/%ff.js", 500},  // not UTF-8
  };
  for (const auto& c : cases) {
    PageResponse r = read_asset_response(resources_, c.path);
    EXPECT_EQ(r.status, c.status) << c.path;
    // This also fails when an answer repeats the requested path, since "secret.txt" holds the
    // word.
    EXPECT_EQ(r.body.find("secret"), std::string::npos) << c.path;
    // Through the scheme, where the URI parser may already have removed dot segments.
    r = get("veltra://index.html" + c.path);
    EXPECT_NE(r.status, 200) << c.path;
    EXPECT_EQ(r.body.find("secret"), std::string::npos) << c.path;
  }
  EXPECT_TRUE(log.contains("refused an asset path")) << log.text();
}

// Opening a FIFO would freeze the window: only plain files are served.
TEST_F(PageProtocolTest, AFifoInTheResourceFolderIsNotOpened) {
  // Nothing writes to this pipe, so a blocking open for reading would never return: a broken check
  // shows as a test that hangs.
  ASSERT_EQ(::mkfifo((resources_ / "assets" / "pipe.js").c_str(), 0600), 0);
  EXPECT_EQ(get("veltra://index.html/assets/pipe.js").status, 500);
}

TEST_F(PageProtocolTest, EventChannelAnswersWhetherToPreventTheDefault) {
  const std::string keydown = R"({"name":"keydown","element":5,"bubbles":true,"data":{"char_code":0,
      "is_composing":false,"key":"a","alt_key":false,"ctrl_key":true,"meta_key":false,"key_code":65,
      "shift_key":false,"location":0,"repeat":false,"which":65,"code":"KeyA"}})";
  EXPECT_EQ(event(keydown).body, R"({"preventDefault":false})");
  sink_.prevent = true;
  EXPECT_EQ(event(keydown).body, R"({"preventDefault":true})");
  // Both keydowns reached the sink; `prevent` changes the answer, not the dispatch.
  ASSERT_EQ(sink_.events.size(), 2u);
  EXPECT_EQ(sink_.events[0].name, "keydown");
  EXPECT_EQ(sink_.events[0].element, 5u);
  EXPECT_TRUE(sink_.events[0].bubbles);
  // std::get throws when the payload is of another type, so this also checks that the event's name
  // chose keyboard data.
  const auto& key = std::get<veltra::KeyboardData>(sink_.events[0].payload);
  EXPECT_EQ(key.code, "KeyA");
  EXPECT_TRUE(key.ctrl_key);

  // The page blocks on every event answer, a refused record's too; not on an asset.
  EXPECT_TRUE(event(keydown).page_waits);
  EXPECT_TRUE(event("not json").page_waits);
  EXPECT_FALSE(get("veltra://index.html/assets/app.js").page_waits);

  // Its data is null: the element comes from the binding set in SetUp, which makes one with the
  // record's id, 3.
  const std::string mounted = R"({"name":"mounted","element":3,"bubbles":false,"data":null})";
  EXPECT_EQ(event(mounted).status, 200);
  EXPECT_EQ(std::get<veltra::MountedData>(sink_.events.back().payload).element->id(), 3u);
}

TEST_F(PageProtocolTest, ALargeRecordInTheBodyIsDispatchedAsOneInTheHeader) {
  veltra::testing::LogCapture log(host_log());
  // 3000 bytes of ASCII, then a two-byte and a four-byte character, 3006 bytes in all. The value
  // must come back byte for byte.
  const std::string text = std::string(3000, 'a') + "\xC3\xA9\xF0\x9F\x98\x80";
  const std::string input = R"({"name":"input","element":4,"bubbles":true,"data":{"value":")" + text +
                            R"(","values":[],"valid":true}})";
  // With `prevent` set, an answer of false further down shows that the sink was not asked.
  sink_.prevent = true;
  PageResponse r = event_in_body(input);
  EXPECT_EQ(r.body, R"({"preventDefault":true})");
  EXPECT_TRUE(r.page_waits);
  ASSERT_EQ(sink_.events.size(), 1u);
  EXPECT_EQ(sink_.events[0].element, 4u);
  EXPECT_EQ(std::get<veltra::FormData>(sink_.events[0].payload).value, text);

  // The header, where the page sent one, is the record.
  const std::string click = R"({"name":"mounted","element":3,"bubbles":false,"data":null})";
  // The body could not be decoded, so a dispatched event proves that the header was read in its
  // place.
  event_in_body("not json", {{"veltra-data", base64(click)}});
  ASSERT_EQ(sink_.events.size(), 2u);
  EXPECT_EQ(sink_.events[1].name, "mounted");

  // A body that is not UTF-8 or not a record runs no handler.
  EXPECT_EQ(event_in_body("{\"name\":\"\xff\"}").body, R"({"preventDefault":false})");
  EXPECT_TRUE(log.contains("the event record's body is not valid utf-8"));
  EXPECT_EQ(event_in_body("not json").body, R"({"preventDefault":false})");
  // Neither of the two bad bodies added an event.
  EXPECT_EQ(sink_.events.size(), 2u);
}

TEST_F(PageProtocolTest, EventAnswersCarryTheBatchTheHandlersCaused) {
  FakeAnsweredEdits edits;
  protocol_.answered_edits = &edits;
  const std::string click = R"({"name":"mounted","element":3,"bubbles":false,"data":null})";
  EXPECT_EQ(event(click).body, R"({"preventDefault":false})");  // nothing to carry

  // A batch of up to 1 MiB of Base64 comes in a header, a larger one in the body.
  edits.next = EditBatch{{0xfb, 0xff, 0x00}, 7};
  sink_.prevent = true;
  PageResponse small = event(click);
  EXPECT_EQ(small.body, R"({"preventDefault":true,"batch_id":7})");
  // The bits of fb ff 00 split into 62, 63, 60 and 0, which are "+", "/", "8" and "A" in the
  // standard alphabet. The page must decode that one and not the URL-safe one.
  EXPECT_EQ(small.header("veltra-edits"), "+/8A");
  // 3 << 18 is 786432 bytes; Base64 makes 4 characters of 3 bytes, so 1048576 characters, exactly
  // 1 << 20, and the header still takes them.
  edits.next = EditBatch{std::vector<std::uint8_t>(3 << 18, 0xff), 8};
  PageResponse at_limit = event(click);
  EXPECT_EQ(at_limit.header("veltra-edits"), std::string(1 << 20, '/'));
  // One byte more adds a padded group of four, "/w==", which passes the limit and moves the batch
  // into the body.
  edits.next = EditBatch{std::vector<std::uint8_t>((3 << 18) + 1, 0xff), 9};
  PageResponse large = event(click);
  EXPECT_FALSE(large.header("veltra-edits"));
  EXPECT_EQ(large.body,
            R"({"preventDefault":true,"batch_id":9,"edits":")" + std::string(1 << 20, '/') + "/w==\"}");

  // What the page says it applied is released before the handlers run;
  // anything but a decimal id is ignored.
  for (const char* applied : {"6", "18446744073709551615", "", "-1", "7x", "18446744073709551616", " 7"}) {
    get("veltra://index.html/__events", {{"veltra-data", base64(click)}, {"veltra-applied", applied}});
  }
  // 18446744073709551615 is the largest 64-bit value and is taken; the number one above it does
  // not fit and is ignored like the empty, signed and spaced ones.
  EXPECT_EQ(edits.applied, (std::vector<std::uint64_t>{6, 18446744073709551615u}));

  // An event that does not decode neither releases nor carries a batch.
  edits.next = EditBatch{{0x00}, 8};
  PageResponse bad =
      get("veltra://index.html/__events", {{"veltra-data", base64("not json")}, {"veltra-applied", "7"}});
  // Batch 8 was waiting, but the answer names no batch_id.
  EXPECT_EQ(bad.body, R"({"preventDefault":false})");
  // The count stays at 2 although "7" is a valid id: the record is decoded before the applied
  // batch is released.
  EXPECT_EQ(edits.applied.size(), 2u);
}

TEST_F(PageProtocolTest, FileDialogAnswersGrantTheChosenFiles) {
  // Without grants the dialog's responder is passed on unwrapped and nothing is granted.
  protocol_.file_grants = std::make_shared<FileGrants>();
  protocol_.file_dialog = [](nlohmann::json request, Responder respond) {
    // The answer is the request with values added, so it still holds target_name "upload". Of the
    // two entries, the grant goes to the one whose key equals that name.
    request["values"] = {{{"key", "other"}, {"text", nullptr}, {"file", {{"path", "/page/invented"}}}},
                         {{"key", "upload"}, {"text", nullptr}, {"file", {{"path", "/home/u/chosen.png"}}}}};
    respond(PageResponse::text(200, request.dump()));
  };
  get("veltra://index.html/__file_dialog",
      {{"x-veltra-data", base64(R"({"target":3,"target_name":"upload"})")}});
  EXPECT_TRUE(protocol_.file_grants->granted("/home/u/chosen.png"));
  EXPECT_FALSE(protocol_.file_grants->granted("/page/invented"));
}

TEST_F(PageProtocolTest, BadEventRecordsAreLoggedAndAnsweredWithoutPreventingTheDefault) {
  veltra::testing::LogCapture log(host_log());
  // The sink would prevent the default if it were asked, so the false answers below show that no
  // event reached it.
  sink_.prevent = true;
  // In turn: an element that is null, one below zero, a flag that is no boolean, missing data, and
  // text that is no JSON. The status stays 200, since the page waits for an answer it can read.
  for (const char* bad : {R"({"name":"click","element":null,"bubbles":true,"data":{}})",
                          R"({"name":"click","element":-1,"bubbles":true,"data":{}})",
                          R"({"name":"click","element":1,"bubbles":"yes","data":{}})",
                          R"({"name":"click","element":1,"bubbles":true})", "not json"}) {
    PageResponse r = event(bad);
    EXPECT_EQ(r.status, 200) << bad;
    EXPECT_EQ(r.body, R"({"preventDefault":false})") << bad;
  }
  EXPECT_TRUE(sink_.events.empty());
  EXPECT_TRUE(log.contains("Failed to deserialize event record"));

  struct Header {
    std::vector<std::pair<std::string, std::string>> headers;
    std::string logged;
  };
  // The body is empty here, so a missing header leaves no record at all. "YWJj" is already a whole
  // group, and the extra "=" makes it invalid: padding is checked strictly.
  const Header headers[] = {
      {{}, "veltra-data header not set"},
      {{{"veltra-data", "\xff\xfe"}}, "veltra-data header is not a valid (utf-8) string"},
      {{{"veltra-data", "not base64!"}}, "veltra-data header is not a base64 string"},
      {{{"veltra-data", "YWJj="}}, "veltra-data header is not a base64 string"},
  };
  for (const auto& h : headers) {
    PageResponse r = get("veltra://index.html/__events", h.headers);
    EXPECT_EQ(r.body, R"({"preventDefault":false})");
    EXPECT_TRUE(log.contains(h.logged)) << h.logged;
  }
}

TEST_F(PageProtocolTest, EventsBeforeTheWindowIsReady) {
  veltra::testing::LogCapture log(host_log());
  // The sink is null until the window is ready; a sound record is then logged and answered, not
  // kept for later.
  protocol_.events = nullptr;
  EXPECT_EQ(event(R"({"name":"click","element":1,"bubbles":true,"data":{}})").body,
            R"({"preventDefault":false})");
  EXPECT_TRUE(log.contains("before the window was ready"));
}

TEST_F(PageProtocolTest, FileDialogHeaderSteps) {
  veltra::testing::LogCapture log(host_log());
  std::optional<nlohmann::json> asked;
  protocol_.file_dialog = [&](nlohmann::json request, Responder respond) {
    asked = request;
    respond(PageResponse::text(200, "{}"));
  };
  EXPECT_EQ(get("veltra://index.html//__file_dialog", {{"x-veltra-data", base64(R"({"target":3})")}}).status,
            200);
  // The handler gets the decoded object, not the header's text.
  EXPECT_EQ(asked, nlohmann::json({{"target", 3}}));

  // The rows fail one step later each: no header, no Base64, no JSON. The last one has matching
  // brackets but nests 100,000 deep, and is refused like broken JSON.
  const std::pair<std::vector<std::pair<std::string, std::string>>, std::string> failures[] = {
      {{}, "Failed to get x-veltra-data header"},
      {{{"x-veltra-data", "%%%"}}, "Failed to decode x-veltra-data header from base64"},
      {{{"x-veltra-data", base64("{nope")}}, "Failed to parse x-veltra-data header as JSON"},
      {{{"x-veltra-data", base64(std::string(100'000, '[') + std::string(100'000, ']'))}},
       "Failed to parse x-veltra-data header as JSON"},
  };
  for (const auto& [h, text] : failures) {
    EXPECT_EQ(get("veltra://index.html/__file_dialog", h).status, 400) << text;
    EXPECT_TRUE(log.contains("Failed to handle file dialog request: " + text)) << text;
  }
}

TEST_F(PageProtocolTest, RegisteredHandlerTakesItsFirstSegment) {
  protocol_.asset_handlers["media"] = [](const PageRequest& request, Responder respond) {
    respond(PageResponse::text(200, "handled " + request.uri));
  };
  // The handler receives the whole URI, its own segment included, and has to take the rest of the
  // path from it.
  EXPECT_EQ(get("veltra://index.html/media/a/b").body, "handled veltra://index.html/media/a/b");
  // The segment is compared whole, so "mediax" goes to the static files, where it is missing.
  EXPECT_EQ(get("veltra://index.html/mediax/a").status, 404);
}

// Any frame may send requests to our scheme, sandboxed ones (origin "null")
// and embedded players included: only the page's own scripts know the token.
TEST_F(PageProtocolTest, ChannelsAndHandlersAnswerOnlyTheOwnPage) {
  veltra::testing::LogCapture log(host_log());
  // The flags show that a refused request stops before the handler runs, which the status alone
  // would not tell.
  bool dialog_ran = false;
  bool handler_ran = false;
  protocol_.file_dialog = [&](nlohmann::json, Responder respond) {
    dialog_ran = true;
    respond(PageResponse::text(200, "{}"));
  };
  protocol_.asset_handlers["media"] = [&](const PageRequest&, Responder respond) {
    handler_ran = true;
    respond(PageResponse::text(200, "handled"));
  };
  using Headers = std::vector<std::pair<std::string, std::string>>;
  const std::string focus = base64(R"({"name":"focus","element":1,"bubbles":true,"data":{}})");
  // The tokens are missing, empty, one character short and one too long; then the right token
  // comes with a foreign origin. The last row names the page's origin first and "null" second, so
  // a check of the first Origin alone would let it pass.
  const Headers foreign[] = {
      {},
      {{"Veltra-Token", ""}},
      {{"Veltra-Token", std::string(kToken).substr(1)}},
      {{"Veltra-Token", std::string(kToken) + "0"}},
      {{"Veltra-Token", kToken}, {"Origin", "null"}},
      {{"Veltra-Token", kToken}, {"Origin", "https://player.video.test"}},
      {{"Veltra-Token", kToken}, {"Origin", "veltra://index.html"}, {"origin", "null"}},
  };
  for (const Headers& headers : foreign) {
    for (const char* uri : {"veltra://index.html/__events", "veltra://index.html/__file_dialog",
                            "veltra://index.html/media/ab"}) {
      // Both channels get the headers they need, so the own-page check is the only reason left for
      // a refusal.
      Headers sent = headers;
      sent.emplace_back("veltra-data", focus);
      sent.emplace_back("x-veltra-data", base64(R"({"target":3})"));
      PageResponse r = foreign_get(uri, sent);
      EXPECT_EQ(r.status, 403) << uri;
      EXPECT_EQ(r.body, "Forbidden") << uri;
    }
  }
  EXPECT_TRUE(sink_.events.empty());
  EXPECT_FALSE(dialog_ran);
  EXPECT_FALSE(handler_ran);
  EXPECT_TRUE(log.contains("refused a request that is not the page's own")) << log.text();

  // The page's own requests, with or without the origin named.
  EXPECT_EQ(
      get("veltra://index.html/__events", {{"veltra-data", focus}, {"Origin", "veltra://index.html"}}).status,
      200);
  // The single event comes from the page's own request just above; the foreign ones left none.
  EXPECT_EQ(sink_.events.size(), 1u);
  EXPECT_EQ(get("veltra://index.html/media/ab").body, "handled");

  // An empty window token matches nobody.
  protocol_.page_token.clear();
  // The header equals the window's token here, both being empty, so a plain comparison would let
  // the request in.
  EXPECT_EQ(foreign_get("veltra://index.html/media/ab", {{"Veltra-Token", ""}}).status, 403);

  // The page and its static assets are no secret.
  EXPECT_EQ(foreign_get("veltra://index.html/", {{"Origin", "null"}}).status, 200);
  EXPECT_EQ(foreign_get("veltra://index.html/assets/app.js", {}).status, 200);
}

}  // namespace
}  // namespace tavik::desktop_host
