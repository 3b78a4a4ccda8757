"""Key presses and clicks at the program's window as the X server sends them
to a user's window: XTest key and button events through libX11 and libXtst
(ctypes), on the window that `Wheel.over` finds. Typing covers letters, digits,
blanks and a few marks; a capital letter goes with Shift held."""

import ctypes
import time

from x_wheel import Wheel, _x11, _xtst

_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

_NAMES = {" ": "space", ".": "period", ",": "comma", "-": "minus", "?": "question", "!": "exclam"}
_SHIFTED = set("?!")


class Keys(Wheel):
    def _code(self, name):
        code = _x11.XKeysymToKeycode(self.display, _x11.XStringToKeysym(name.encode()))
        assert code, f"no key for {name!r}"
        return code

    def key(self, char):
        """One press and release of the key that types `char`."""
        shift = char.isupper() or char in _SHIFTED
        code = self._code(_NAMES.get(char, char.lower() if char.isalpha() else char))
        if shift:
            _xtst.XTestFakeKeyEvent(self.display, self._code("Shift_L"), 1, 0)
        _xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        _xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        if shift:
            _xtst.XTestFakeKeyEvent(self.display, self._code("Shift_L"), 0, 0)
        _x11.XFlush(self.display)

    def type(self, text, every_s=0.06):
        """`text` a key at a time, `every_s` apart by the clock (a late key does not delay the next)."""
        started = time.monotonic()
        for i, char in enumerate(text):
            wait = started + i * every_s - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            self.key(char)
        return time.monotonic()

    def click(self, x, y):
        """A main-button click at (x, y) of the window."""
        self.point(x, y)
        _xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        _xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        _x11.XFlush(self.display)
