"""The call service of the chat API: POST /v1/calls/start, /v1/calls/join,
/v1/calls/answer, /v1/calls/end and /v1/calls/fallback_sfu, and the relay of
CallSignalFrames between the members of a channel.

A start answers "p2p" for a 1:1 kind and "sfu" with a room for a group kind;
it posts the pending call line "[app-call:<id>:<kind>] Calling…" as the
caller's message in the channel (into its seeded history, and as a Message
frame to every open session of every member). A join answers the call's
room, or 409 "room full (count/cap)" once the room holds its cap (16 unless
seeded), or 403 call_ended with the seeded reason (none: no reason). Answers
and ends are recorded; the first end of a 1:1 call closes its line in the
seeded history and sends CallEnded (the line's msg_id, answered,
duration_secs, end_reason) to both members. The duration is the time since
the answer, or the ender's own "duration_secs" when that is shorter (a call
lost mid-way counts up to the loss); an unanswered call the callee declined
(or answered busy) closes as "ended:0" "Call ended", any other as missed. A
fallback gives the call one room, the same for both parties.

A channel's members are those of channel_members.py (ChannelAccess once
the stand-in wires it: a DM's listed peer counts too).

A signal from an account that is not a member of its channel is not relayed
(kept under "refused").

Control: GET /state/calls (calls, answers, ends, fallbacks, relayed and refused signals); PUT
/state/calls {"caps": {call id: cap}, "ended": {call id: reason or null},
"ice_servers": [...] (default []), "reset": true (forget every call first,
and number them from call1 again)}. Error bodies come through /faults."""

import itertools
import json
import time

from aiohttp import web
from google.protobuf import json_format

from .channel_members import members_of
from .chat_api import bearer_account, json_body
from .realtime import framed
from .state import account_of_token

KINDS = ("voice_1on1", "video_1on1", "voice_group", "video_group")
SNOWFLAKE_EPOCH_MS = 1704067200000
DEFAULT_CAP = 16
CALL_TTL_MS = 2 * 3600 * 1000


def refusal(status: int, error: str, **extra) -> web.Response:
    return web.json_response({"error": error, **extra}, status=status)


