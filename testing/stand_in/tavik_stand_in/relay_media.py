"""What the media relay holds per room member: the aiortc peer, the slots it
receives into and the voice the others hear of it. Imported by the relay at
the first offer: aiortc and PyAV take seconds to import, and most runs of the
stand-in carry no group call."""

import asyncio
import fractions

import av
from aiortc import RTCPeerConnection, RTCSessionDescription  # noqa: F401 (for the relay)
from aiortc.contrib.media import MediaRelay  # noqa: F401 (for the relay)
from aiortc.mediastreams import MediaStreamError, MediaStreamTrack
from aiortc.sdp import candidate_from_sdp  # noqa: F401 (for the relay)

from . import aiortc_loopback  # noqa: F401 (loopback candidates only)


VOICE_RATE = 48000
VOICE_SAMPLES = 960  # 20 ms


class MemberVoice(MediaStreamTrack):
    """What the others hear of one member: 20 ms of silence at a time until
    one of the member's incoming audio tracks yields sound, then that track's
    frames, renumbered to run on from the silence."""

    kind = "audio"

    def __init__(self, on_live=lambda: None):
        super().__init__()
        self.on_live = on_live  # called once, when the member's own sound first comes
        self.heard = asyncio.Queue(maxsize=50)
        self.source = None  # the incoming track whose frames are passed on
        self.listeners = []
        self.pts = 0
        self.started = None

    def hear(self, track) -> None:
        """Listens to one of the member's incoming audio tracks; the first that yields wins."""
        self.listeners.append(asyncio.ensure_future(self.listen(track)))

    async def listen(self, track) -> None:
        try:
            while self.readyState == "live":
                frame = await track.recv()
                if self.source is None:
                    self.source = track
                    self.on_live()
                if self.source is track:
                    if self.heard.full():
                        self.heard.get_nowait()
                    self.heard.put_nowait(frame)
        except MediaStreamError:
            pass

    async def recv(self):
        if self.readyState != "live":
            raise MediaStreamError
        loop = asyncio.get_running_loop()
        if self.started is None:
            self.started = loop.time()
        if self.source is not None:
            frame = await self.heard.get()
        else:
            await asyncio.sleep(max(0.0, self.started + self.pts / VOICE_RATE - loop.time()))
            frame = self.heard.get_nowait() if not self.heard.empty() else self.silence()
        frame.pts = self.pts
        frame.time_base = fractions.Fraction(1, frame.sample_rate)
        self.pts += frame.samples
        return frame

    @staticmethod
    def silence():
        frame = av.AudioFrame(format="s16", layout="stereo", samples=VOICE_SAMPLES)
        for plane in frame.planes:
            plane.update(bytes(plane.buffer_size))
        frame.sample_rate = VOICE_RATE
        return frame

    def stop(self) -> None:
        for listener in self.listeners:
            listener.cancel()
        super().stop()


class SlotTrack(MediaStreamTrack):
    """What one receive slot of a member sends: the track placed in it now.
    A sender whose track ends stops for good, so the slot's track never ends
    with the member placed in it: it waits while the slot is empty and reads
    the next member's track once one is placed (a member seated again after
    its session ended comes back through the same slot)."""

    def __init__(self, kind):
        super().__init__()
        self.kind = kind
        self.source = None
        self.swapped = asyncio.Event()

    def use(self, track) -> None:
        self.source = track
        self.swapped.set()

    async def recv(self):
        while True:
            if self.readyState != "live":
                raise MediaStreamError
            self.swapped.clear()
            source = self.source
            if source is None:
                await self.swapped.wait()
                continue
            reading = asyncio.ensure_future(source.recv())
            swapped = asyncio.ensure_future(self.swapped.wait())
            done, _ = await asyncio.wait({reading, swapped}, return_when=asyncio.FIRST_COMPLETED)
            swapped.cancel()
            if reading not in done:
                reading.cancel()
                continue
            try:
                return reading.result()
            except MediaStreamError:
                if self.source is source:
                    self.source = None


class Member:
    def __init__(self, account, session, pc, slots, on_live=lambda: None):
        self.account = account
        self.session = session
        self.pc = pc
        self.slots = slots  # [(audio transceiver, video transceiver)] this member receives into
        self.slot_tracks = {}  # transceiver -> its SlotTrack
        self.used = {}  # other account -> slot index
        self.tracks = {}  # kind -> the member's own incoming track (audio: its voice)
        self.voice = MemberVoice(on_live)
        self.tracks["audio"] = self.voice
        self.muted = True
        self.seat = 0
