"""The stand-in's named group channels: paged lists, PATCH telling a present
display order of 0 from an absent one, DELETE with its archive-only refusal,
create and archive."""

import base64
import unittest

from running_stand_in import RunningStandInTest

GROUP = "g-e2e"
UUIDS = [f"0000000{i}-0000-4000-8000-000000000001" for i in range(1, 4)]


def varint(n):
    out = b""
    while True:
        byte = n & 0x7F
        n >>= 7
        if n:
            out += bytes([byte | 0x80])
        else:
            return out + bytes([byte])


def field_text(number, text):
    data = text.encode()
    return bytes([(number << 3) | 2]) + varint(len(data)) + data


class GroupChannelsRouteTest(RunningStandInTest):

    async def asyncTearDown(self):
        await self.session.close()

    def api(self, path):
        return f"https://{self.ready['chat_api']}{path}"

    async def call(self, method, path, body=b""):
        headers = {"Authorization": "Bearer t7", "Content-Type": "application/x-protobuf"}
        async with self.session.request(method, self.api(path), data=body, headers=headers) as answer:
            return answer.status, await answer.read()

    async def state(self):
        async with self.session.get(f"{self.ready['control']}/state/groups/{GROUP}/channels") as answer:
            return await answer.json()

    async def seed(self):
        channels = [
            {"channel_uuid": UUIDS[0], "name": "general", "display_order": 0},
            {"channel_uuid": UUIDS[1], "name": "random", "display_order": 1},
            {"channel_uuid": UUIDS[2], "name": "old", "display_order": 2, "archive_only": True},
        ]
        async with self.session.put(f"{self.ready['control']}/state/groups/{GROUP}/channels",
                                    json={"channels": channels, "page_size": 2}) as answer:
            self.assertEqual(answer.status, 200)

    async def test_channels_are_paged_and_changed_by_their_writes(self):
        await self.seed()
        status, first = await self.call("GET", f"/v1/groups/{GROUP}/channels?limit=100")
        self.assertEqual(status, 200)
        self.assertIn(b"general", first)
        self.assertIn(b"p2", first)  # the next cursor
        status, second = await self.call("GET", f"/v1/groups/{GROUP}/channels?limit=100&cursor=p2")
        self.assertIn(b"old", second)

        # A present 0 (field 8) moves; a name alone renames and moves nothing.
        self.assertEqual((await self.call("PATCH", f"/v1/channels/{UUIDS[1]}", bytes([8 << 3, 0])))[0], 200)
        self.assertEqual((await self.call("PATCH", f"/v1/channels/{UUIDS[0]}", field_text(4, "lounge")))[0], 200)
        status, body = await self.call("DELETE", f"/v1/channels/{UUIDS[2]}")
        self.assertEqual(status, 409)
        self.assertEqual(body, b'{"error":"channel_archive_only"}')
        self.assertEqual((await self.call("POST", f"/v1/groups/{GROUP}/channels/{UUIDS[2]}/archive"))[0], 200)
        self.assertEqual((await self.call("DELETE", f"/v1/channels/{UUIDS[1]}"))[0], 200)
        status, _ = await self.call("POST", f"/v1/groups/{GROUP}/channels",
                                    field_text(1, "new channel") + field_text(2, "Channels"))
        self.assertEqual(status, 200)

        state = await self.state()
        self.assertEqual([(w["method"], w["fields"]) for w in state["writes"]], [
            ("PATCH", {"display_order": 0}),
            ("PATCH", {"name": "lounge"}),
            ("DELETE", {}),
            ("ARCHIVE", {}),
            ("DELETE", {}),
            ("POST", {"name": "new channel", "category": "Channels"}),
        ])
        self.assertEqual([c["name"] for c in state["channels"]], ["lounge", "old", "new channel"])
        self.assertTrue(state["channels"][1]["archived_at"])


if __name__ == "__main__":
    unittest.main()
