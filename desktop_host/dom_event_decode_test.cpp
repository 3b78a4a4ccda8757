/*
 * Feeds JSON event records to decode_dom_event and checks the typed payload, or the failure text,
 * that comes back. The fixture owns the drag state and the file grants and lends them to the
 * decoder by pointer, so a test first sets up the window's side (grants a path, records a native
 * drag) and then decodes. Most tests go through the fixture's decode(), which wraps a payload in a
 * well-formed record; the failure test passes raw text, because it also needs records that are
 * malformed. One wide payload is shared, and a test changes its own copy where it needs a special
 * value.
 */
#include "desktop_host/dom_event_decode.h"

#include <gtest/gtest.h>

#include "desktop_host/host_element.h"
#include "desktop_host/host_log.h"
#include "veltra/testing/log_capture.h"

namespace tavik::desktop_host {
namespace {

using nlohmann::json;
using K = veltra::EventKind;

// The coordinates mix fractions (10.5) with whole numbers (20), so both JSON number forms have to
// decode. meta_key is the one modifier set to true, which lets a test tell a value that was read
// from a default false.
json mouse_fields() {
  return {{"alt_key", false}, {"ctrl_key", false}, {"meta_key", true}, {"shift_key", false}, {"button", 0},
          {"buttons", 1},     {"client_x", 10.5},  {"client_y", 20},   {"offset_x", 1},      {"offset_y", 2},
          {"page_x", 10.5},   {"page_y", 20},      {"screen_x", 110},  {"screen_y", 220}};
}

// The edges agree with the origin and the size: right is 0 + 4 and bottom is 0 + 3. Since the two
// differ, a check that right is 4 also notices swapped edges.
json rect() {
  return {{"x", 0},   {"y", 0},     {"width", 4},  {"height", 3},
          {"top", 0}, {"right", 4}, {"bottom", 3}, {"left", 0}};
}

// Every field any kind reads, as the page writes them: each kind picks its
// own and ignores the rest.
json every_field() {
  // update() adds keys to the flat object and overwrites those already there. The groups merged
  // below share no key; a new field that reuses a name would silently change the value another
  // kind reads.
  json d = mouse_fields();
  d.update(json{{"delta_x", 0}, {"delta_y", -3}, {"delta_z", 0}, {"delta_mode", 0}});
  d.update(json{{"char_code", 0},
                {"is_composing", false},
                {"key", "Enter"},
                {"key_code", 13},
                {"location", 0},
                {"repeat", false},
                {"which", 13},
                {"code", "Enter"}});
  d.update(json{{"pointer_id", 1},
                {"width", 1},
                {"height", 1},
                {"pressure", 0.5},
                {"tangential_pressure", 0},
                {"tilt_x", 0},
                {"tilt_y", 0},
                {"twist", 0},
                {"pointer_type", "pen"},
                {"is_primary", true}});
  d.update(json{
      {"touches", json::array()}, {"changed_touches", json::array()}, {"target_touches", json::array()}});
  d.update(json{{"value", "typed"}, {"values", json::array()}});
  d.update(json{{"animation_name", "fade"},
                {"pseudo_element", ""},
                {"elapsed_time", 0.25},
                {"property_name", "opacity"}});
  // This is a field inside the payload, not the record's own "data" member, which holds the whole
  // payload. The composition check reads it back as "composed".
  d["data"] = "composed";
  d["mouse"] = mouse_fields();
  d["data_transfer"] = {
      {"items", json::array()}, {"files", json::array()}, {"effect_allowed", "all"}, {"drop_effect", "none"}};
  d["files"] = json::array();
  // nlohmann makes an object from a brace list only when each element is a pair that starts with a
  // string, so {4, 3} becomes the array [4, 3]. The two boxes hold different numbers, so reading
  // the wrong one shows.
  d.update(json{{"border_box_size", {4, 3}}, {"content_box_size", {2, 1}}, {"content_rect", rect()}});
  // time_ms does not fit in 32 bits, so a decoder that narrowed it would fail the check on the
  // visible event.
  d.update(json{{"bounding_client_rect", rect()},
                {"intersection_rect", rect()},
                {"root_bounds", rect()},
                {"intersection_ratio", 1},
                {"is_intersecting", true},
                {"time_ms", 1700000000000}});
  d.update(json{{"scroll_top", 5},
                {"scroll_left", 0},
                {"scroll_width", 100},
                {"scroll_height", 900},
                {"client_width", 100},
                {"client_height", 300}});
  return d;
}

// googletest builds a new fixture for each test, so a grant or a drag recorded in one test does
// not reach the next.
class DomEventDecodeTest : public ::testing::Test {
 protected:
  // The defaults 5 and true differ from DomEvent's own 0 and false, so a field the decoder forgot
  // to copy is noticed.
  std::expected<DomEvent, std::string> decode(const std::string& name, const json& data,
                                              std::uint64_t element = 5, bool bubbles = true) {
    // A nullptr payload becomes a JSON null under "data". The key is still present, which matters
    // because a record without it fails with "missing field `data`".
    json record = {{"name", name}, {"element", element}, {"bubbles", bubbles}, {"data", data}};
    return decode_dom_event(record.dump(), bindings_);
  }

