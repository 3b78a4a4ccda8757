#pragma once
// Which payload kind each DOM event name carries. The page reports events by
// these names; "doubleclick" is accepted as another name of "dblclick".

#include <optional>
#include <string_view>

#include "veltra/vdom/event_data.h"

// X(Kind, name): every event name a listener can be registered for.
#define VELTRA_EVENT_NAMES(X)       \
  X(Animation, animationstart)      \
  X(Animation, animationend)        \
  X(Animation, animationiteration)  \
  X(Clipboard, copy)                \
  X(Clipboard, cut)                 \
  X(Clipboard, paste)               \
  X(Composition, compositionstart)  \
  X(Composition, compositionend)    \
  X(Composition, compositionupdate) \
  X(Drag, drag)                     \
  X(Drag, dragend)                  \
  X(Drag, dragenter)                \
  X(Drag, dragexit)                 \
  X(Drag, dragleave)                \
  X(Drag, dragover)                 \
  X(Drag, dragstart)                \
  X(Drag, drop)                     \
  X(Focus, focus)                   \
  X(Focus, focusout)                \
  X(Focus, focusin)                 \
  X(Focus, blur)                    \
  X(Form, change)                   \
  X(Form, input)                    \
  X(Form, invalid)                  \
  X(Form, reset)                    \
  X(Form, submit)                   \
  X(Image, error)                   \
  X(Image, load)                    \
  X(Keyboard, keydown)              \
  X(Keyboard, keypress)             \
  X(Keyboard, keyup)                \
  X(Media, abort)                   \
  X(Media, canplay)                 \
  X(Media, canplaythrough)          \
  X(Media, durationchange)          \
  X(Media, emptied)                 \
  X(Media, encrypted)               \
  X(Media, ended)                   \
  X(Media, loadeddata)              \
  X(Media, loadedmetadata)          \
  X(Media, loadstart)               \
  X(Media, pause)                   \
  X(Media, play)                    \
  X(Media, playing)                 \
  X(Media, progress)                \
  X(Media, ratechange)              \
  X(Media, seeked)                  \
  X(Media, seeking)                 \
  X(Media, stalled)                 \
  X(Media, suspend)                 \
  X(Media, timeupdate)              \
  X(Media, volumechange)            \
  X(Media, waiting)                 \
  X(Media, interruptbegin)          \
  X(Media, interruptend)            \
  X(Media, loadend)                 \
  X(Media, timeout)                 \
  X(Mounted, mounted)               \
  X(Mouse, click)                   \
  X(Mouse, contextmenu)             \
  X(Mouse, dblclick)                \
  X(Mouse, mousedown)               \
  X(Mouse, mouseenter)              \
  X(Mouse, mouseleave)              \
  X(Mouse, mousemove)               \
  X(Mouse, mouseout)                \
  X(Mouse, mouseover)               \
  X(Mouse, mouseup)                 \
  X(Pointer, pointerdown)           \
  X(Pointer, pointermove)           \
  X(Pointer, pointerup)             \
  X(Pointer, pointercancel)         \
  X(Pointer, gotpointercapture)     \
  X(Pointer, lostpointercapture)    \
  X(Pointer, pointerenter)          \
  X(Pointer, pointerleave)          \
  X(Pointer, pointerover)           \
  X(Pointer, pointerout)            \
  X(Pointer, auxclick)              \
  X(Pointer, pointerlockchange)     \
  X(Pointer, pointerlockerror)      \
  X(Resize, resize)                 \
  X(Scroll, scroll)                 \
  X(Scroll, scrollend)              \
  X(Selection, select)              \
  X(Selection, selectstart)         \
  X(Selection, selectionchange)     \
  X(Toggle, toggle)                 \
  X(Toggle, beforetoggle)           \
  X(Touch, touchstart)              \
  X(Touch, touchmove)               \
  X(Touch, touchend)                \
  X(Touch, touchcancel)             \
  X(Transition, transitionend)      \
  X(Visible, visible)               \
  X(Wheel, wheel)

namespace veltra {

// The name listeners are registered under: "doubleclick" becomes "dblclick";
// every other name is itself.
std::string_view canonical_event_name(std::string_view name);

// The payload kind of an event name, or none for a name outside the table.
std::optional<EventKind> event_kind_for(std::string_view name);

}  // namespace veltra
