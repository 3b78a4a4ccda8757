"""The realtime endpoint /webtransport on the chat API: a WebSocket carrying
4-byte little-endian length-prefixed WireFrames both ways. It checks the
access token and the device id of the connect, records every client frame
per session, keeps each session's channel subscriptions, and lets tests send
frames, inject raw bytes, drop connections and refuse connects. Every new
session first gets a Ready frame, as the service sends one: by default the
account's direct chats and groups as the service lists them (`ready_for`,
set by the service) with the server's time; PUT /realtime/ready seeds another
one, or with {"ready": null} turns it off for a test that needs none, and
DELETE /realtime/ready brings the default back."""

import base64
import itertools
import logging
import struct
import time

from aiohttp import WSMsgType, web
from google.protobuf import json_format

from .state import account_of_token

log = logging.getLogger("stand_in.realtime")

ZERO_DEVICE = "0" * 32


def frame_bytes(records, description, ignore_unknown=False) -> bytes:
    """A WireFrame from its JSON form ({"typing": {"channelId": "c"}})."""
    frame = records.wire_frame.WireFrame()
    json_format.ParseDict(description, frame, ignore_unknown_fields=ignore_unknown)
    return frame.SerializeToString()


def framed(body: bytes) -> bytes:
    return struct.pack("<I", len(body)) + body


class Session:
    def __init__(self, number, socket, token, device):
        self.number = number
        self.socket = socket
        self.token = token
        self.device = device
        self.open = True
        self.buffer = b""
        self.frames = []  # each as {"arm": name, "frame": JSON form} or {"undecodable": hex}
        self.subscriptions = []  # in the order first asked for
        self.groups = []  # the groups whose events it receives (group_live.py)

    async def send(self, wire: bytes) -> bool:
        """Writes one message; False when the session has ended or its connection
        is closing. A session that went away mid-delivery is the recipient's
        problem: it never ends the sender's session, whose reader delivers."""
        if not self.open:
            return False
        try:
            await self.socket.send_bytes(wire)
        except (ConnectionError, RuntimeError):
            return False
        return True

    def describe(self) -> dict:
        return {
            "session": self.number,
            "open": self.open,
            "access_token": self.token,
            "device": self.device,
            "frames": self.frames,
            "subscriptions": self.subscriptions,
            "groups": self.groups,
        }


