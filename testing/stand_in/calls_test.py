"""The stand-in's call service: a start posts its pending line to the
members' sessions, a call signal reaches the other member with `from` set (a
non-member's is not relayed), and the end of a 1:1 call sends CallEnded to both."""

import asyncio
import struct
import unittest

from running_stand_in import RunningStandInTest

ANA, BO = "tavikaccountid1", "tavikaccountid2"
DM = f"app-dm:{ANA}-{BO}"


def field(number: int, payload: bytes) -> bytes:
    """A length-delimited protobuf field (numbers below 2048)."""
    tag = (number << 3) | 2
    head = bytes([tag]) if tag < 0x80 else bytes([(tag & 0x7F) | 0x80, tag >> 7])
    return head + bytes([len(payload)]) + payload


def hangup_frame(call_id: str, channel: str) -> bytes:
    hangup = field(1, call_id.encode()) + field(2, channel.encode())
    body = field(33, field(4, hangup))  # WireFrame.call_signal_frame.call_hangup
    return struct.pack("<I", len(body)) + body


class CallsTest(RunningStandInTest):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.session.post(self.control("/realtime/drop"), json={})

    async def asyncTearDown(self):
        await self.session.close()

    async def post(self, token, path, body):
        async with self.session.post(self.api(path), json=body, headers={"Authorization": f"Bearer {token}"}) as a:
            return a.status, await a.json(content_type=None)

    async def received(self, socket, needle: bytes) -> bytes:
        while True:
            message = await asyncio.wait_for(socket.receive_bytes(), 5)
            if needle in message:
                return message

    async def test_a_call_posts_its_line_relays_signals_and_ends_for_both(self):
        ana = await self.connect(ANA)
        bo = await self.connect(BO)
        try:
            await self.sessions_open(2)
            status, started = await self.post(ANA, "/v1/calls/start", {"channel_id": DM, "kind": "video_1on1"})
            self.assertEqual(status, 200)
            self.assertEqual(started["mode"], "p2p")
            self.assertEqual(started["ice_servers"], [])
            line = f"[app-call:{started['call_id']}:video_1on1] ".encode()
            await self.received(ana, line)
            await self.received(bo, line)

            await ana.send_bytes(hangup_frame(started["call_id"], DM))
            relayed = await self.received(bo, started["call_id"].encode())
            self.assertIn(ANA.encode(), relayed, "the service fills in `from`")

            self.assertEqual((await self.post(BO, "/v1/calls/answer", {"call_id": started["call_id"]}))[0], 200)
            status, _ = await self.post(ANA, "/v1/calls/end",
                                        {"call_id": started["call_id"], "reason": "hangup", "duration_secs": 0})
            self.assertEqual(status, 200)
            for socket in (ana, bo):
                ended = await self.received(socket, b"hangup")
                self.assertIn(started["call_id"].encode(), ended)
            async with self.session.get(self.control("/state/calls")) as answer:
                state = await answer.json()
            self.assertEqual(state["ends"], [{"account": ANA, "call_id": started["call_id"], "reason": "hangup",
                                              "duration_secs": 0}])
            self.assertEqual([r["to"] for r in state["relayed"]], [BO])
        finally:
            await ana.close()
            await bo.close()

    async def test_a_signal_of_a_non_member_is_not_relayed(self):
        stranger = "tavikaccountid3"
        await self.session.put(self.control("/state/calls"), json={"reset": True})
        eve = await self.connect(stranger)
        bo = await self.connect(BO)
        try:
            await self.sessions_open(2)
            await eve.send_bytes(hangup_frame("call-x", DM))
            # A member's signal after it goes through: the stranger's came first and never arrived.
            await bo.send_bytes(hangup_frame("call-y", DM))
            await asyncio.sleep(0.3)
            async with self.session.get(self.control("/state/calls")) as answer:
                state = await answer.json()
            self.assertEqual(state["refused"], [{"from": stranger, "kind": "call_hangup", "channel_id": DM}])
            self.assertEqual([(r["from"], r["to"]) for r in state["relayed"]], [(BO, ANA)])
        finally:
            await eve.close()
            await bo.close()

    async def test_joins_refuse_a_full_room_and_an_ended_call(self):
        status, started = await self.post(ANA, "/v1/calls/start", {"channel_id": "g1:c1", "kind": "voice_group"})
        self.assertEqual((status, started["mode"], started["sfu_session"]), (200, "sfu", f"room-{started['call_id']}"))
        await self.session.put(self.control("/state/calls"), json={"caps": {started["call_id"]: 1},
                                                                   "ended": {"gone": "expired", "gone2": None}})
        async with self.session.post(self.api("/v1/calls/join"), json={"call_id": started["call_id"]},
                                     headers={"Authorization": f"Bearer {BO}"}) as answer:
            self.assertEqual((answer.status, await answer.text()), (409, "room full (1/1)"))
        self.assertEqual(await self.post(BO, "/v1/calls/join", {"call_id": "gone"}),
                         (403, {"error": "call_ended", "reason": "expired"}))
        self.assertEqual(await self.post(BO, "/v1/calls/join", {"call_id": "gone2"}), (403, {"error": "call_ended"}))
        _, first = await self.post(ANA, "/v1/calls/fallback_sfu", {"call_id": started["call_id"]})
        _, second = await self.post(BO, "/v1/calls/fallback_sfu", {"call_id": started["call_id"]})
        self.assertEqual(first["sfu_room"], second["sfu_room"])
        # A 1:1 call that is over gets no room.
        _, direct = await self.post(ANA, "/v1/calls/start", {"channel_id": DM, "kind": "voice_1on1"})
        await self.post(ANA, "/v1/calls/end", {"call_id": direct["call_id"], "reason": "hangup"})
        self.assertEqual(await self.post(BO, "/v1/calls/fallback_sfu", {"call_id": direct["call_id"]}),
                         (403, {"error": "call_ended"}))

    async def test_a_broken_direct_path_spoils_relayed_candidates(self):
        def signal(kind_field: int, text_field: int, text: str) -> bytes:
            inner = field(1, b"call9") + field(2, DM.encode()) + field(text_field, text.encode())
            body = field(33, field(kind_field, inner))
            return struct.pack("<I", len(body)) + body

        candidate = "candidate:1 1 UDP 2122252543 127.0.0.1 40123 typ host"
        offer = f"v=0\r\na={candidate}\r\n"
        async with self.session.put(self.control("/state/calls/direct-path"), json={"broken": "yes"}) as answer:
            self.assertEqual(answer.status, 400)
        ana = await self.connect(ANA)
        bo = await self.connect(BO)
        try:
            await self.sessions_open(2)
            await ana.send_bytes(signal(1, 4, candidate))
            self.assertIn(b" 40123 typ", await self.received(bo, b"call9"), "whole while the path works")

            await self.session.put(self.control("/state/calls/direct-path"), json={"broken": True})
            await ana.send_bytes(signal(1, 4, candidate))
            spoilt = await self.received(bo, b"call9")
            self.assertIn(b"127.0.0.1 9 typ host", spoilt)
            await ana.send_bytes(signal(2, 4, offer))
            self.assertIn(b"a=candidate:1 1 UDP 2122252543 127.0.0.1 9 typ host", await self.received(bo, b"call9"))
            async with self.session.get(self.control("/state/calls/direct-path")) as answer:
                self.assertEqual(await answer.json(), {"broken": True, "spoilt": 2})
        finally:
            await self.session.put(self.control("/state/calls/direct-path"), json={"broken": False})
            await self.session.put(self.control("/state/calls"), json={"reset": True})
            await ana.close()
            await bo.close()


if __name__ == "__main__":
    unittest.main()
