"""Wheel steps at the program's window as the X server sends them to a reader's
window: XTest button 4 (up) and 5 (down) presses with the pointer over a point
of the window, through libX11 and libXtst (ctypes, no Python binding)."""

import ctypes
import time

_x11 = ctypes.CDLL("libX11.so.6")
_xtst = ctypes.CDLL("libXtst.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                            ctypes.POINTER(ctypes.c_uint)]
_x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
    [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
_x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(ctypes.c_ulong)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class Wheel:
    """The display of $DISPLAY; `over(width, height)` finds the top-level window of that size."""

    def __init__(self):
        self.display = _x11.XOpenDisplay(None)
        assert self.display, "no X display"
        self.origin = None

    def close(self):
        """Leaves the pointer in the screen's far corner, over no window: the display is shared by the
        worker's later tests, and without a window manager the window under the pointer has the focus, so
        a program started there would be the desktop's active window (which, for one, posts no desktop
        notifications)."""
        if self.display:
            _xtst.XTestFakeMotionEvent(self.display, -1, _x11.XDisplayWidth(self.display, 0) - 1,
                                       _x11.XDisplayHeight(self.display, 0) - 1, 0)
            _x11.XSync(self.display, 0)
            _x11.XCloseDisplay(self.display)
            self.display = None

    def _windows(self):
        root = _x11.XDefaultRootWindow(self.display)
        root_out, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not _x11.XQueryTree(self.display, root, ctypes.byref(root_out), ctypes.byref(parent),
                               ctypes.byref(children), ctypes.byref(count)):
            return root, []
        found = [children[i] for i in range(count.value)]
        if children:
            _x11.XFree(children)
        return root, found

    def over(self, width, height, timeout=10.0):
        """The screen origin of the top-level window sized width × height."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            root, windows = self._windows()
            for window in windows:
                r = ctypes.c_ulong()
                x, y = ctypes.c_int(), ctypes.c_int()
                w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
                if not _x11.XGetGeometry(self.display, window, ctypes.byref(r), ctypes.byref(x), ctypes.byref(y),
                                         ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth)):
                    continue
                if (w.value, h.value) != (width, height):
                    continue
                rx, ry, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
                _x11.XTranslateCoordinates(self.display, window, root, 0, 0, ctypes.byref(rx), ctypes.byref(ry),
                                           ctypes.byref(child))
                self.origin = (rx.value, ry.value)
                return self.origin
            time.sleep(0.1)
        raise AssertionError(f"no {width}x{height} window on the display")

    def point(self, x, y):
        """The pointer at (x, y) of the window found by `over`."""
        _xtst.XTestFakeMotionEvent(self.display, -1, self.origin[0] + int(x), self.origin[1] + int(y), 0)
        _x11.XSync(self.display, 0)

    def steps(self, count, up=True, every_s=0.01):
        """`count` wheel notches, one every `every_s` seconds."""
        button = 4 if up else 5
        for _ in range(count):
            _xtst.XTestFakeButtonEvent(self.display, button, 1, 0)
            _xtst.XTestFakeButtonEvent(self.display, button, 0, 0)
            _x11.XFlush(self.display)
            time.sleep(every_s)
        _x11.XSync(self.display, 0)
