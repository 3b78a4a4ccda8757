#pragma once
// Keeps key presses and pointer buttons in the order the user gave them. The
// web engine hands the page key events one at a time, each after the page has
// taken the last, and button events likewise, but the two queues do not wait
// for each other: on a busy page a click on Send overtakes the last keys
// typed (the text it sends lacks them), and the first keys typed after a click
// into the box overtake that click. The host counts the key presses and the
// button presses and releases it hands the web view; the page reports each
// trusted keydown and each pointerdown, pointerup and pointercancel it
// receives. While the page is behind with keys, a button event and every
// input event after it wait here, in order; while it is behind with buttons,
// a key press does, until the page has caught up. A page that reports
// nothing for `longest_wait` while input waits has lost what it owes: that is
// written off, so an event lost on the way never holds input for good, while
// a page that is only slow keeps its order however far behind it is.
//
// Pure state: the caller keeps the events themselves, in the same order, and
// replays the number `release` returns.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

namespace tavik::desktop_host {

class KeyOrderGate {
 public:
  using Clock = std::chrono::steady_clock;
  // KeyPress and Button (a press or a release of a pointer button) are
  // counted; Other input (key releases, motion, scrolls) only keeps its place.
  enum class Input { KeyPress, Button, Other };
  // What the page reports: a keydown, or a pointer's down, up or cancel.
  enum class Seen { Key, Button };

  // The most events held at once; one more writes off what the page owes.
  static constexpr std::size_t kMostHeld = 2048;

  explicit KeyOrderGate(Clock::duration longest_wait = std::chrono::milliseconds(2000))
      : longest_wait_(longest_wait) {}

  // An input event reached the view. True: it goes to the view now (and is
  // counted as handed). False: the gate holds it behind the events it
  // already holds; the caller keeps it and calls `release`.
  bool arrive(Input input, Clock::time_point now);

  // The page received one more of `seen`. Never counts past what was handed.
  void page_saw(Seen seen, Clock::time_point now);

  // How many held events go to the view now, oldest first; each is counted
  // as handed as it goes.
  std::size_t release(Clock::time_point now);

  // When the held event at the front stops waiting unless the page reports
  // more before; none while nothing is held.
  std::optional<Clock::time_point> deadline() const;

  // Handed and not reported by the page.
  std::uint64_t keys_behind() const { return keys_.behind(); }
  // Key presses handed so far, and how many of them the page has reported
  // (or were written off).
  std::uint64_t keys_handed() const { return keys_.handed; }
  std::uint64_t keys_seen() const { return keys_.seen; }
  std::uint64_t buttons_behind() const { return buttons_.behind(); }
  std::size_t held() const { return held_.size(); }
  // Events written off since the start (reported by the host's log).
  std::uint64_t written_off() const { return written_off_; }

 private:
  struct Count {
    std::uint64_t handed = 0;
    std::uint64_t seen = 0;
    std::uint64_t behind() const { return handed - seen; }
  };

  bool must_wait(Input input) const;
  void hand(Input input);
  void write_off();

  Clock::duration longest_wait_;
  std::deque<Input> held_;
  Count keys_;
  Count buttons_;
  std::uint64_t written_off_ = 0;
  // Since when the event at the front has waited, or the page's last report
  // while it waits.
  Clock::time_point waiting_since_{};
};

// The key presses handed to the view, to tell a key the engine hands back to
// the widget (one the page took no action on, as a Shift) from a new press.
// Both carry the same identity: the kind of event, the X server's time, the
// key and the modifiers. A busy X server stamps a backlog of presses with one
// time, so a new press of a key typed twice in it carries the identity of the
// first as well. A press comes back only after the page has had it, and only
// once: so a match is a press coming back only while the page has reported
// it, and not before.
class HandedKeys {
 public:
  struct Identity {
    std::uint32_t time = 0;
    std::uint16_t keycode = 0;
    std::uint32_t state = 0;
    bool operator==(const Identity&) const = default;
  };

  // A press went to the view as the gate's `number`-th key press.
  void handed(const Identity& key, std::uint64_t number);
  // Whether a press with `key`'s identity is one handed before coming back,
  // the page having reported its first `seen` key presses. It comes back
  // once: a second match is a new press.
  bool comes_back(const Identity& key, std::uint64_t seen);

 private:
  struct Entry {
    Identity key;
    std::uint64_t number = 0;  // 0: a free slot, or one that came back
  };
  // As many as the gate can hold, and as many again: a key comes back once
  // the page has had it, and a busy page is many keys behind (a Shift came
  // back more than 16 keys later on two busy cores).
  std::array<Entry, 2 * KeyOrderGate::kMostHeld> recent_{};
  std::size_t next_ = 0;
};

// A page's report: "key" or "button"; none for anything else.
std::optional<KeyOrderGate::Seen> input_seen(std::string_view report);

}  // namespace tavik::desktop_host
