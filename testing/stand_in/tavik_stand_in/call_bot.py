"""A call bot: seeded accounts that take part in 1:1 calls as a real peer
(aiortc, on loopback). A call placed to a bot account is answered after a
second (or declined, when told so) with a 440 Hz tone (none when told it has
no microphone) and a moving colour pattern, which it stops and starts again
when told to turn its camera off and on; POST /calls/bot/ring {"from": bot, "to": account, "video": bool,
"channel": the DM's id (optional)} makes a bot call the account through the call service and the relay,
as a client would. The bot hangs up when asked.

Control: GET /state/calls/bot (bots, the answer it gives, its live calls and
their connection states); PUT /state/calls/bot {"accounts": [...],
"answer": "accept" | "decline" | "none", "answer_after_ms": 1000,
"microphone": true}; POST /calls/bot/camera {"on": bool} (every live call);
POST /calls/bot/ring; POST /calls/bot/hangup {"call_id"?} (every call when
none is named)."""

import asyncio
import fractions
import logging
import math
import time

from aiohttp import web

from . import aiortc_loopback
from .demo_account import dm_chat_id

log = logging.getLogger("stand_in.call_bot")

ANSWERS = ("accept", "decline", "none")
SAMPLE_RATE = 48000
AUDIO_PTIME = 0.02
VIDEO_SIZE = (320, 240)
VIDEO_FPS = 15
CANDIDATE_WAIT_S = 5.0  # for the first trickled candidate of the other side
CANDIDATE_SETTLE_S = 0.3  # for the rest


