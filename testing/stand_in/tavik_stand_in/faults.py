"""Per-route fault scripts: a status and body, a delay, a hang or a closed
connection in place of the route's own answer, or the route's own answer
after a delay ("delay"), or the route's own answer with its connection cut
after `truncate_after` body bytes ("truncate"), or the route carried out and
its connection closed before any byte of its answer ("act_then_close"), for
a number of requests.

A script matches a service ("*" for any), a method ("*" for any) and a path
(exact, or a prefix when it ends in "*"), and with `body_contains` only a
request whose body holds that text (one message of several sent to one
path). Scripts are tried in the order they were set; each match uses up one
of its count (none: every request).
"""

import asyncio
import base64
import fcntl
import itertools
import struct
import termios
from dataclasses import dataclass, field
from typing import Optional

from aiohttp import web

ACTIONS = ("respond", "hang", "close", "delay", "truncate", "act_then_close")


@dataclass
class Fault:
    id: int
    path: str
    service: str = "*"
    method: str = "*"
    action: str = "respond"
    status: int = 200
    body: bytes = b""
    content_type: Optional[str] = None
    headers: dict = field(default_factory=dict)
    delay_ms: int = 0
    count: Optional[int] = None
    truncate_after: int = 0
    body_contains: Optional[bytes] = None

    def matches(self, service: str, method: str, path: str, body: bytes = b"") -> bool:
        if self.service not in ("*", service) or self.method not in ("*", method):
            return False
        if self.body_contains is not None and self.body_contains not in body:
            return False
        if self.path.endswith("*"):
            return path.startswith(self.path[:-1])
        return path == self.path

    def describe(self) -> dict:
        return {
            "id": self.id,
            "service": self.service,
            "method": self.method,
            "path": self.path,
            "action": self.action,
            "status": self.status,
            "delay_ms": self.delay_ms,
            "count": self.count,
            "truncate_after": self.truncate_after,
            "body_contains": None if self.body_contains is None else self.body_contains.decode("utf-8"),
        }


class FaultError(ValueError):
    pass


def fault_from_json(fault_id: int, entry: dict) -> Fault:
    if not isinstance(entry, dict) or not isinstance(entry.get("path"), str) or not entry["path"]:
        raise FaultError("a fault needs a non-empty \"path\"")
    action = entry.get("action", "respond")
    if action not in ACTIONS:
        raise FaultError(f"\"action\" must be one of {', '.join(ACTIONS)}")
    if "body_base64" in entry:
        body = base64.b64decode(entry["body_base64"], validate=True)
    elif isinstance(entry.get("body"), (dict, list)):
        import json

        body = json.dumps(entry["body"]).encode("utf-8")
        entry.setdefault("content_type", "application/json")
    else:
        body = str(entry.get("body", "")).encode("utf-8")
    count = entry.get("count")
    if count is not None and (not isinstance(count, int) or count < 1):
        raise FaultError("\"count\" must be a positive whole number")
    status = entry.get("status", 200)
    if not isinstance(status, int) or not 100 <= status <= 599:
        raise FaultError("\"status\" must be an HTTP status")
    body_contains = entry.get("body_contains")
    if body_contains is not None and (not isinstance(body_contains, str) or not body_contains):
        raise FaultError("\"body_contains\" must be a non-empty text")
    truncate_after = entry.get("truncate_after", 0)
    if not isinstance(truncate_after, int) or truncate_after < 0:
        raise FaultError("\"truncate_after\" must be a whole number of bytes")
    return Fault(
        id=fault_id,
        truncate_after=truncate_after,
        path=entry["path"],
        service=entry.get("service", "*"),
        method=str(entry.get("method", "*")).upper(),
        action=action,
        status=status,
        body=body,
        content_type=entry.get("content_type"),
        headers=dict(entry.get("headers", {})),
        delay_ms=int(entry.get("delay_ms", 0)),
        count=count,
        body_contains=None if body_contains is None else body_contains.encode("utf-8"),
    )


class FaultScripts:
    def __init__(self):
        self._faults = []
        self._ids = itertools.count(1)

    def add(self, entry: dict) -> Fault:
        fault = fault_from_json(next(self._ids), entry)
        self._faults.append(fault)
        return fault

    def clear(self) -> None:
        self._faults.clear()

    def describe(self) -> list:
        return [f.describe() for f in self._faults]

    def wants_body(self) -> bool:
        """Whether a script matches on the request's body, which must then be read first."""
        return any(f.body_contains is not None for f in self._faults)

    def take(self, service: str, method: str, path: str, body: bytes = b"") -> Optional[Fault]:
        for fault in self._faults:
            if fault.matches(service, method, path, body):
                if fault.count is not None:
                    fault.count -= 1
                    if fault.count == 0:
                        self._faults.remove(fault)
                return fault
        return None


async def play(fault: Fault, request: web.Request) -> web.StreamResponse:
    if fault.delay_ms > 0:
        await asyncio.sleep(fault.delay_ms / 1000)
    if fault.action == "hang":
        # Held until the client gives up; aiohttp cancels the handler then.
        await asyncio.Event().wait()
    if fault.action == "close":
        request.transport.abort()
        raise asyncio.CancelledError()
    response = web.Response(status=fault.status, body=fault.body, headers=fault.headers)
    if fault.content_type:
        response.content_type = fault.content_type
    return response


async def cut_short(response: web.Response, request: web.Request, after: int) -> web.StreamResponse:
    """Sends `response`'s status, headers and first `after` body bytes, then
    drops the connection, as a network that fails mid-answer does."""
    streamed = web.StreamResponse(status=response.status, headers=response.headers)
    await streamed.prepare(request)
    body = response.body if isinstance(response.body, (bytes, bytearray)) else b""
    if after:
        await streamed.write(bytes(body[:after]))
    await drop_after_sending(request)
    return streamed


def _unacknowledged_bytes(transport) -> int:
    """Bytes the kernel still holds for the peer (Linux SIOCOUTQ); 0 when unknown."""
    sock = transport.get_extra_info("socket")
    if sock is None:
        return 0
    try:
        held = fcntl.ioctl(sock.fileno(), termios.TIOCOUTQ, struct.pack("i", 0))
        return struct.unpack("i", held)[0]
    except OSError:
        return 0


async def drop_after_sending(request: web.Request) -> None:
    """Drops the connection once what was written has reached the client and
    the client has had a moment to read it: the client gets every byte
    before the cut, then a connection that ends mid-answer (a client that
    fails a stream discards what it had not read yet)."""
    transport = request.transport
    for _ in range(1000):
        if transport is None or transport.is_closing():
            return
        if transport.get_write_buffer_size() == 0 and _unacknowledged_bytes(transport) == 0:
            break
        await asyncio.sleep(0.01)
    await asyncio.sleep(1.0)
    if not transport.is_closing():
        transport.abort()
