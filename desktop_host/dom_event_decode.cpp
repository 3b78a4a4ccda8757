/*
 * Turns the JSON text of a page event into a typed DomEvent. decode_dom_event reads the outer
 * record first (name, element, bubbles, data), maps the name to a payload kind, and lets payload()
 * pick the reader for that kind. The readers report bad input by throwing JsonFieldError, which
 * decode_dom_event catches and returns as an error string. Host files handed to drag and form
 * handlers are checked against state the host holds in the bindings, not taken from the page's
 * word.
 */
#include "desktop_host/dom_event_decode.h"
#include "desktop_host/mime.h"

#include <fmt/core.h>

#include <limits>
#include <utility>

#include "desktop_host/host_log.h"
#include "desktop_host/json_fields.h"
#include "src/models/strict_json.h"
#include "veltra/fatal.h"
#include "veltra/vdom/event_names.h"

namespace tavik::desktop_host {

namespace {

using nlohmann::json;

// A file record of a granted path; its content type follows the extension.
veltra::HostFileRecord host_file(std::string path) {
  // The type must be worked out before the path is moved into the record.
  std::string type = mime_for_path(path);
  return veltra::HostFileRecord{std::move(path), std::move(type)};
}

// Writes through references so that mouse, keyboard and touch records can share one reader for the
// same four fields.
void read_modifiers(const JsonFields& f, bool& alt, bool& ctrl, bool& meta, bool& shift) {
  alt = f.boolean("alt_key");
  ctrl = f.boolean("ctrl_key");
  meta = f.boolean("meta_key");
  shift = f.boolean("shift_key");
}

// Fills an existing record in place, so pointer, wheel and drag data get their mouse part from the
// same code and then add their own fields.
void read_mouse(const JsonFields& f, veltra::MouseData& m) {
  read_modifiers(f, m.alt_key, m.ctrl_key, m.meta_key, m.shift_key);
  m.button = f.i32("button");
  m.buttons = f.i32("buttons");
  m.client_x = f.number("client_x");
  m.client_y = f.number("client_y");
  m.offset_x = f.number("offset_x");
  m.offset_y = f.number("offset_y");
  m.page_x = f.number("page_x");
  m.page_y = f.number("page_y");
  m.screen_x = f.number("screen_x");
  m.screen_y = f.number("screen_y");
}

veltra::MouseData mouse(const JsonFields& f) {
  veltra::MouseData m;
  read_mouse(f, m);
  return m;
}

veltra::PointerData pointer(const JsonFields& f) {
  veltra::PointerData p;
  read_mouse(f, p);
  p.pointer_id = f.i32("pointer_id");
  p.width = f.number("width");
  p.height = f.number("height");
  p.pressure = f.number("pressure");
  p.tangential_pressure = f.number("tangential_pressure");
  p.tilt_x = f.i32("tilt_x");
  p.tilt_y = f.i32("tilt_y");
  p.twist = f.i32("twist");
  p.pointer_type = f.text("pointer_type");
  p.is_primary = f.boolean("is_primary");
  return p;
}

veltra::WheelData wheel(const JsonFields& f) {
  veltra::WheelData w;
  read_mouse(f, w);
  w.delta_x = f.number("delta_x");
  w.delta_y = f.number("delta_y");
  w.delta_z = f.number("delta_z");
  w.delta_mode = f.i32("delta_mode");
  return w;
}

veltra::KeyboardData keyboard(const JsonFields& f) {
  veltra::KeyboardData k;
  k.char_code = f.u32("char_code");
  k.is_composing = f.boolean("is_composing");
  k.key = f.text("key");
  read_modifiers(f, k.alt_key, k.ctrl_key, k.meta_key, k.shift_key);
  k.key_code = f.u32("key_code");
  k.location = f.u32("location");
  k.repeat = f.boolean("repeat");
  k.which = f.u32("which");
  k.code = f.text("code");
  return k;
}

// Takes the raw JSON value, unlike the readers above, because read_list applies it to the elements
// of an array.
veltra::TouchPoint touch_point(const json& value) {
  const JsonFields f(value);
  veltra::TouchPoint t;
  t.identifier = f.i32("identifier");
  t.client_x = f.number("client_x");
  t.client_y = f.number("client_y");
  t.page_x = f.number("page_x");
  t.page_y = f.number("page_y");
  t.screen_x = f.number("screen_x");
  t.screen_y = f.number("screen_y");
  t.radius_x = f.number("radius_x");
  t.radius_y = f.number("radius_y");
  t.rotation_angle = f.number("rotation_angle");
  t.force = f.number("force");
  return t;
}

veltra::TouchData touch(const JsonFields& f) {
  veltra::TouchData t;
  read_modifiers(f, t.alt_key, t.ctrl_key, t.meta_key, t.shift_key);
  t.touches = read_list(f.at("touches"), touch_point);
  t.changed_touches = read_list(f.at("changed_touches"), touch_point);
  t.target_touches = read_list(f.at("target_touches"), touch_point);
  return t;
}

// The page's description of a file; the bytes never travel.
veltra::FileRecord file_record(const json& value) {
  const JsonFields f(value);
  veltra::FileRecord r;
  r.path = f.text("path");
  r.size = f.i64("size");
  r.last_modified = f.i64("last_modified");
  r.content_type = f.text("content_type");
  return r;
}

veltra::DataTransferItem transfer_item(const json& value) {
  const JsonFields f(value);
  return {f.text("kind"), f.text("type_"), f.text("data")};
}

// The result holds two lists of files: data_transfer.files is what the page described, while
// d.files holds the files matched to the native drag. Unmatched files are missing from the second,
// so the lists can differ in length and must not be paired by index.
veltra::DragData drag(const JsonFields& f, const NativeDragState& native) {
  veltra::DragData d;
  // The mouse fields of a drag sit in a nested "mouse" object, not at the top level as in the
  // other mouse-like events.
  read_mouse(JsonFields(f.at("mouse")), d);
  const JsonFields transfer(f.at("data_transfer"));
  d.data_transfer.items = read_list(transfer.at("items"), transfer_item);
  d.data_transfer.files = read_list(transfer.at("files"), file_record);
  d.data_transfer.effect_allowed = transfer.text("effect_allowed");
  d.data_transfer.drop_effect = transfer.text("drop_effect");
  for (const veltra::FileRecord& file : d.data_transfer.files) {
    if (auto path = match_dropped_file(native.paths, file.path)) {
      // The path passed on is the one match_dropped_file returned, not the page's own text.
      d.files.push_back(host_file(std::move(*path)));
    } else {
      // A name no native drag carried: the page made it up.
      host_log()->warn("a dropped file matches no file of the native drag; it is left out");
    }
  }
  return d;
}

veltra::FormData form(const JsonFields& f, const FileGrants& grants) {
  veltra::FormData d;
  // find gives null for an absent field, so a missing "value" or "valid" leaves the default in
  // place instead of failing the event.
  if (const json* value = f.find("value")) d.value = read_string(*value);
  if (const json* valid = f.find("valid")) d.valid = read_bool(*valid);
  const json* values = f.find("values");
  // A form without "values" is accepted and has no entries; one whose "values" is not an array is
  // an error.
  if (values == nullptr) return d;
  if (!values->is_array()) fail_invalid_type(*values, "a sequence");
  for (const json& item : *values) {
    const JsonFields entry(item);
    veltra::FormValue v;
    v.key = entry.text("key");
    const json* text = entry.find("text");
    // The host's file panel answers a file entry with "text": null beside it.
    if (text != nullptr && text->is_null()) text = nullptr;
    // Text wins when an entry has both. {"key":"a","text":null,"file":{...}} takes the file
    // branch, and an entry with neither fails the whole event.
    if (text != nullptr) {
      v.text = read_string(*text);
    } else if (const json* file = entry.find("file")) {
      veltra::FileRecord record = file_record(*file);
      // The path must be one the host granted. An ungranted entry is skipped while the rest of the
      // form goes through, so a handler can see fewer entries than the page sent.
      if (!grants.granted(record.path)) {
        host_log()->warn("a form entry names a file the host did not produce; it is left out");
        continue;
      }
      // Only the path is kept from the page's record; its size, date and content type are dropped,
      // and the type is derived again from the path.
      v.file = host_file(std::move(record.path));
    } else {
      throw JsonFieldError{"a form entry holds neither a `text` nor a `file`"};
    }
    d.values.push_back(std::move(v));
  }
  return d;
}

std::array<double, 2> pair_of_numbers(const json& value) {
  if (!value.is_array()) fail_invalid_type(value, "an array of length 2");
  // [10] fails with "invalid length 1, expected an array of length 2".
  if (value.size() != 2)
    throw JsonFieldError{fmt::format("invalid length {}, expected an array of length 2", value.size())};
  return {read_number(value[0]), read_number(value[1])};
}

veltra::DomRect dom_rect(const json& value) {
  const JsonFields f(value);
  // The members are filled by position and all are numbers, so the compiler would not notice two
  // of them swapped; the order must follow DomRect's.
  return {f.number("x"),   f.number("y"),     f.number("width"),  f.number("height"),
          f.number("top"), f.number("right"), f.number("bottom"), f.number("left")};
}

veltra::EventPayload payload(veltra::EventKind kind, const DomEvent& event, const json& data,
                             const EventBindings& bindings) {
  using K = veltra::EventKind;
  // Handled before the data is wrapped for reading, so whatever the page sent as data for a
  // mounted event is not looked at. The handle comes from the host's binding and the element id.
  if (kind == K::Mounted) {
    // A missing binding is a mistake in the host's set-up rather than bad page input, so it ends
    // the program instead of becoming an error string. The drag and form cases below do the same.
    if (!bindings.element) veltra::fatal("decode_dom_event: no element handles are bound");
    return veltra::MountedData{bindings.element(event.element)};
  }
  const JsonFields f(data);
  switch (kind) {
    case K::Animation:
      return veltra::AnimationData{f.text("animation_name"), f.text("pseudo_element"),
                                   f.number("elapsed_time")};
    case K::Cancel:
      return veltra::CancelData{};
    case K::Clipboard:
      return veltra::ClipboardData{};
    case K::Composition:
      return veltra::CompositionData{f.text("data")};
    case K::Drag:
      if (bindings.drag == nullptr) veltra::fatal("decode_dom_event: no native drag state is bound");
      return drag(f, *bindings.drag);
    case K::Focus:
      return veltra::FocusData{};
    case K::Form:
      if (bindings.files == nullptr) veltra::fatal("decode_dom_event: no file grants are bound");
      return form(f, *bindings.files);
    case K::Image: {
      veltra::ImageData d;
      // Without "load_error" the record keeps its default.
      if (const json* error = f.find("load_error")) d.load_error = read_bool(*error);
      return d;
    }
    case K::Keyboard:
      return keyboard(f);
    case K::Media:
      return veltra::MediaData{};
    case K::Mounted:
      break;  // above
    case K::Mouse:
      return mouse(f);
    case K::Pointer:
      return pointer(f);
    case K::Resize:
      // Both arguments have the same type, so their order matters: border box first, then content
      // box.
      return veltra::ResizeData{pair_of_numbers(f.at("border_box_size")),
                                pair_of_numbers(f.at("content_box_size"))};
    case K::Scroll:
      return veltra::ScrollData{f.number("scroll_top"),   f.number("scroll_left"),
                                f.number("scroll_width"), f.number("scroll_height"),
                                f.number("client_width"), f.number("client_height")};
    case K::Selection:
      return veltra::SelectionData{};
    case K::Toggle:
      return veltra::ToggleData{};
    case K::Touch:
      return touch(f);
    case K::Transition:
      return veltra::TransitionData{f.text("property_name"), f.text("pseudo_element"),
                                    f.number("elapsed_time")};
    case K::Visible:
      return veltra::VisibleData{dom_rect(f.at("bounding_client_rect")), dom_rect(f.at("intersection_rect")),
                                 dom_rect(f.at("root_bounds")),          f.number("intersection_ratio"),
                                 f.boolean("is_intersecting"),           f.i64("time_ms")};
    case K::Wheel:
      return wheel(f);
  }
  // With no default branch in the switch, a compiler can warn when a new kind lacks a case; a
  // value that still gets through ends here.
  veltra::fatal("decode_dom_event: a payload kind without a decoder");
}

// Used for failures in the outer record. Payload failures get a longer message below that names
// the event and quotes its data.
std::unexpected<std::string> record_failure(std::string_view reason) {
  return std::unexpected(fmt::format("Failed to deserialize event record: {}", reason));
}

}  // namespace

std::expected<DomEvent, std::string> decode_dom_event(std::string_view json_text,
                                                      const EventBindings& bindings) {
  auto parsed = models::parse_json_bounded(json_text);
  if (!parsed) return record_failure(parsed.error());
  const json record = std::move(*parsed);
  DomEvent event;
  // Points into `record`, which therefore has to live until the function ends. After the first try
  // block it is never null, because a failure there returns.
  const json* data = nullptr;
  try {
    const JsonFields f(record);
    event.name = f.text("name");
    const json& element = f.at("element");
    // Refuses -1, 1.5 and "5". The range is then tested on the 64-bit value, since converting
    // straight to ElementId would cut a larger number down to some other element's id without any
    // sign.
    if (!element.is_number_unsigned()) fail_invalid_type(element, "an element id");
    if (element.get<std::uint64_t>() > std::numeric_limits<veltra::ElementId>::max()) {
      throw JsonFieldError{fmt::format("invalid value: {}, expected an element id", json_kind(element))};
    }
    event.element = element.get<veltra::ElementId>();
    event.bubbles = f.boolean("bubbles");
    data = &f.at("data");
  } catch (const JsonFieldError& e) {
    return record_failure(e.reason);
  }

  std::string reason;
  // The payload has a try block of its own so that its errors, like an unknown event name, reach
  // the message that includes the data.
  if (auto kind = veltra::event_kind_for(event.name)) {
    try {
      event.payload = payload(*kind, event, *data, bindings);
      return event;
    } catch (const JsonFieldError& e) {
      reason = e.reason;
    }
  } else {
    reason = "Unknown event type: " + event.name;
  }
  // The replace handler matters: by default dump throws on text that is not valid UTF-8, and
  // nothing here would catch that exception.
  return std::unexpected(fmt::format("Failed to deserialize event data for event {}:  {}\n'{}'", event.name,
                                     reason, data->dump(-1, ' ', false, json::error_handler_t::replace)));
}

}  // namespace tavik::desktop_host
