"""The media relay's rooms: one per group call and per fallback ("room-<call
id>" or "room-<call id>-fallback"), over aiortc with loopback candidates.

A participant's CallSdpOffer (its receive slots first, as pairs of receive-
only audio and video, then its own send-receive audio and video) is answered
with CallSdpAnswer; a CallIce adds its candidate. Each participant's streams
are forwarded into the next free slot pair of every other participant, each
slot announced to its receiver by CallStreamMap {mid, account}. A
participant's sound reaches the others from the moment it joins: silence
while it sends none (a group call joins muted, without a microphone), then
its own, so every participant's slot carries media and shows as a tile. CallMuteState
goes to the others as CallMuteStateChanged; CallLeave (or the session's end)
leaves the room. Every join and leave sends CallRoster {channel, count, cap,
seats} to the room's members.

Control: GET /state/calls/relay (rooms with their members, and the recorded
events {"room", "account", "kind"}: "join", "leave", "mute", "stream", and
"voice" when a member's own sound first reaches the relay)."""

import asyncio
import importlib
import logging

from aiohttp import web

from .realtime import framed
from .state import account_of_token

log = logging.getLogger("stand_in.call_relay")
ROOM_CAP = 16


def without_extensions(sdp: str) -> str:
    """The offer without RTP header extensions: under BUNDLE this aiortc keeps
    one id map for audio and video, so an audio level read as a send time
    ends the whole transport. Nothing here needs them."""
    return "".join(line for line in sdp.splitlines(keepends=True) if not line.startswith("a=extmap"))


