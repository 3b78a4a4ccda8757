"""The direct path between two callers, which a test can break: while broken,
every ICE candidate relayed between the members of a direct call, trickled or
inside an offer's or answer's SDP, carries port 9 (discard) in place of its
own, so the direct connection really fails and the callers fall back to the
relay.

Control: PUT /state/calls/direct-path {"broken": true | false}; GET gives the
switch and how many candidates were spoilt. A reset of /state/calls leaves
the switch alone."""

import re

from aiohttp import web

SPOILT_PORT = 9
# "candidate:<foundation> <component> <transport> <priority> <address> <port> typ ..."
CANDIDATE = re.compile(r"((?:a=)?candidate:\S+ \d+ \S+ \d+ \S+ )(\d+)( typ )", re.IGNORECASE)


class DirectPath:
    def __init__(self):
        self.broken = False
        self.spoilt = 0

    def control_routes(self) -> list:
        return [web.get("/state/calls/direct-path", self.describe), web.put("/state/calls/direct-path", self.seed)]

    async def describe(self, request):
        return web.json_response({"broken": self.broken, "spoilt": self.spoilt})

    async def seed(self, request):
        try:
            body = await request.json()
        except ValueError:
            body = None
        if not isinstance(body, dict) or not isinstance(body.get("broken"), bool):
            return web.json_response({"error": 'expected {"broken": true or false}'}, status=400)
        self.broken = body["broken"]
        return web.json_response({"ok": True})

    def spoil_text(self, text: str) -> str:
        """The text with every candidate's port replaced (when broken)."""
        if not self.broken:
            return text
        spoilt, count = CANDIDATE.subn(lambda m: f"{m.group(1)}{SPOILT_PORT}{m.group(3)}", text)
        self.spoilt += count
        return spoilt

    def spoil(self, kind: str, inner) -> None:
        """Spoils a relayed CallSignalFrame's inner message in place."""
        if not self.broken:
            return
        if kind == "ice_candidate":
            inner.candidate = self.spoil_text(inner.candidate)
        elif kind in ("call_signal_sdp_offer", "call_signal_sdp_answer"):
            inner.sdp = self.spoil_text(inner.sdp)