class Calls:
    def __init__(self, realtime, history, groups, records):
        self.realtime = realtime
        self.history = history
        self.groups = groups
        self.records = records
        self.access = None  # ChannelAccess: who is in a channel; None: channel_members.members_of
        self.numbers = itertools.count(1)
        self.sequence = itertools.count(1)
        self.calls = {}  # call id -> its record (JSON-ready)
        self.caps = {}  # call id -> room cap
        self.ended_reasons = {}  # call id -> reason (or None) a join is refused with
        self.ice_servers = []
        self.answers = []  # {"account", "call_id"}
        self.ends = []  # {"account", "call_id", "reason"}
        self.fallbacks = []  # {"account", "call_id", "room"}: fallback_sfu requests answered with a room
        self.relayed = []  # {"from", "to", "kind"}
        self.refused = []  # {"from", "kind", "channel_id"}: signals of a non-member, not relayed
        self.pending_signals = []  # (session, CallSignalFrame bytes) waiting for relay
        self.signal_hooks = []  # async (sender, member, kind, JSON form of the kind): peers played here
        self.direct_path = None  # a DirectPath that may spoil relayed candidates
        realtime.calls = self

    def routes(self) -> list:
        return [
            web.post("/v1/calls/start", self.start),
            web.post("/v1/calls/join", self.join),
            web.post("/v1/calls/answer", self.answer),
            web.post("/v1/calls/end", self.end),
            web.post("/v1/calls/fallback_sfu", self.fallback),
        ]

    def control_routes(self) -> list:
        return [web.get("/state/calls", self.describe), web.put("/state/calls", self.seed)]

    async def describe(self, request):
        return web.json_response(
            {"calls": self.calls, "answers": self.answers, "ends": self.ends, "fallbacks": self.fallbacks,
             "relayed": self.relayed, "refused": self.refused}
        )

    async def seed(self, request):
        body = await request.json()
        if body.get("reset"):
            self.numbers = itertools.count(1)
            self.calls, self.caps, self.ended_reasons = {}, {}, {}
            self.ice_servers, self.answers, self.ends, self.relayed = [], [], [], []
            self.fallbacks, self.refused = [], []
        self.caps.update({str(k): int(v) for k, v in (body.get("caps") or {}).items()})
        self.ended_reasons.update({str(k): v for k, v in (body.get("ended") or {}).items()})
        if "ice_servers" in body:
            self.ice_servers = list(body["ice_servers"] or [])
        return web.json_response({"ok": True})

    def members_of(self, channel: str) -> list:
        if self.access is not None:
            return self.access.routed_to(channel)
        return members_of(self.groups, channel)

    def expires_at(self) -> int:
        return int(time.time() * 1000) + CALL_TTL_MS

    def next_message_id(self) -> int:
        return ((int(time.time() * 1000) - SNOWFLAKE_EPOCH_MS) << 22) | (next(self.sequence) & 0x3FFFFF)

    async def send_to_members(self, channel, description, skip=()) -> None:
        for member in self.members_of(channel):
            if member not in skip:
                await self.realtime.send_to_account(member, description)

    async def call_of(self, request):
        body = await json_body(request)
        call_id = body.get("call_id") if isinstance(body, dict) else None
        if not isinstance(call_id, str) or not call_id:
            raise web.HTTPBadRequest(text=json.dumps({"error": "call_id missing"}), content_type="application/json")
        return body, call_id

    async def joinable_call(self, request):
        """(call id, call, None), or a refusal in the third place: a seeded
        end (403 call_ended with its reason) or an unknown call (404)."""
        _, call_id = await self.call_of(request)
        if call_id in self.ended_reasons:
            reason = self.ended_reasons[call_id]
            return call_id, None, refusal(403, "call_ended", **({"reason": reason} if reason is not None else {}))
        call = self.calls.get(call_id)
        if call is None:
            return call_id, None, refusal(404, "not_found")
        return call_id, call, None

    async def start(self, request):
        account = bearer_account(request)
        body = await json_body(request)
        channel = body.get("channel_id") if isinstance(body, dict) else None
        kind = body.get("kind") if isinstance(body, dict) else None
        if not isinstance(channel, str) or not channel or kind not in KINDS:
            return refusal(400, "bad_request", message="channel_id and a call kind are needed")
        return web.json_response(await self.place(account, channel, kind))

    async def place(self, account, channel, kind) -> dict:
        """Starts a call of `account` in `channel`: the start's answer."""
        call_id = f"call{next(self.numbers)}"
        group = kind.endswith("_group")
        message_id = self.next_message_id()
        self.calls[call_id] = {
            "channel_id": channel, "kind": kind, "caller": account, "msg_id": message_id,
            "room": f"room-{call_id}" if group else None, "joined": [account], "answered_at_ms": None,
            "ended": False,
        }
        line = f"[app-call:{call_id}:{kind}] Calling…"
        message = {"message_id": message_id, "author_id": account, "body": line}
        if self.history is not None:
            self.history.add_sent(channel, account, message)
        await self.send_to_members(channel, {"message": {
            "channelId": channel, "messageId": str(message_id), "authorId": account, "body": line,
        }})
        answer = {"call_id": call_id, "ice_servers": self.ice_servers, "expires_at": self.expires_at()}
        if group:
            answer.update(mode="sfu", sfu_session=self.calls[call_id]["room"])
        else:
            answer.update(mode="p2p")
        return answer

    async def join(self, request):
        account = bearer_account(request)
        call_id, call, refused = await self.joinable_call(request)
        if refused is not None:
            return refused
        if call["ended"]:
            return refusal(403, "call_ended", reason="all_left")
        cap = self.caps.get(call_id, DEFAULT_CAP)
        if account not in call["joined"] and len(call["joined"]) >= cap:
            return web.Response(status=409, text=f"room full ({len(call['joined'])}/{cap})")
        if account not in call["joined"]:
            call["joined"].append(account)
        call["room"] = call["room"] or f"room-{call_id}"
        return web.json_response(
            {"call_id": call_id, "sfu_room": call["room"], "ice_servers": self.ice_servers,
             "expires_at": self.expires_at()}
        )

    async def answer(self, request):
        account = bearer_account(request)
        _, call_id = await self.call_of(request)
        self.answers.append({"account": account, "call_id": call_id})
        call = self.calls.get(call_id)
        if call is not None and call["answered_at_ms"] is None:
            call["answered_at_ms"] = int(time.time() * 1000)
        return web.json_response({"ok": True})

    async def end(self, request):
        account = bearer_account(request)
        body, call_id = await self.call_of(request)
        reason = str(body.get("reason", ""))
        claimed = body.get("duration_secs")
        if isinstance(claimed, bool) or not isinstance(claimed, int) or claimed < 0:
            claimed = None
        self.ends.append({"account": account, "call_id": call_id, "reason": reason, "duration_secs": claimed})
        call = self.calls.get(call_id)
        if call is None or call["ended"] or call["kind"].endswith("_group"):
            return web.json_response({"ok": True})
        call["ended"] = True
        answered = call["answered_at_ms"] is not None
        duration = (int(time.time() * 1000) - call["answered_at_ms"]) // 1000 if answered else 0
        if answered and claimed is not None:
            duration = min(duration, claimed)
        self.close_line(call, call_id, answered, max(0, duration), declined=reason == "declined")
        await self.send_to_members(call["channel_id"], {"callEnded": {
            "channelId": call["channel_id"], "msgId": str(call["msg_id"]), "callId": call_id,
            "answered": answered, "durationSecs": str(max(0, duration)), "endReason": reason,
        }})
        return web.json_response({"ok": True})

    def close_line(self, call, call_id, answered, seconds, declined=False) -> None:
        """The service closes its own line in the channel's history, as CallEnded says."""
        row = (self.history.rows.get(call["channel_id"], {}) if self.history is not None else {}).get(call["msg_id"])
        if row is None:
            return
        kind = call["kind"]
        if answered:
            row["body"] = f"[app-call:{call_id}:{kind}:ended:{seconds}] Call ended \u00b7 {seconds // 60:02}:{seconds % 60:02}"
        elif declined:
            row["body"] = f"[app-call:{call_id}:{kind}:ended:0] Call ended"
        else:
            video = "video " if "video" in kind else ""
            row["body"] = f"[app-call:{call_id}:{kind}:missed] Missed {video}call"

    async def fallback(self, request):
        account = bearer_account(request)
        call_id, call, refused = await self.joinable_call(request)
        if refused is not None:
            return refused
        if call["ended"]:
            # A room is for a live call: a late failure of a peer whose call is over gets none.
            return refusal(403, "call_ended")
        call["room"] = call["room"] or f"room-{call_id}-fallback"
        self.fallbacks.append({"account": account, "call_id": call_id, "room": call["room"]})
        return web.json_response(
            {"call_id": call_id, "sfu_room": call["room"], "ice_servers": self.ice_servers,
             "expires_at": self.expires_at()}
        )

    def take_signal(self, session, frame) -> None:
        """A client's CallSignalFrame (a parsed WireFrame), relayed by relay_pending."""
        self.pending_signals.append((session, frame))

    async def relay_pending(self) -> None:
        pending, self.pending_signals = self.pending_signals, []
        for session, frame in pending:
            signal = frame.call_signal_frame
            kind = signal.WhichOneof("kind")
            if kind is None:
                continue
            inner = getattr(signal, kind)
            sender = account_of_token(session.token)
            setattr(inner, "from", sender)
            if self.direct_path is not None:
                self.direct_path.spoil(kind, inner)
            members = self.members_of(inner.channel_id)
            if sender not in members:
                # Only a member of the channel signals in it.
                self.refused.append({"from": sender, "kind": kind, "channel_id": inner.channel_id})
                continue
            wire = framed(frame.SerializeToString())
            for member in members:
                if member == sender:
                    continue
                for other in self.realtime.sessions:
                    if other.open and account_of_token(other.token) == member:
                        await other.send(wire)
                described = json_format.MessageToDict(signal)
                self.relayed.append({"from": sender, "to": member, "kind": kind, "frame": described})
                for hook in self.signal_hooks:
                    await hook(sender, member, next(iter(described), ""), next(iter(described.values()), {}))
