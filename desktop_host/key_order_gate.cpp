/*
 * Decides by counting when input may go to the view: keys wait while button reports are owed, and
 * buttons while key reports are. arrive queues what must wait, page_saw lowers the debt, and
 * release then drains the queue from the front. HandedKeys separately recognises key events that
 * return.
 */
#include "desktop_host/key_order_gate.h"

namespace tavik::desktop_host {

bool KeyOrderGate::arrive(Input input, Clock::time_point now) {
  if (!held_.empty()) {
    if (held_.size() >= kMostHeld) write_off();
    held_.push_back(input);
    return false;
  }
  if (must_wait(input)) {
    held_.push_back(input);
    waiting_since_ = now;
    return false;
  }
  hand(input);
  return true;
}

void KeyOrderGate::page_saw(Seen seen, Clock::time_point now) {
  Count& count = seen == Seen::Key ? keys_ : buttons_;
  // Ignoring surplus reports keeps seen at or below handed, so the unsigned subtraction in behind
  // cannot wrap.
  if (count.behind() == 0) return;
  ++count.seen;
  if (!held_.empty()) waiting_since_ = now;
}

// Handing an event can block the next one: with button, button, key held, both buttons go, and the
// key then waits for their two reports.
std::size_t KeyOrderGate::release(Clock::time_point now) {
  std::size_t released = 0;
  while (!held_.empty()) {
    if (must_wait(held_.front())) {
      // It reached the front behind events released just now: it waits from now.
      if (released > 0) waiting_since_ = now;
      if (now - waiting_since_ < longest_wait_) break;
      // Clears both debts, so the front event no longer has to wait and the loop goes on.
      write_off();
    }
    hand(held_.front());
    held_.pop_front();
    ++released;
  }
  return released;
}

std::optional<KeyOrderGate::Clock::time_point> KeyOrderGate::deadline() const {
  if (held_.empty()) return std::nullopt;
  return waiting_since_ + longest_wait_;
}

bool KeyOrderGate::must_wait(Input input) const {
  return (input == Input::Button && keys_.behind() > 0) ||
         (input == Input::KeyPress && buttons_.behind() > 0);
}

void KeyOrderGate::hand(Input input) {
  if (input == Input::KeyPress) ++keys_.handed;
  if (input == Input::Button) ++buttons_.handed;
}

void KeyOrderGate::write_off() {
  written_off_ += keys_.behind() + buttons_.behind();
  keys_.seen = keys_.handed;
  buttons_.seen = buttons_.handed;
}

void HandedKeys::handed(const Identity& key, std::uint64_t number) {
  // Overwrites the oldest entry once the ring is full.
  recent_[next_] = {key, number};
  next_ = (next_ + 1) % recent_.size();
}

bool HandedKeys::comes_back(const Identity& key, std::uint64_t seen) {
  for (Entry& entry : recent_) {
    // Numbers start at 1, since 0 marks a slot that cannot match.
    if (entry.number == 0 || entry.number > seen || entry.key != key) continue;
    entry.number = 0;
    return true;
  }
  return false;
}

std::optional<KeyOrderGate::Seen> input_seen(std::string_view report) {
  if (report == "key") return KeyOrderGate::Seen::Key;
  if (report == "button") return KeyOrderGate::Seen::Button;
  return std::nullopt;
}

}  // namespace tavik::desktop_host
