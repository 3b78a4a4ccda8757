#pragma once
// Typed event data: one struct per payload kind of the DOM events the page
// reports, and Event<D>, which a handler receives. The host decodes the
// page's records into an EventPayload and hands it to VirtualDom::handle_event.
//
// Coordinates and sizes are CSS pixels; fields that the page did not send keep
// their defaults.

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "veltra/task.h"
#include "veltra/vdom/host_element.h"

namespace veltra {

// The payload kinds, in the order of the runtime's conversion interface.
enum class EventKind : std::uint8_t {
  Animation,
  Cancel,
  Clipboard,
  Composition,
  Drag,
  Focus,
  Form,
  Image,
  Keyboard,
  Media,
  Mounted,
  Mouse,
  Pointer,
  Resize,
  Scroll,
  Selection,
  Toggle,
  Touch,
  Transition,
  Visible,
  Wheel,
};

// A file the native side can read by path.
// A file the host let the page name (its own dialog's choice or a native
// drag), known by its path only: each operation reads the file system anew
// (host_file.cpp). The host fills `content_type` from the path's extension.
struct HostFileRecord {
  std::string path;
  std::string content_type;
  bool operator==(const HostFileRecord&) const = default;

  // The last component of the path (bytes that are not UTF-8 replaced).
  std::string name() const;
  // 0 when the metadata cannot be read.
  std::uint64_t size() const;
  // Whole seconds since the Unix epoch; 0 when unavailable.
  std::int64_t last_modified() const;
  // The whole file, read on the worker pool; the error is the I/O failure.
  Task<std::expected<std::string, std::string>> read_bytes() const;
  // The whole file as UTF-8 text; invalid UTF-8 is an error too.
  Task<std::expected<std::string, std::string>> read_text() const;
  // The whole file when it holds at most `limit` bytes, read on the worker
  // pool. A larger file is refused from its size before a byte is read, and
  // one that grows past `limit` while it is read is refused too.
  struct ReadError {
    std::string message;
    bool too_large = false;
  };
  Task<std::expected<std::string, ReadError>> read_bytes_up_to(std::uint64_t limit) const;
};

// A file as the page describes it (its name, or a full path from the host's
// file dialog); the page never sends file bytes.
struct FileRecord {
  std::string path;
  std::int64_t size = 0;
  std::int64_t last_modified = 0;  // Unix milliseconds
  std::string content_type;
};

struct MouseData {
  bool alt_key = false, ctrl_key = false, meta_key = false, shift_key = false;
  std::int32_t button = 0;   // 0 main, 1 auxiliary, 2 secondary, 3 back, 4 forward
  std::int32_t buttons = 0;  // held: 1 main, 2 secondary, 4 auxiliary, 8 back, 16 forward
  double client_x = 0, client_y = 0;
  double offset_x = 0, offset_y = 0;
  double page_x = 0, page_y = 0;
  double screen_x = 0, screen_y = 0;
};

struct PointerData : MouseData {
  std::int32_t pointer_id = 0;
  double width = 0, height = 0;
  double pressure = 0;             // 0 to 1
  double tangential_pressure = 0;  // -1 to 1
  std::int32_t tilt_x = 0, tilt_y = 0;
  std::int32_t twist = 0;
  std::string pointer_type;  // "mouse", "pen" or "touch"
  bool is_primary = false;
};

struct WheelData : MouseData {
  double delta_x = 0, delta_y = 0, delta_z = 0;
  std::int32_t delta_mode = 0;  // 0 pixels, 1 lines, 2 pages
};

struct KeyboardData {
  std::uint32_t char_code = 0;
  bool is_composing = false;
  std::string key;  // "Enter", "a"
  bool alt_key = false, ctrl_key = false, meta_key = false, shift_key = false;
  std::uint32_t key_code = 0;
  std::uint32_t location = 0;  // 0 standard, 1 left, 2 right, 3 numeric pad
  bool repeat = false;
  std::uint32_t which = 0;
  std::string code;  // "KeyA"
};

struct TouchPoint {
  std::int32_t identifier = 0;
  double client_x = 0, client_y = 0, page_x = 0, page_y = 0, screen_x = 0, screen_y = 0;
  double radius_x = 0, radius_y = 0, rotation_angle = 0, force = 0;
};

struct TouchData {
  bool alt_key = false, ctrl_key = false, meta_key = false, shift_key = false;
  std::vector<TouchPoint> touches, changed_touches, target_touches;
};

struct DataTransferItem {
  std::string kind;   // "string" or "file"
  std::string type_;  // media type
  std::string data;   // the text of a string item, the file name of a file item
};

struct DataTransfer {
  std::vector<DataTransferItem> items;
  std::vector<FileRecord> files;
  std::string effect_allowed;
  std::string drop_effect;
};

// The mouse fields of the drag, what it carries, and the dropped files with
// the full paths the host matched to them.
struct DragData : MouseData {
  DataTransfer data_transfer;
  std::vector<HostFileRecord> files;
};

struct FormValue {
  std::string key;
  std::string text;                    // a text entry
  std::optional<HostFileRecord> file;  // a file entry
};

struct FormData {
  std::string value;              // checkbox: "true"/"false"; select: the selected values joined by ","
  std::vector<FormValue> values;  // the enclosing form's entries, in order
  bool valid = false;
  // The files among `values`, in order.
  std::vector<HostFileRecord> files() const {
    std::vector<HostFileRecord> out;
    for (const FormValue& v : values) {
      if (v.file) out.push_back(*v.file);
    }
    return out;
  }
};

struct CompositionData {
  std::string data;
};

struct AnimationData {
  std::string animation_name;
  std::string pseudo_element;
  double elapsed_time = 0;  // seconds
};

struct TransitionData {
  std::string property_name;
  std::string pseudo_element;
  double elapsed_time = 0;  // seconds
};

struct ScrollData {
  double scroll_top = 0, scroll_left = 0, scroll_width = 0, scroll_height = 0;
  double client_width = 0, client_height = 0;
};

struct ResizeData {
  std::array<double, 2> border_box_size{};   // width, height
  std::array<double, 2> content_box_size{};  // width, height
};

struct DomRect {
  double x = 0, y = 0, width = 0, height = 0, top = 0, right = 0, bottom = 0, left = 0;
};

struct VisibleData {
  DomRect bounding_client_rect, intersection_rect, root_bounds;
  double intersection_ratio = 0;
  bool is_intersecting = false;
  std::int64_t time_ms = 0;
};

struct ImageData {
  bool load_error = false;
};

struct MountedData {
  std::shared_ptr<HostElement> element;
};

struct CancelData {};
struct ClipboardData {};
struct FocusData {};
struct MediaData {};
struct SelectionData {};
struct ToggleData {};

// Alternatives in EventKind order: index() == the kind.
using EventPayload =
    std::variant<AnimationData, CancelData, ClipboardData, CompositionData, DragData, FocusData, FormData,
                 ImageData, KeyboardData, MediaData, MountedData, MouseData, PointerData, ResizeData,
                 ScrollData, SelectionData, ToggleData, TouchData, TransitionData, VisibleData, WheelData>;

inline EventKind kind_of(const EventPayload& p) { return static_cast<EventKind>(p.index()); }

// What a handler receives: the data, plus the two decisions a handler may
// take. Every handler of one event sees the same object.
template <typename D>
class Event : public D {
 public:
  explicit Event(D data) : D(std::move(data)) {}
  // Ancestors' handlers for this event do not run.
  void stop_propagation() { propagates_ = false; }
  // The page cancels the browser's default action.
  void prevent_default() { default_prevented_ = true; }
  bool propagates() const { return propagates_; }
  bool default_prevented() const { return default_prevented_; }

 private:
  bool propagates_ = true;
  bool default_prevented_ = false;
};

using AnimationEvent = Event<AnimationData>;
using CancelEvent = Event<CancelData>;
using ClipboardEvent = Event<ClipboardData>;
using CompositionEvent = Event<CompositionData>;
using DragEvent = Event<DragData>;
using FocusEvent = Event<FocusData>;
using FormEvent = Event<FormData>;
using ImageEvent = Event<ImageData>;
using KeyboardEvent = Event<KeyboardData>;
using MediaEvent = Event<MediaData>;
using MountedEvent = Event<MountedData>;
using MouseEvent = Event<MouseData>;
using PointerEvent = Event<PointerData>;
using ResizeEvent = Event<ResizeData>;
using ScrollEvent = Event<ScrollData>;
using SelectionEvent = Event<SelectionData>;
using ToggleEvent = Event<ToggleData>;
using TouchEvent = Event<TouchData>;
using TransitionEvent = Event<TransitionData>;
using VisibleEvent = Event<VisibleData>;
using WheelEvent = Event<WheelData>;

}  // namespace veltra
