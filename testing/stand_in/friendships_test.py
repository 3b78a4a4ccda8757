"""The stand-in's friend graph between accounts: a request by handle reaches
the recipient's realtime session, the graph answers both sides, a block
refuses the blocked account's requests, and the Home events and contact
sources follow."""

import asyncio
import struct
import unittest

from running_stand_in import RunningStandInTest

ZERO_DEVICE = "0" * 32


def field(number: int, text: str) -> bytes:
    data = text.encode()
    return bytes([number << 3 | 2, len(data)]) + data


def friend_request(recipient_id="", handle="", source="") -> bytes:  # SendFriendRequest
    out = b""
    if recipient_id:
        out += field(1, recipient_id)
    if handle:
        out += field(2, handle)
    if source:
        out += field(3, source)
    return out


def action(word: str, other: str) -> bytes:  # FriendshipActionRequest
    return field(1, word) + field(3, other)


class FriendGraphTest(RunningStandInTest):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        # These tests read what a session is sent: no Ready frame comes first.
        await self.session.put(self.control("/realtime/ready"), json={"ready": None})
        await self.session.put(self.control("/state/friendships"), json={})
        await self.session.put(self.control("/state/friend-graph"), json={"text": None})
        await self.session.put(self.control("/state/me/ann"), json={"tavikaccountid": "ann", "username": "Ann"})
        await self.session.put(self.control("/state/me/bob"), json={"tavikaccountid": "bob", "username": "bob"})

    async def asyncTearDown(self):
        await self.session.close()

    def control(self, path):
        return self.ready["control"] + path

    def api(self, path):
        return f"https://{self.ready['chat_api']}{path}"

    async def post(self, path, bearer, body):
        headers = {"Authorization": f"Bearer {bearer}", "Content-Type": "application/x-protobuf"}
        async with self.session.post(self.api(path), headers=headers, data=body) as answer:
            return answer.status, await answer.read()

    async def get(self, path, bearer):
        async with self.session.get(self.api(path), headers={"Authorization": f"Bearer {bearer}"}) as answer:
            self.assertEqual(answer.status, 200, path)
            return await answer.json()

    async def test_a_request_by_handle_reaches_the_recipient_and_both_graphs(self):
        url = self.api(f"/webtransport?access_token=bob&device={ZERO_DEVICE}").replace("https://", "wss://")
        async with self.session.ws_connect(url) as bob_socket:
            for _ in range(100):
                async with self.session.get(self.control("/realtime")) as answer:
                    if any(s["open"] and s["access_token"] == "bob" for s in (await answer.json())["sessions"]):
                        break
                await asyncio.sleep(0.02)
            status, body = await self.post("/v1/friend-requests", "ann", friend_request(handle="@BOB", source="phone"))
            self.assertEqual(status, 200)
            self.assertIn(b"bob", body)
            message = await asyncio.wait_for(bob_socket.receive_bytes(), 5)
            (length,) = struct.unpack_from("<I", message)
            self.assertEqual(len(message), 4 + length)
            self.assertIn(b"received", message)
            self.assertIn(b"Ann", message)

        ann = await self.get("/v1/me/friends", "ann")
        bob = await self.get("/v1/me/friends", "bob")
        self.assertEqual(ann["sent"], ["bob"])
        self.assertEqual(bob["received"], ["ann"])
        self.assertEqual(bob["received_rich"][0]["username"], "Ann")
        self.assertEqual(await self.get("/v1/me/contact-sources", "bob"), {"ann": "phone"})
        events = await self.get("/v1/me/home-events?limit=50", "bob")
        self.assertEqual([e["actor_id"] for e in events], ["ann"])

        status, _ = await self.post("/v1/friendships/action", "bob", action("accept", "ann"))
        self.assertEqual(status, 200)
        self.assertEqual((await self.get("/v1/me/friends", "ann"))["accepted"], ["bob"])
        self.assertEqual((await self.get("/v1/me/friends", "bob"))["received"], [])
        status, _ = await self.post("/v1/friendships/action", "bob", action("accept", "ann"))
        self.assertEqual(status, 404, "no open request is left to accept")

    async def test_a_block_refuses_the_blocked_accounts_requests_until_unblocked(self):
        self.assertEqual((await self.post("/v1/friendships/action", "bob", action("block", "ann")))[0], 200)
        status, body = await self.post("/v1/friend-requests", "ann", friend_request(recipient_id="bob"))
        self.assertEqual((status, body), (403, b'{"error": "blocked"}'))
        self.assertEqual((await self.get("/v1/me/friends", "ann"))["blocked_by"], ["bob"])
        self.assertEqual((await self.post("/v1/friendships/action", "bob", action("unblock", "ann")))[0], 200)
        status, _ = await self.post("/v1/friend-requests", "ann", friend_request(recipient_id="bob"))
        self.assertEqual(status, 200)
        status, _ = await self.post("/v1/friend-requests", "ann", friend_request(handle="nobody"))
        self.assertEqual(status, 404)


if __name__ == "__main__":
    unittest.main()