class Realtime:
    def __init__(self, state, records):
        self.state = state
        self.records = records
        self.sessions = []
        self.numbers = itertools.count(1)
        self.refuse_next = 0
        self.refused = []  # connect times (monotonic seconds) answered 503
        self.connect_times = []  # every connect attempt, refused or not
        self.ready = None  # a seeded Ready frame's JSON form, sent on every connect
        self.ready_seeded = False  # else each connect gets the account's own (`ready_for`)
        self.ready_for = None  # set by the service: account -> the Ready JSON it lists for it
        self.history = None  # set by the service: a pushed message joins its history
        self.group_live = None  # set by GroupLive: group subscriptions and their sync answers
        self.calls = None  # set by Calls: relays the call signals
        self.call_relay = None  # set by CallRelay: the media relay's rooms
        self.relay = None  # set by MessageRelay: typing frames to the channel's other members

    def routes(self) -> list:
        return [web.get("/webtransport", self.connect)]

    def control_routes(self) -> list:
        return [
            web.get("/realtime", self.describe),
            web.delete("/realtime", self.forget),
            web.post("/realtime/send", self.send_frames),
            web.post("/realtime/inject", self.inject),
            web.post("/realtime/drop", self.drop),
            web.put("/realtime/refuse", self.refuse),
            web.put("/realtime/ready", self.seed_ready),
            web.delete("/realtime/ready", self.default_ready),
            web.post("/realtime/push-message", self.push_message),
        ]

    async def connect(self, request):
        self.connect_times.append(time.monotonic())
        token = request.query.get("access_token", "")
        device = request.query.get("device", "")
        if not token.strip():
            raise web.HTTPUnauthorized(text="access_token missing")
        if device != ZERO_DEVICE:
            raise web.HTTPBadRequest(text="device must be the zero device id")
        if self.refuse_next > 0:
            self.refuse_next -= 1
            self.refused.append(self.connect_times[-1])
            raise web.HTTPServiceUnavailable(text="refused by the test")
        socket = web.WebSocketResponse(max_msg_size=0)
        await socket.prepare(request)
        session = Session(next(self.numbers), socket, token, device)
        if self.group_live is not None:
            session.groups = self.group_live.groups_of(account_of_token(token))
        self.sessions.append(session)
        ready = self.ready_frame(account_of_token(token))
        if ready is not None:
            await socket.send_bytes(framed(ready))
        try:
            async for message in socket:
                if message.type == WSMsgType.BINARY:
                    for sync in self.take(session, message.data):
                        await self.group_live.answer_sync(session, sync)
                    if self.calls is not None:
                        await self.calls.relay_pending()
                    if self.relay is not None:
                        await self.relay.send_pending()
                    if self.call_relay is not None:
                        await self.call_relay.handle_pending()
        finally:
            session.open = False
            if self.call_relay is not None:
                await self.call_relay.session_closed(session)
        return socket

    def ready_frame(self, account):
        """The Ready frame a new session of `account` gets first, or None."""
        if self.ready_seeded:
            return None if self.ready is None else frame_bytes(self.records, {"ready": self.ready})
        if self.ready_for is None:
            return None
        # The listings carry fields a Ready does not: those are left out.
        return frame_bytes(self.records, {"ready": self.ready_for(account)}, ignore_unknown=True)

    def take(self, session, data: bytes) -> list:
        """Records the whole frames; answers the group lists whose sync they ask for."""
        session.buffer += data
        syncs = []
        while len(session.buffer) >= 4:
            (length,) = struct.unpack_from("<I", session.buffer)
            if len(session.buffer) < 4 + length:
                break
            body = session.buffer[4 : 4 + length]
            session.buffer = session.buffer[4 + length :]
            self.state.realtime_frames += 1
            sync = self.record(session, body)
            if sync and self.group_live is not None:
                syncs.append(sync)
        return syncs

    def record(self, session, body: bytes):
        frame = self.records.wire_frame.WireFrame()
        try:
            frame.ParseFromString(body)
        except Exception:
            session.frames.append({"undecodable": body.hex()})
            return
        arm = frame.WhichOneof("frame")
        decoded = json_format.MessageToDict(frame)
        session.frames.append({"arm": arm, "frame": decoded})
        if arm == "call_signal_frame" and self.calls is not None:
            self.calls.take_signal(session, frame)
        if arm == "call_frame" and self.call_relay is not None:
            self.call_relay.take_frame(session, frame)
        if arm == "typing" and self.relay is not None:
            self.relay.take_typing(session, frame.typing)
        if arm in ("subscribe", "subscribe_batch", "unsubscribe"):
            log.info("session %d %s %s", session.number, arm, decoded)
        if arm == "subscribe":
            self.subscribe(session, [frame.subscribe.channel_id])
        elif arm == "subscribe_batch":
            self.subscribe(session, list(frame.subscribe_batch.channel_ids))
        elif arm == "unsubscribe":
            if frame.unsubscribe.channel_id in session.subscriptions:
                session.subscriptions.remove(frame.unsubscribe.channel_id)
        elif arm == "subscribe_groups":
            ids = [g for g in frame.subscribe_groups.group_ids if g]
            for group in ids:
                if group not in session.groups:
                    session.groups.append(group)
            return ids if frame.subscribe_groups.request_sync else None
        elif arm == "unsubscribe_groups":
            session.groups = [g for g in session.groups if g not in frame.unsubscribe_groups.group_ids]
        return None

    @staticmethod
    def subscribe(session, ids):
        for channel_id in ids:
            if channel_id and channel_id not in session.subscriptions:
                session.subscriptions.append(channel_id)

    def target(self, body) -> list:
        wanted = body.get("session")
        return [s for s in self.sessions if s.open and (wanted is None or s.number == wanted)]

    async def describe(self, request):
        now = time.monotonic()
        return web.json_response(
            {
                "sessions": [s.describe() for s in self.sessions],
                "connects": len(self.connect_times),
                "refused": len(self.refused),
                # Seconds from each connect attempt to the next, oldest first.
                "connect_gaps": [b - a for a, b in zip(self.connect_times, self.connect_times[1:])],
                "since_last_connect": now - self.connect_times[-1] if self.connect_times else None,
            }
        )

    async def forget(self, request):
        self.sessions = [s for s in self.sessions if s.open]
        for s in self.sessions:
            s.frames.clear()
        self.connect_times.clear()
        self.refused.clear()
        return web.json_response({"ok": True})

    async def send_frames(self, request):
        """{"frames": [WireFrame JSON, ...], "session": n (default: every open one)}:
        each frame as its own message, length-prefixed."""
        body = await request.json()
        try:
            messages = [framed(frame_bytes(self.records, f)) for f in body.get("frames", [])]
        except json_format.ParseError as error:
            return web.json_response({"error": str(error)}, status=400)
        return await self.deliver(body, messages)

    async def push_message(self, request):
        """{"account": id, "message": {"channel_id", "message_id", "author_id",
        "body", optional "author_slug", "client_nonce"}}: a Message frame to
        every open session of that account, and the row into the channel's
        seeded history, as the service does when someone writes."""
        body = await request.json()
        account = str(body.get("account", ""))
        message = dict(body.get("message") or {})
        try:
            fields = {
                "channelId": str(message["channel_id"]),
                "messageId": str(int(message["message_id"])),
                "authorId": str(message["author_id"]),
                "body": str(message.get("body", "")),
                "authorSlug": str(message.get("author_slug", "")),
            }
        except (KeyError, ValueError, TypeError) as error:
            return web.json_response({"error": f"bad message: {error}"}, status=400)
        if message.get("client_nonce") is not None:
            fields["clientNonce"] = str(message["client_nonce"])
        if self.history is not None:
            self.history.add_sent(fields["channelId"], fields["authorId"], message)
        return web.json_response({"sessions": await self.send_to_account(account, {"message": fields})})

    async def send_to_account(self, account, description) -> list:
        """One frame (its JSON form) to every open session of the account."""
        wire = framed(frame_bytes(self.records, description))
        sessions = [s for s in self.sessions if s.open and account_of_token(s.token) == account]
        for session in sessions:
            await session.send(wire)
        return [s.number for s in sessions]

    async def inject(self, request):
        """{"messages": [base64, ...]}: raw bytes, each element one WebSocket
        message (split frames, joined frames, a hostile prefix, junk)."""
        body = await request.json()
        return await self.deliver(body, [base64.b64decode(m) for m in body.get("messages", [])])

    async def deliver(self, body, messages):
        sessions = self.target(body)
        if not sessions:
            return web.json_response({"error": "no open session"}, status=409)
        for session in sessions:
            for message in messages:
                await session.send(message)
        return web.json_response({"sessions": [s.number for s in sessions]})

    async def drop(self, request):
        body = await request.json() if request.can_read_body else {}
        sessions = self.target(body)
        for session in sessions:
            await session.socket.close()
        return web.json_response({"dropped": [s.number for s in sessions]})

    async def refuse(self, request):
        body = await request.json()
        self.refuse_next = int(body.get("count", 0))
        return web.json_response({"ok": True})

    async def seed_ready(self, request):
        """{"ready": Ready JSON, or null to send none}."""
        body = await request.json()
        ready = body.get("ready")
        if ready is not None:
            try:
                frame_bytes(self.records, {"ready": ready})
            except json_format.ParseError as error:
                return web.json_response({"error": str(error)}, status=400)
        self.ready = ready
        self.ready_seeded = True
        return web.json_response({"ok": True})

    async def default_ready(self, request):
        """Back to each account's own Ready frame."""
        self.ready = None
        self.ready_seeded = False
        return web.json_response({"ok": True})

    async def close_sockets(self):
        for session in self.sessions:
            if session.open:
                await session.socket.close()