  NativeDragState drag_;
  FileGrants files_;
  // The lambda makes a handle for whatever id it is given, so "mounted" decodes without a page.
  // The drag state and the grants are lent by address: what a test records after construction is
  // what the decoder sees.
  EventBindings bindings_{
      [](veltra::ElementId id) { return std::make_shared<HostElement>(id, PageLink{}, nullptr); }, &drag_,
      &files_};
};

// Each name gets the same payload, so the kind can only come from the name. Some neighbours are
// easy to misplace: "auxclick" is Pointer while "click" is Mouse, "error" is Image while "abort"
// is Media, and "select" is Selection while "change" is Form.
TEST_F(DomEventDecodeTest, EveryNameOfTheTableDecodesAsItsKind) {
  const std::pair<K, std::vector<std::string>> table[] = {
      {K::Animation, {"animationstart", "animationend", "animationiteration"}},
      {K::Clipboard, {"copy", "cut", "paste"}},
      {K::Composition, {"compositionstart", "compositionend", "compositionupdate"}},
      {K::Drag, {"drag", "dragend", "dragenter", "dragexit", "dragleave", "dragover", "dragstart", "drop"}},
      {K::Focus, {"focus", "focusout", "focusin", "blur"}},
      {K::Form, {"change", "input", "invalid", "reset", "submit"}},
      {K::Image, {"error", "load"}},
      {K::Keyboard, {"keydown", "keypress", "keyup"}},
      {K::Media,
       {"abort",   "canplay",    "canplaythrough", "durationchange", "emptied",        "encrypted",
        "ended",   "loadeddata", "loadedmetadata", "loadstart",      "pause",          "play",
        "playing", "progress",   "ratechange",     "seeked",         "seeking",        "stalled",
        "suspend", "timeupdate", "volumechange",   "waiting",        "interruptbegin", "interruptend",
        "loadend", "timeout"}},
      {K::Mouse,
       {"click", "contextmenu", "dblclick", "mousedown", "mouseenter", "mouseleave", "mousemove", "mouseout",
        "mouseover", "mouseup", "doubleclick"}},
      {K::Pointer,
       {"pointerdown", "pointermove", "pointerup", "pointercancel", "gotpointercapture", "lostpointercapture",
        "pointerenter", "pointerleave", "pointerover", "pointerout", "auxclick", "pointerlockchange",
        "pointerlockerror"}},
      {K::Resize, {"resize"}},
      {K::Scroll, {"scroll", "scrollend"}},
      {K::Selection, {"select", "selectstart", "selectionchange"}},
      {K::Toggle, {"toggle", "beforetoggle"}},
      {K::Touch, {"touchstart", "touchmove", "touchend", "touchcancel"}},
      {K::Transition, {"transitionend"}},
      {K::Visible, {"visible"}},
      {K::Wheel, {"wheel"}},
  };
  const json data = every_field();
  for (const auto& [kind, names] : table) {
    for (const std::string& name : names) {
      auto event = decode(name, data);
      // Stops the test at the first name that fails, because the lines below read through the
      // result and need it to hold an event.
      ASSERT_TRUE(event) << event.error();
      EXPECT_EQ(veltra::kind_of(event->payload), kind) << name;
      EXPECT_EQ(event->name, name);
      EXPECT_EQ(event->element, 5u);
      EXPECT_TRUE(event->bubbles);
    }
  }

  // "mounted" stands outside the table because its payload is null and its data comes from the
  // element binding. Id 7 instead of the default 5 shows that the handle is made for this record's
  // element, and false shows that the bubbles flag is carried over.
  auto mounted = decode("mounted", nullptr, 7, false);
  ASSERT_TRUE(mounted) << mounted.error();
  EXPECT_EQ(std::get<veltra::MountedData>(mounted->payload).element->id(), 7u);
  EXPECT_FALSE(mounted->bubbles);
}

TEST_F(DomEventDecodeTest, PayloadFieldsReachTheTypedData) {
  const json data = every_field();
  // "auxclick" decodes as a pointer event, so one payload has to deliver both the pointer's own
  // field and the mouse fields.
  auto pointer = std::get<veltra::PointerData>(decode("auxclick", data)->payload);
  EXPECT_EQ(pointer.pointer_type, "pen");
  EXPECT_EQ(pointer.client_x, 10.5);
  EXPECT_TRUE(pointer.meta_key);
  EXPECT_EQ(std::get<veltra::WheelData>(decode("wheel", data)->payload).delta_y, -3);
  EXPECT_EQ(std::get<veltra::KeyboardData>(decode("keyup", data)->payload).key_code, 13u);
  EXPECT_EQ(std::get<veltra::CompositionData>(decode("compositionend", data)->payload).data, "composed");
  // Index 0 of the content box is 2; the border box would have given 4.
  EXPECT_EQ(std::get<veltra::ResizeData>(decode("resize", data)->payload).content_box_size[0], 2);
  auto visible = std::get<veltra::VisibleData>(decode("visible", data)->payload);
  EXPECT_EQ(visible.time_ms, 1700000000000);
  EXPECT_EQ(visible.root_bounds.right, 4);
  EXPECT_EQ(std::get<veltra::ScrollData>(decode("scroll", data)->payload).scroll_height, 900);

  // An image reports nothing; a missing load_error is false.
  EXPECT_FALSE(std::get<veltra::ImageData>(decode("load", json::object())->payload).load_error);
  EXPECT_TRUE(std::get<veltra::ImageData>(decode("error", {{"load_error", true}})->payload).load_error);
}

// Payload failures name the event and end with the data dumped as compact JSON between quotes.
// Record failures give only the reason, as there may be no usable name or data to quote.
TEST_F(DomEventDecodeTest, FailuresSayWhatDidNotDecode) {
  struct Case {
    std::string record;
    std::string text;  // the whole failure text, or its start when `whole` is false
    // False where the text goes on with a data dump that the case does not spell out.
    bool whole = true;
  };
  // Only `key` is wrong and the other fields stay valid, so the reported reason must be its type
  // and not a missing field.
  json keydown = every_field();
  keydown["key"] = 5;
  // Names are case-sensitive: "Click" is unknown although "click" decodes. An element id must be a
  // JSON integer that fits in 32 unsigned bits: 1.0 is refused as a floating point number, and
  // 4294967296 is 2^32, one past the largest id. In the last case the name is unknown too, yet the
  // record error is expected, so the depth limit has to be applied before the name is looked up.
  const Case cases[] = {
      {R"({"name":"hashchange","element":1,"bubbles":true,"data":{"a":1}})",
       "Failed to deserialize event data for event hashchange:  Unknown event type: hashchange\n'{\"a\":1}'"},
      {R"({"name":"Click","element":1,"bubbles":true,"data":{}})",
       "Failed to deserialize event data for event Click:  Unknown event type: Click\n'{}'"},
      {R"({"name":"click","element":1,"bubbles":true,"data":null})",
       "Failed to deserialize event data for event click:  invalid type: null, expected a map\n'null'"},
      {R"({"name":"click","element":1,"bubbles":true,"data":{"button":0}})",
       "Failed to deserialize event data for event click:  missing field `alt_key`\n'{\"button\":0}'"},
      {R"({"name":"resize","element":1,"bubbles":true,"data":{"border_box_size":[1],"content_box_size":[1,2]}})",
       "Failed to deserialize event data for event resize:  invalid length 1, expected an array of length "
       "2\n",
       false},
      {R"({"name":"input","element":1,"bubbles":true,"data":{"values":[{"key":"a"}]}})",
       "Failed to deserialize event data for event input:  a form entry holds neither a `text` nor a `file`",
       false},
      {R"({"name":"input","element":1,"bubbles":true,"data":{"value":true}})",
       "Failed to deserialize event data for event input:  invalid type: boolean `true`, expected a string",
       false},
      {json{{"name", "keydown"}, {"element", 1}, {"bubbles", true}, {"data", keydown}}.dump(),
       "Failed to deserialize event data for event keydown:  invalid type: integer `5`, expected a "
       "string\n'{",
       false},
      {R"({"name":"click","element":null,"bubbles":true,"data":{}})",
       "Failed to deserialize event record: invalid type: null, expected an element id"},
      {R"({"name":"click","element":-1,"bubbles":true,"data":{}})",
       "Failed to deserialize event record: invalid type: integer `-1`, expected an element id"},
      {R"({"name":"click","element":1.0,"bubbles":true,"data":{}})",
       "Failed to deserialize event record: invalid type: floating point `1`, expected an element id"},
      {R"({"name":"click","element":4294967296,"bubbles":true,"data":{}})",
       "Failed to deserialize event record: invalid value: integer `4294967296`, expected an element id"},
      {R"({"name":"click","element":1,"bubbles":"yes","data":{}})",
       "Failed to deserialize event record: invalid type: string \"yes\", expected a boolean"},
      {R"({"name":"click","element":1,"bubbles":true})",
       "Failed to deserialize event record: missing field `data`"},
      {R"({"name":5,"element":1,"bubbles":true,"data":{}})",
       "Failed to deserialize event record: invalid type: integer `5`, expected a string"},
      {R"([1,2])", "Failed to deserialize event record: invalid type: sequence, expected a map"},
      {R"({"name":"click"} trailing)", "Failed to deserialize event record: the text is not one JSON value"},
      // Deep data under a name no table knows would be dumped into the failure text.
      {R"({"name":"x","element":1,"bubbles":true,"data":)" + std::string(100'000, '[') +
           std::string(100'000, ']') + "}",
       "Failed to deserialize event record: nested deeper than 128 levels"},
  };
  for (const Case& c : cases) {
    auto event = decode_dom_event(c.record, bindings_);
    // Cut to 80 characters because the deeply nested record is over 200,000 characters long and
    // would flood the test output.
    ASSERT_FALSE(event) << c.record.substr(0, 80);
    if (c.whole) {
      EXPECT_EQ(event.error(), c.text);
    } else {
      EXPECT_TRUE(event.error().starts_with(c.text)) << event.error();
    }
  }
}

TEST_F(DomEventDecodeTest, FormValuesAndTheFilesTheHostProduced) {
  // Must exist before the decoding whose warning the end of the test looks for.
  veltra::testing::LogCapture log(host_log());
  // Returns the form by value, since the decoded event is a temporary that is gone when the lambda
  // returns.
  auto value_of = [&](const json& data) {
    return std::get<veltra::FormData>(decode("input", data)->payload);
  };
  // The state travels as the string "true"; a JSON boolean in `value` is a decoding failure.
  EXPECT_EQ(value_of({{"value", "true"}}).value, "true");  // a checked checkbox
  // Form fields are optional, unlike the mouse fields: an empty object decodes to an empty value,
  // no entries and valid == false.
  veltra::FormData bare = value_of(json::object());
  EXPECT_EQ(bare.value, "");
  EXPECT_TRUE(bare.values.empty());
  EXPECT_FALSE(bare.valid);

  files_.grant("/home/u/photo.png");
  json file = {
      {"path", "/home/u/photo.png"}, {"size", 10}, {"last_modified", 1}, {"content_type", "image/png"}};
  // Differs from the granted file in its path alone, so the missing grant is the only reason to
  // refuse it.
  json invented = file;
  invented["path"] = "/etc/shadow";
  // The second entry has a null `text` beside its `file` and must count as a file entry. The third
  // is dropped with a warning while the form around it still decodes, so three entries become two.
  veltra::FormData form = value_of({{"value", ""},
                                    {"valid", true},
                                    {"values",
                                     {{{"key", "caption"}, {"text", "hi"}},
                                      // as the host's file panel answers it
                                      {{"key", "photo"}, {"text", nullptr}, {"file", file}},
                                      {{"key", "photo"}, {"file", invented}}}}});
  EXPECT_TRUE(form.valid);
  ASSERT_EQ(form.values.size(), 2u);
  EXPECT_EQ(form.values[0].key, "caption");
  EXPECT_EQ(form.values[0].text, "hi");
  EXPECT_FALSE(form.values[0].file);
  ASSERT_TRUE(form.values[1].file.has_value());
  EXPECT_EQ(form.values[1].file->path, "/home/u/photo.png");
  EXPECT_EQ(form.values[1].file->content_type, "text/html; charset=utf-8") << "the extension table's answer";
  // files() yields only the entries that hold a file: one of the two kept here.
  ASSERT_EQ(form.files().size(), 1u);
  EXPECT_EQ(form.files()[0].path, "/home/u/photo.png");
  EXPECT_TRUE(log.contains("a form entry names a file the host did not produce"));
}

TEST_F(DomEventDecodeTest, DroppedFilesTakeTheFullPathsOfTheNativeDropInThePagesOrder) {
  veltra::testing::LogCapture log(host_log());
  // The native order is b, a while the page lists a, b, c below. The result follows the page, so
  // files are matched by their last path part and not by position.
  record_native_drag(drag_, {NativeDragEvent::Kind::Drop, {"/home/u/docs/b.txt", "/tmp/a.txt"}, 5, 5});
  // A Leave without paths follows the Drop before the page's event is decoded; it must not wipe
  // the dropped paths.
  record_native_drag(drag_, {NativeDragEvent::Kind::Leave, {}, 0, 0});
  auto file = [](const std::string& name) {
    return json{
        {"path", name}, {"size", 3}, {"last_modified", 0}, {"content_type", "text/plain"}, {"name", name}};
  };
  json data = every_field();
  // The page knows bare names only, so `path` holds just "a.txt" until decoding fills in the full
  // path.
  data["data_transfer"]["files"] = {file("a.txt"), file("b.txt"), file("c.txt")};
  data["data_transfer"]["items"] = {{{"kind", "file"}, {"type_", "text/plain"}, {"data", "a.txt"}}};

  auto event = decode("drop", data);
  ASSERT_TRUE(event) << event.error();
  const auto& drop = std::get<veltra::DragData>(event->payload);
  std::vector<std::string> paths;
  for (const auto& file : drop.files) paths.push_back(file.path);
  // c.txt has no native counterpart: it is left out of the resolved files and logged, while
  // data_transfer still lists all three as the page sent them.
  EXPECT_EQ(paths, (std::vector<std::string>{"/tmp/a.txt", "/home/u/docs/b.txt"}));
  EXPECT_EQ(drop.data_transfer.files.size(), 3u);
  EXPECT_EQ(drop.data_transfer.items.at(0).data, "a.txt");
  EXPECT_EQ(drop.client_x, 10.5);
  EXPECT_TRUE(log.contains("a dropped file matches no file of the native drag"));
}

}  // namespace
}  // namespace tavik::desktop_host