class CallRelay:
    def __init__(self, realtime, records, calls):
        self.realtime = realtime
        self.records = records
        self.calls = calls
        self.rooms = {}  # room -> {account: Member}
        self.events = []
        self.pending = []
        # One room change at a time, as the service orders a room's signalling:
        # two members' offers taken by two sessions' readers at once would each
        # see the room without the other (no slots filled, a room emptied and
        # dropped under a join still running).
        self.lock = asyncio.Lock()
        self._media = None
        self._relay_media = None  # the module, once imported
        realtime.call_relay = self

    @property
    def media(self):
        """The relay of the members' tracks, made at the first offer."""
        if self._media is None:
            from . import relay_media

            self._media = relay_media.MediaRelay()
        return self._media

    async def relay_media(self):
        """The media module, imported at the first offer in a worker thread: aiortc and PyAV take a
        second or more to import on a busy machine, and the event loop serves every session and the
        control API meanwhile."""
        if self._relay_media is None:
            self._relay_media = await asyncio.to_thread(importlib.import_module, f"{__package__}.relay_media")
        return self._relay_media

    def control_routes(self) -> list:
        return [web.get("/state/calls/relay", self.describe)]

    async def describe(self, request):
        rooms = {room: sorted(members) for room, members in self.rooms.items()}
        return web.json_response({"rooms": rooms, "events": self.events})

    def take_frame(self, session, frame) -> None:
        self.pending.append((session, frame))

    async def handle_pending(self) -> None:
        async with self.lock:
            await self._handle_pending()

    async def _handle_pending(self) -> None:
        pending, self.pending = self.pending, []
        for session, frame in pending:
            call = frame.call_frame
            kind = call.WhichOneof("kind")
            if kind is None:
                continue
            inner = getattr(call, kind)
            account = account_of_token(session.token)
            try:
                if kind == "call_sdp_offer":
                    await self.offer(session, account, inner.sfu_room, inner.sdp)
                elif kind == "call_ice":
                    await self.ice(account, inner.sfu_room, inner.candidate)
                elif kind == "call_mute_state":
                    await self.mute(account, inner.sfu_room, inner.muted)
                elif kind == "call_leave":
                    await self.leave(account, inner.sfu_room)
            except Exception:  # a hostile or broken frame must not stop the relay
                log.exception("room frame %s from %s", kind, account)

    async def session_closed(self, session) -> None:
        async with self.lock:
            await self._session_closed(session)

    async def _session_closed(self, session) -> None:
        for room, members in list(self.rooms.items()):
            for account, member in list(members.items()):
                if member.session is session:
                    await self.leave(account, room)

    def channel_of(self, room: str) -> str:
        for call in self.calls.calls.values():
            if call.get("room") == room:
                return call.get("channel_id", "")
        return ""

    async def send(self, member, build) -> None:
        frame = self.records.wire_frame.WireFrame()
        build(frame)
        await member.session.send(framed(frame.SerializeToString()))

    async def offer(self, session, account, room, sdp) -> None:
        members = self.rooms.setdefault(room, {})
        if account in members:
            await self.drop(room, members.pop(account))
        media = await self.relay_media()
        pc = media.RTCPeerConnection()
        member = media.Member(account, session, pc, [],
                              lambda: self.events.append({"room": room, "account": account, "kind": "voice"}))
        taken = {m.seat for m in members.values()}
        member.seat = next(s for s in range(ROOM_CAP + 1) if s not in taken)
        self.events.append({"room": room, "account": account, "kind": "join"})

        @pc.on("track")
        def on_track(track):
            carrier = next((t for t in pc.getTransceivers() if t.receiver.track is track), None)
            if carrier is not None and carrier._offerDirection == "sendonly":
                return  # a receive slot of the member's: nothing comes from it
            if track.kind == "audio":
                member.voice.hear(self.media.subscribe(track))
                self.events.append({"room": room, "account": member.account, "kind": "stream", "track": "audio"})
                return
            member.tracks[track.kind] = track
            asyncio.ensure_future(self.forward(room, member, track))

        await pc.setRemoteDescription(media.RTCSessionDescription(sdp=without_extensions(sdp), type="offer"))
        receive = [t for t in pc.getTransceivers() if t._offerDirection == "sendonly"]
        audio = [t for t in receive if t.kind == "audio"]
        video = [t for t in receive if t.kind == "video"]
        member.slots = list(zip(audio, video))
        for t in receive:
            t.direction = "sendonly"
        placed = []
        for other in members.values():
            for track in other.tracks.values():
                slot = self.place(member, other.account, track)
                if slot is not None:
                    placed.append(slot)
        members[account] = member
        # The newcomer's voice goes to everyone already here at once.
        for other in members.values():
            if other is not member:
                slot = self.place(other, account, member.voice)
                if slot is not None:
                    await self.stream_map(other, room, slot[0], account)
        answer = await pc.createAnswer()
        await pc.setLocalDescription(answer)

        def sdp_answer(frame):
            frame.call_frame.call_sdp_answer.sfu_room = room
            frame.call_frame.call_sdp_answer.sdp = pc.localDescription.sdp

        await self.send(member, sdp_answer)
        for mid, other in placed:
            await self.stream_map(member, room, mid, other)
        await self.roster(room)

    def place(self, member, other_account, track):
        """Puts another member's track into this member's slot for that member; (mid, account) of a new slot."""
        index = member.used.get(other_account)
        fresh = index is None
        if fresh:
            if len(member.used) >= len(member.slots):
                return None
            index = len(member.used)
            member.used[other_account] = index
        transceiver = member.slots[index][0 if track.kind == "audio" else 1]
        slot = member.slot_tracks.get(transceiver)
        if slot is None:
            from .relay_media import SlotTrack

            slot = member.slot_tracks[transceiver] = SlotTrack(track.kind)
            transceiver.sender.replaceTrack(slot)
        slot.use(self.media.subscribe(track))
        return (transceiver.mid, other_account)

    async def forward(self, room, member, track) -> None:
        for other in list(self.rooms.get(room, {}).values()):
            if other is member:
                continue
            slot = self.place(other, member.account, track)
            if slot is not None:
                await self.stream_map(other, room, slot[0], member.account)
        self.events.append({"room": room, "account": member.account, "kind": "stream", "track": track.kind})

    async def stream_map(self, member, room, mid, account) -> None:
        def build(frame):
            frame.call_frame.call_stream_map.sfu_room = room
            frame.call_frame.call_stream_map.mid = mid or ""
            frame.call_frame.call_stream_map.account = account

        await self.send(member, build)

    async def ice(self, account, room, text) -> None:
        member = self.rooms.get(room, {}).get(account)
        if member is None or not text:
            return
        line = text[2:] if text.startswith("a=") else text
        if not line.startswith("candidate:"):
            return
        from .relay_media import candidate_from_sdp

        candidate = candidate_from_sdp(line[len("candidate:"):])
        first = member.pc.getTransceivers()[0] if member.pc.getTransceivers() else None
        candidate.sdpMid = first.mid if first else "0"
        candidate.sdpMLineIndex = 0
        await member.pc.addIceCandidate(candidate)

    async def mute(self, account, room, muted) -> None:
        members = self.rooms.get(room, {})
        member = members.get(account)
        if member is None:
            return
        member.muted = bool(muted)
        self.events.append({"room": room, "account": account, "kind": "mute", "muted": member.muted})

        def build(frame):
            changed = frame.call_frame.call_mute_state_changed
            changed.sfu_room, changed.account, changed.muted = room, account, member.muted

        for other in members.values():
            if other is not member:
                await self.send(other, build)
        await self.roster(room)

    async def leave(self, account, room) -> None:
        members = self.rooms.get(room, {})
        member = members.pop(account, None)
        if member is None:
            return
        await self.drop(room, member)
        self.events.append({"room": room, "account": account, "kind": "leave"})
        await self.roster(room)
        if not members:
            self.rooms.pop(room, None)

    async def drop(self, room, member) -> None:
        for other in self.rooms.get(room, {}).values():
            index = other.used.pop(member.account, None)
            if index is not None:
                for transceiver in other.slots[index]:
                    if transceiver in other.slot_tracks:
                        other.slot_tracks[transceiver].use(None)
        member.voice.stop()  # its silence ends with it
        await member.pc.close()

    async def roster(self, room) -> None:
        members = self.rooms.get(room, {})
        channel = self.channel_of(room)

        def build(frame):
            roster = frame.call_roster
            roster.channel_id = channel
            roster.count = len(members)
            roster.cap = ROOM_CAP
            for m in sorted(members.values(), key=lambda m: m.seat):
                seat = roster.seats.add()
                seat.account, seat.slot, seat.audio_muted = m.account, m.seat, m.muted

        for member in members.values():
            await self.send(member, build)
