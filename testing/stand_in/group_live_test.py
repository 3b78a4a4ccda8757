"""Group events through the stand-in: a session receives its account's
groups at connect and follows SubscribeGroups and UnsubscribeGroups; another
account's write to the group reaches the subscribed sessions of the other
accounts only; a sync request is answered with a preview snapshot."""

import asyncio
import base64
import json
import struct
import unittest

from running_stand_in import RunningStandInTest

ZERO_DEVICE = "0" * 32
GROUP = "g1"
A = "tavikaccountid11"
B = "tavikaccountid12"

SUBSCRIBE_G1_SYNC = bytes.fromhex("8203060a0267311001")  # SubscribeGroups {["g1"], request_sync}
UNSUBSCRIBE_G1 = bytes.fromhex("8a03040a026731")  # UnsubscribeGroups {["g1"]}


def framed(body: bytes) -> bytes:
    return struct.pack("<I", len(body)) + body


def token(account):
    claim = base64.urlsafe_b64encode(json.dumps({"tavikaccountid": account}).encode()).decode().rstrip("=")
    return f"t.{claim}.sig"


class GroupLiveTest(RunningStandInTest):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        # These tests read what a session is sent: no Ready frame comes first.
        await self.session.put(self.control("/realtime/ready"), json={"ready": None})
        await self.session.post(self.control("/realtime/drop"), json={})
        await self.session.delete(self.control("/realtime"))
        await self.session.put(self.control(f"/state/groups/{GROUP}"),
                               json={"group_id": GROUP, "name": "Walkers", "tavikaccountid": B})
        for account in (A, B):
            await self.session.put(self.control(f"/state/my-groups/{account}"), json={"groups": [GROUP]})

    async def asyncTearDown(self):
        await self.session.close()

    def control(self, path):
        return self.ready["control"] + path

    async def connect(self, account):
        url = f"wss://{self.ready['chat_api']}/webtransport?access_token={token(account)}&device={ZERO_DEVICE}"
        return await self.session.ws_connect(url)

    async def rename_as(self, account, name):
        async with self.session.patch(f"https://{self.ready['chat_api']}/v1/groups/{GROUP}", json={"name": name},
                                      headers={"Authorization": f"Bearer {token(account)}"}) as answer:
            self.assertEqual(answer.status, 200)

    async def sent(self):
        async with self.session.get(self.control("/state/group-live")) as answer:
            return (await answer.json())["sent"]

    async def test_another_members_rename_reaches_the_subscribed_sessions_of_others(self):
        a = await self.connect(A)
        b = await self.connect(B)
        async with self.session.get(self.control("/realtime")) as answer:
            sessions = (await answer.json())["sessions"]
        self.assertEqual([s["groups"] for s in sessions if s["open"]], [[GROUP], [GROUP]])

        await self.rename_as(B, "Hikers")
        frame = await asyncio.wait_for(a.receive(), 5)
        self.assertIn(b"Hikers", frame.data)
        last = (await self.sent())[-1]
        self.assertEqual(last["frame"], {"groupChanged": {"groupId": GROUP, "actorId": B, "name": "Hikers"}})
        self.assertEqual(len(last["sessions"]), 1, "the writer's own session is not told")

        # Unsubscribed, A hears nothing more; subscribing with a sync request
        # brings a preview snapshot of the group.
        await a.send_bytes(framed(UNSUBSCRIBE_G1))
        await asyncio.sleep(0.2)
        await self.rename_as(B, "Ramblers")
        self.assertEqual((await self.sent())[-1]["sessions"], [])
        await a.send_bytes(framed(SUBSCRIBE_G1_SYNC))
        snapshot = await asyncio.wait_for(a.receive(), 5)
        self.assertIn(GROUP.encode(), snapshot.data)
        await self.rename_as(B, "Striders")
        self.assertEqual(len((await self.sent())[-1]["sessions"]), 1)
        await a.close()
        await b.close()


if __name__ == "__main__":
    unittest.main()