def make_tracks(video: bool, audio: bool = True) -> list:
    """A tone (unless `audio` is false) and, for a video call, a moving
    pattern, which sends nothing while its `on` event is clear."""
    import av
    import numpy
    from aiortc import MediaStreamTrack

    class ToneTrack(MediaStreamTrack):
        kind = "audio"

        def __init__(self):
            super().__init__()
            self.sent = 0
            self.start = None

        async def recv(self):
            samples = int(SAMPLE_RATE * AUDIO_PTIME)
            if self.start is None:
                self.start = time.monotonic()
            wait = self.start + self.sent / SAMPLE_RATE - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            t = (numpy.arange(samples) + self.sent) / SAMPLE_RATE
            pcm = (numpy.sin(2 * math.pi * 440 * t) * 6000).astype(numpy.int16).reshape(1, -1)
            frame = av.AudioFrame.from_ndarray(pcm, format="s16", layout="mono")
            frame.sample_rate = SAMPLE_RATE
            frame.pts = self.sent
            frame.time_base = fractions.Fraction(1, SAMPLE_RATE)
            self.sent += samples
            return frame

    class PatternTrack(MediaStreamTrack):
        kind = "video"

        def __init__(self):
            super().__init__()
            self.count = 0
            self.start = None
            self.on = asyncio.Event()
            self.on.set()

        async def recv(self):
            if not self.on.is_set():
                await self.on.wait()
                self.start = time.monotonic() - self.count / VIDEO_FPS  # no burst after the pause
            if self.start is None:
                self.start = time.monotonic()
            wait = self.start + self.count / VIDEO_FPS - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            width, height = VIDEO_SIZE
            x = numpy.arange(width).reshape(1, -1)
            y = numpy.arange(height).reshape(-1, 1)
            shift = self.count * 6
            image = numpy.zeros((height, width, 3), dtype=numpy.uint8)
            image[:, :, 0] = ((x + shift) * 2 % 256).astype(numpy.uint8)
            image[:, :, 1] = ((y + shift) * 3 % 256).astype(numpy.uint8)
            image[:, :, 2] = 160
            bar = (shift // 2) % width
            image[:, bar:bar + 24, :] = 255
            frame = av.VideoFrame.from_ndarray(image, format="rgb24")
            frame.pts = self.count * (90000 // VIDEO_FPS)
            frame.time_base = fractions.Fraction(1, 90000)
            self.count += 1
            return frame

    tracks = [ToneTrack()] if audio else []
    if video:
        tracks.append(PatternTrack())
    return tracks


class BotCall:
    """One call of a bot with one account."""

    def __init__(self, bot, call_id, channel, peer, video):
        self.bot, self.call_id, self.channel, self.peer, self.video = bot, call_id, channel, peer, video
        self.pc = None
        self.candidates = []  # the other side's, trickled
        self.candidate_arrived = asyncio.Event()
        self.state = "new"
        self.task = None
        self.camera = None  # the pattern track, once the peer exists

    def new_peer(self):
        from aiortc import RTCPeerConnection

        pc = RTCPeerConnection()
        for track in make_tracks(self.video, self.bot.microphone):
            pc.addTrack(track)
            if track.kind == "video":
                self.camera = track

        @pc.on("connectionstatechange")
        def changed():
            self.state = pc.connectionState
            log.info("bot call %s: %s", self.call_id, pc.connectionState)

        self.pc = pc
        return pc

    async def remote_sdp(self, sdp):
        """The other side's SDP with the candidates it trickled so far."""
        try:
            await asyncio.wait_for(self.candidate_arrived.wait(), CANDIDATE_WAIT_S)
        except asyncio.TimeoutError:
            pass
        await asyncio.sleep(CANDIDATE_SETTLE_S)
        return aiortc_loopback.with_candidates(sdp, self.candidates)

    def add_candidate(self, candidate):
        self.candidates.append(candidate)
        self.candidate_arrived.set()

    async def close(self):
        if self.task is not None and self.task is not asyncio.current_task():
            self.task.cancel()
        if self.pc is not None:
            await self.pc.close()
        self.state = "closed"


class CallBot:
    def __init__(self, calls, realtime):
        self.calls = calls
        self.realtime = realtime
        self.accounts = set()
        self.answer = "accept"
        self.answer_after_ms = 1000
        self.microphone = True
        self.live = {}  # call id -> BotCall
        calls.signal_hooks.append(self.take_signal)

    def routes(self) -> list:
        return [
            web.get("/state/calls/bot", self.describe),
            web.put("/state/calls/bot", self.seed),
            web.post("/calls/bot/ring", self.ring),
            web.post("/calls/bot/hangup", self.hangup),
            web.post("/calls/bot/camera", self.camera),
        ]

    async def describe(self, request):
        return web.json_response({
            "accounts": sorted(self.accounts), "answer": self.answer, "answer_after_ms": self.answer_after_ms,
            "calls": {cid: {"peer": c.peer, "channel": c.channel, "video": c.video, "state": c.state}
                      for cid, c in self.live.items()},
        })

    async def seed(self, request):
        body = await request.json()
        if "accounts" in body:
            self.accounts = {str(a) for a in body["accounts"] or []}
        if "answer" in body:
            if body["answer"] not in ANSWERS:
                return web.json_response({"error": f"answer must be one of {ANSWERS}"}, status=400)
            self.answer = body["answer"]
        if "answer_after_ms" in body:
            self.answer_after_ms = max(0, int(body["answer_after_ms"]))
        if "microphone" in body:
            self.microphone = bool(body["microphone"])
        return web.json_response({"ok": True})

    async def camera(self, request):
        on = bool((await request.json()).get("on", True))
        turned = []
        for call_id, call in self.live.items():
            if call.camera is not None:
                (call.camera.on.set if on else call.camera.on.clear)()
                turned.append(call_id)
        return web.json_response({"turned": turned})

    async def send(self, account, kind, payload):
        await self.realtime.send_to_account(account, {"callSignalFrame": {kind: payload}})

    def base(self, call, sender):
        return {"callId": call.call_id, "channelId": call.channel, "from": sender}

    async def take_signal(self, sender, member, kind, payload) -> None:
        """A relayed CallSignalFrame (its JSON form) from `sender` to `member`."""
        if member not in self.accounts:
            return
        call_id = payload.get("callId", "")
        call = self.live.get(call_id)
        if kind == "callSignalSdpOffer" and call is None:
            video = "m=video" in payload.get("sdp", "")
            call = BotCall(self, call_id, payload.get("channelId", ""), sender, video)
            call.bot_account = member
            self.live[call_id] = call
            call.task = asyncio.ensure_future(self.answer_offer(call, payload.get("sdp", "")))
        elif call is None:
            return
        elif kind == "iceCandidate":
            call.add_candidate(payload)
        elif kind == "callSignalSdpAnswer":
            call.task = asyncio.ensure_future(self.apply_answer(call, payload.get("sdp", "")))
        elif kind in ("callHangup", "callDecline"):
            self.live.pop(call_id, None)
            await call.close()

    async def answer_offer(self, call, sdp):
        from aiortc import RTCSessionDescription

        try:
            if self.answer == "none":
                return
            await asyncio.sleep(self.answer_after_ms / 1000)
            if call.call_id not in self.live:
                return
            if self.answer == "decline":
                self.live.pop(call.call_id, None)
                await self.send(call.peer, "callDecline", self.base(call, call.bot_account))
                return
            record = self.calls.calls.get(call.call_id)
            if record is not None and record["answered_at_ms"] is None:
                record["answered_at_ms"] = int(time.time() * 1000)
            self.calls.answers.append({"account": call.bot_account, "call_id": call.call_id})
            pc = call.new_peer()
            await pc.setRemoteDescription(RTCSessionDescription(await call.remote_sdp(sdp), "offer"))
            await pc.setLocalDescription(await pc.createAnswer())
            payload = self.base(call, call.bot_account)
            payload["sdp"] = pc.localDescription.sdp
            await self.send(call.peer, "callSignalSdpAnswer", payload)
        except asyncio.CancelledError:
            raise
        except Exception:  # a bad offer ends the bot's side only
            log.exception("bot call %s: answering failed", call.call_id)
            call.state = "failed"

    async def apply_answer(self, call, sdp):
        from aiortc import RTCSessionDescription

        try:
            await call.pc.setRemoteDescription(RTCSessionDescription(await call.remote_sdp(sdp), "answer"))
        except Exception:
            log.exception("bot call %s: the answer failed", call.call_id)
            call.state = "failed"

    async def ring(self, request):
        body = await request.json()
        bot, peer, video = str(body.get("from", "")), str(body.get("to", "")), bool(body.get("video", True))
        if bot not in self.accounts or not peer:
            return web.json_response({"error": "from must be a bot account and to an account"}, status=400)
        # The DM's id as the service lists it: the accounts' own by default.
        channel = str(body.get("channel") or dm_chat_id(bot, peer))
        started = await self.calls.place(bot, channel, "video_1on1" if video else "voice_1on1")
        call = BotCall(self, started["call_id"], channel, peer, video)
        call.bot_account = bot
        self.live[call.call_id] = call
        pc = call.new_peer()
        await pc.setLocalDescription(await pc.createOffer())
        payload = self.base(call, bot)
        payload["sdp"] = aiortc_loopback.unbundled_offer(pc.localDescription.sdp)
        await self.send(peer, "callSignalSdpOffer", payload)
        return web.json_response({"call_id": call.call_id, "channel_id": channel})

    async def hangup(self, request):
        body = await request.json() if request.can_read_body else {}
        named = body.get("call_id")
        ended = []
        for call_id, call in list(self.live.items()):
            if named and call_id != named:
                continue
            self.live.pop(call_id, None)
            await self.send(call.peer, "callHangup", self.base(call, call.bot_account))
            await call.close()
            ended.append(call_id)
        return web.json_response({"ended": ended})
