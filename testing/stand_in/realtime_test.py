"""The stand-in's realtime endpoint: the connect's checks, client frames and
subscriptions per session, and the test hooks (send, inject, drop, refuse)."""

import asyncio
import base64
import struct
import unittest

import aiohttp

from running_stand_in import RunningStandInTest

ZERO_DEVICE = "0" * 32


def framed(body: bytes) -> bytes:
    return struct.pack("<I", len(body)) + body


SUBSCRIBE_C = bytes.fromhex("1a030a0163")  # Subscribe {channel_id: "c"}
BATCH_A_B = bytes.fromhex("2a060a01610a0162")  # SubscribeBatch {channel_ids: ["a", "b"]}
TYPING_C = bytes.fromhex("ca02030a0163")  # Typing {channel_id: "c"}


class RealtimeEndpointTest(RunningStandInTest):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        # These tests read what a session is sent: no Ready frame comes first.
        await self.session.put(self.control("/realtime/ready"), json={"ready": None})
        await self.session.post(self.control("/realtime/drop"), json={})
        await self.session.delete(self.control("/realtime"))

    async def asyncTearDown(self):
        await self.session.close()

    def control(self, path):
        return self.ready["control"] + path

    def url(self, token="t%2B1", device=ZERO_DEVICE):
        return f"wss://{self.ready['chat_api']}/webtransport?access_token={token}&device={device}"

    async def realtime(self):
        async with self.session.get(self.control("/realtime")) as answer:
            return await answer.json()

    async def eventually(self, check):
        for _ in range(100):
            state = await self.realtime()
            if check(state):
                return state
            await asyncio.sleep(0.02)
        self.fail(f"never held: {state}")

    async def test_the_connect_needs_a_token_and_the_zero_device(self):
        for url, status in ((self.url(token=""), 401), (self.url(device="1" * 32), 400)):
            with self.assertRaises(aiohttp.WSServerHandshakeError) as refused:
                await self.session.ws_connect(url)
            self.assertEqual(refused.exception.status, status, url)
        async with self.session.ws_connect(self.url()):
            state = await self.eventually(lambda s: s["sessions"])
        session = state["sessions"][-1]
        self.assertEqual(session["access_token"], "t+1")
        self.assertEqual(session["device"], ZERO_DEVICE)

    async def test_client_frames_are_recorded_with_their_subscriptions_per_session(self):
        async with self.session.ws_connect(self.url()) as first:
            stream = framed(BATCH_A_B) + framed(SUBSCRIBE_C) + framed(b"\xff")
            await first.send_bytes(stream[:3])  # a prefix split over messages
            await first.send_bytes(stream[3:])
            state = await self.eventually(lambda s: s["sessions"] and len(s["sessions"][-1]["frames"]) == 3)
        session = state["sessions"][-1]
        self.assertEqual(session["subscriptions"], ["a", "b", "c"])
        self.assertEqual([f.get("arm") for f in session["frames"]], ["subscribe_batch", "subscribe", None])
        self.assertEqual(session["frames"][2], {"undecodable": "ff"})
        async with self.session.ws_connect(self.url()) as second:
            await second.send_bytes(framed(SUBSCRIBE_C))
            state = await self.eventually(lambda s: len(s["sessions"]) == 2 and s["sessions"][-1]["frames"])
        self.assertEqual(state["sessions"][-1]["subscriptions"], ["c"], "subscriptions belong to their session")

    async def test_hooks_send_frames_inject_bytes_and_drop(self):
        async with self.session.ws_connect(self.url()) as socket:
            await self.eventually(lambda s: any(x["open"] for x in s["sessions"]))
            async with self.session.post(
                self.control("/realtime/send"), json={"frames": [{"typing": {"channelId": "c"}}]}
            ) as answer:
                self.assertEqual(answer.status, 200)
            self.assertEqual((await socket.receive()).data, framed(TYPING_C))

            raw = [framed(TYPING_C)[:2].hex(), "00ff"]
            async with self.session.post(
                self.control("/realtime/inject"),
                json={"messages": [base64.b64encode(bytes.fromhex(h)).decode() for h in raw]},
            ) as answer:
                self.assertEqual(answer.status, 200)
            self.assertEqual((await socket.receive()).data, bytes.fromhex(raw[0]))
            self.assertEqual((await socket.receive()).data, bytes.fromhex(raw[1]))

            await self.session.post(self.control("/realtime/drop"), json={})
            self.assertEqual((await socket.receive()).type, aiohttp.WSMsgType.CLOSE)
        async with self.session.post(self.control("/realtime/send"), json={"frames": []}) as answer:
            self.assertEqual(answer.status, 409, "no open session to send to")

    async def test_a_new_session_opens_with_its_accounts_chats_unless_a_test_seeds_another(self):
        await self.session.delete(self.control("/realtime/ready"))
        await self.session.put(self.control("/state/dm-channels/acc-1"), json={"dm_channels": [{
            "channel_id": "app-dm:acc-1-acc-2", "peer_tavikaccountid": "acc-2", "peer_username": "kim",
            "last_message": "hi", "unread_count": 3}]})
        async with self.session.ws_connect(self.url(token="acc-1")) as mine, \
                self.session.ws_connect(self.url(token="acc-3")) as other:
            data = await asyncio.wait_for(mine.receive_bytes(), 5)
            self.assertIn(b"app-dm:acc-1-acc-2", data)
            self.assertIn(b"kim", data)
            theirs = await asyncio.wait_for(other.receive_bytes(), 5)
            self.assertNotIn(b"app-dm:acc-1-acc-2", theirs)
        await self.session.put(self.control("/realtime/ready"), json={"ready": {"serverTs": 7}})
        async with self.session.ws_connect(self.url(token="acc-1")) as mine:
            self.assertNotIn(b"kim", await asyncio.wait_for(mine.receive_bytes(), 5))
        await self.session.put(self.control("/realtime/ready"), json={"ready": None})
        async with self.session.ws_connect(self.url(token="acc-1")) as mine:
            with self.assertRaises(asyncio.TimeoutError):
                await asyncio.wait_for(mine.receive_bytes(), 0.3)

    async def test_refused_connects(self):
        await self.session.put(self.control("/realtime/refuse"), json={"count": 2})
        for _ in range(2):
            with self.assertRaises(aiohttp.WSServerHandshakeError) as refused:
                await self.session.ws_connect(self.url())
            self.assertEqual(refused.exception.status, 503)
        async with self.session.ws_connect(self.url()):
            state = await self.realtime()
        self.assertEqual(state["refused"], 2)
        self.assertEqual(state["connects"], 3)
        self.assertEqual(len(state["connect_gaps"]), 2)

    async def test_a_pushed_message_reaches_its_account_and_joins_history(self):
        await self.session.put(self.control("/state/history/dm-1"), json={"rows": []})
        message = {"channel_id": "dm-1", "message_id": 4611686018427387905, "author_id": "acc-2",
                   "body": "hello there", "client_nonce": "ab" * 16}
        async with self.session.ws_connect(self.url(token="acc-1")) as mine, \
                self.session.ws_connect(self.url(token="acc-3")) as other:
            await self.eventually(lambda s: sum(x["open"] for x in s["sessions"]) == 2)
            async with self.session.post(self.control("/realtime/push-message"),
                                         json={"account": "acc-1", "message": message}) as answer:
                self.assertEqual(len((await answer.json())["sessions"]), 1)
            data = await asyncio.wait_for(mine.receive_bytes(), 5)
            (length,) = struct.unpack_from("<I", data)
            self.assertEqual(length, len(data) - 4)
            self.assertIn(b"hello there", data)
            self.assertIn(b"ab" * 16, data)
            with self.assertRaises(asyncio.TimeoutError):
                await asyncio.wait_for(other.receive_bytes(), 0.2)
        headers = {"Authorization": "Bearer acc-1"}
        async with self.session.get(f"https://{self.ready['chat_api']}/v1/messages?channel_id=dm-1",
                                    headers=headers) as answer:
            self.assertEqual(answer.status, 200)
            self.assertIn(b"hello there", await answer.read())
        async with self.session.post(self.control("/realtime/push-message"),
                                     json={"account": "acc-1", "message": {"channel_id": "dm-1"}}) as answer:
            self.assertEqual(answer.status, 400)


if __name__ == "__main__":
    unittest.main()
