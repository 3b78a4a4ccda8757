"""The stand-in's relay rooms with two aiortc participants shaped like the
program's relay peer (one receive slot pair, then its own audio and video):
each offer is answered, each one's streams reach the other's slot with a
CallStreamMap naming the sender, a mute reaches the other, and every join
and leave sends the roster."""

import asyncio
import struct
import sys
import tempfile
import unittest
from pathlib import Path

from running_stand_in import HERE, RunningStandInTest

sys.path.insert(0, str(HERE))
from tavik_stand_in import aiortc_loopback  # noqa: E402,F401
from tavik_stand_in.protos import compile_records  # noqa: E402

from aiortc import RTCPeerConnection, RTCSessionDescription  # noqa: E402
from aiortc.mediastreams import AudioStreamTrack, VideoStreamTrack  # noqa: E402

ZERO_DEVICE = "0" * 32
ANA, BO = "tavikaccountid1", "tavikaccountid2"


class Participant:
    """One side: its realtime socket, its peer and what reached it."""

    def __init__(self, test, account):
        self.test = test
        self.account = account
        self.frames = []  # decoded CallFrame / CallRoster wire frames
        self.video_frames = 0
        self.pc = RTCPeerConnection()
        self.pc.addTransceiver("audio", direction="recvonly")
        self.pc.addTransceiver("video", direction="recvonly")
        self.pc.addTransceiver(AudioStreamTrack(), direction="sendrecv")
        self.pc.addTransceiver(VideoStreamTrack(), direction="sendrecv")
        self.pc.on("track", self.on_track)
        self.tasks = []

    def on_track(self, track):
        if track.kind == "video":
            self.tasks.append(asyncio.ensure_future(self.count(track)))

    async def count(self, track):
        try:
            while True:
                await track.recv()
                self.video_frames += 1
        except Exception:
            pass

    async def connect(self):
        ready = self.test.ready
        url = f"wss://{ready['chat_api']}/webtransport?access_token={self.account}&device={ZERO_DEVICE}"
        self.socket = await self.test.session.ws_connect(url)
        self.tasks.append(asyncio.ensure_future(self.read()))

    async def read(self):
        buffer = b""
        async for message in self.socket:
            buffer += message.data
            while len(buffer) >= 4:
                (length,) = struct.unpack_from("<I", buffer)
                if len(buffer) < 4 + length:
                    break
                frame = self.test.records.wire_frame.WireFrame()
                frame.ParseFromString(buffer[4 : 4 + length])
                buffer = buffer[4 + length :]
                self.frames.append(frame)

    async def send(self, build):
        frame = self.test.records.wire_frame.WireFrame()
        build(frame.call_frame)
        body = frame.SerializeToString()
        await self.socket.send_bytes(struct.pack("<I", len(body)) + body)

    async def join(self, room):
        await self.pc.setLocalDescription(await self.pc.createOffer())

        def offer(call):
            call.call_sdp_offer.sfu_room = room
            call.call_sdp_offer.sdp = self.pc.localDescription.sdp

        await self.send(offer)
        answer = await self.test.until(lambda: self.first("call_sdp_answer"), "the answer")
        await self.pc.setRemoteDescription(RTCSessionDescription(sdp=answer.sdp, type="answer"))

    def of_kind(self, kind):
        out = []
        for frame in self.frames:
            if frame.WhichOneof("frame") == "call_frame" and frame.call_frame.WhichOneof("kind") == kind:
                out.append(getattr(frame.call_frame, kind))
        return out

    def first(self, kind):
        found = self.of_kind(kind)
        return found[0] if found else None

    def rosters(self):
        return [f.call_roster for f in self.frames if f.WhichOneof("frame") == "call_roster"]

    async def close(self):
        for task in self.tasks:
            task.cancel()
        await self.pc.close()
        await self.socket.close()


class CallRelayTest(RunningStandInTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        with tempfile.TemporaryDirectory(prefix="call_relay_test_records_") as out:
            cls.records = compile_records(HERE.parent.parent, Path(out))

    async def asyncTearDown(self):
        await self.session.close()

    async def until(self, condition, what, timeout=20):
        for _ in range(int(timeout / 0.05)):
            value = condition()
            if value:
                return value
            await asyncio.sleep(0.05)
        self.fail(f"timed out waiting for {what}")

    async def start_group_call(self) -> str:
        """Ana starts a video call in the group channel: its room."""
        async with self.session.post(f"https://{self.ready['chat_api']}/v1/calls/start",
                                     json={"channel_id": "g1:c1", "kind": "video_group"},
                                     headers={"Authorization": f"Bearer {ANA}"}) as answer:
            return (await answer.json())["sfu_session"]

    async def test_two_participants_see_each_other_and_their_mutes(self):
        room = await self.start_group_call()
        ana, bo = Participant(self, ANA), Participant(self, BO)
        try:
            await ana.connect()
            await bo.connect()
            await ana.join(room)
            await bo.join(room)

            for side, other in ((ana, BO), (bo, ANA)):
                mapped = await self.until(lambda: side.of_kind("call_stream_map"), f"{side.account}'s stream map")
                self.assertEqual({m.account for m in mapped}, {other})
                recv_mids = {t.mid for t in side.pc.getTransceivers() if t.direction == "recvonly"}
                self.assertTrue({m.mid for m in mapped} <= recv_mids, "the maps name the receive slots")
                await self.until(lambda: side.video_frames >= 5, f"video frames at {side.account}")
            roster = await self.until(lambda: [r for r in ana.rosters() if r.count == 2], "a roster of two")
            self.assertEqual(roster[0].channel_id, "g1:c1")
            self.assertEqual([s.account for s in roster[0].seats], [ANA, BO])

            await bo.send(lambda call: (setattr(call.call_mute_state, "sfu_room", room),
                                        setattr(call.call_mute_state, "muted", False)))
            changed = await self.until(lambda: ana.first("call_mute_state_changed"), "the mute change")
            self.assertEqual((changed.account, changed.muted), (BO, False))

            await bo.send(lambda call: setattr(call.call_leave, "sfu_room", room))
            await self.until(lambda: [r for r in ana.rosters() if r.count == 1], "a roster of one")
            async with self.session.get(self.ready["control"] + "/state/calls/relay") as answer:
                state = await answer.json()
            self.assertEqual(state["rooms"], {room: [ANA]})
            self.assertEqual([e["kind"] for e in state["events"] if e["account"] == BO][0], "join")
        finally:
            await ana.close()
            await bo.close()

    async def test_two_offers_at_once_seat_both_members_apart(self):
        # Each offer is read by its own session's reader; the room takes them one after the other.
        room = await self.start_group_call()
        ana, bo = Participant(self, ANA), Participant(self, BO)
        try:
            await ana.connect()
            await bo.connect()
            await asyncio.gather(ana.join(room), bo.join(room))
            for side, other in ((ana, BO), (bo, ANA)):
                mapped = await self.until(lambda: side.of_kind("call_stream_map"), f"{side.account}'s stream map")
                self.assertEqual({m.account for m in mapped}, {other})
            roster = await self.until(lambda: [r for r in bo.rosters() if r.count == 2], "a roster of two")
            self.assertEqual(sorted(s.slot for s in roster[-1].seats), [0, 1])
            async with self.session.get(self.ready["control"] + "/state/calls/relay") as answer:
                state = await answer.json()
            self.assertEqual(state["rooms"], {room: [ANA, BO]})
        finally:
            await ana.close()
            await bo.close()


if __name__ == "__main__":
    unittest.main()
