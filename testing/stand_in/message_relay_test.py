"""Two accounts' realtime sessions on one stand-in: what one does in their
direct chat reaches the other live (a message, typing with `from` set, a
reaction, a raised read mark, a delete) and never comes back to the one who
did it; the own notes are kept and paged like any channel. A stranger's
delete, reaction, read mark and typing, the peer's delete of the other's
message and a group member's delete of another's are refused and reach
nobody; the group's owner and a holder of "delete_messages" may delete any."""

import asyncio
import struct
import sys
import tempfile
import unittest
from pathlib import Path

from running_stand_in import HERE, RunningStandInTest

ANA, BO, CY = "tavikaccountid1", "tavikaccountid2", "tavikaccountid3"
DM = f"app-dm:{ANA}-{BO}"
NOTES = f"app-dm:{ANA}-{ANA}"


def compiled_records():
    sys.path.insert(0, str(HERE))
    from tavik_stand_in.protos import compile_records

    with tempfile.TemporaryDirectory(prefix="message_relay_test_records_") as out:
        return compile_records(HERE.parent.parent, Path(out))


class MessageRelayTest(RunningStandInTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.records = compiled_records()

    async def asyncSetUp(self):
        await super().asyncSetUp()
        # These tests read what a session is sent: no Ready frame comes first.
        await self.session.put(self.control("/realtime/ready"), json={"ready": None})
        await self.session.post(self.control("/realtime/drop"), json={})
        async with self.session.put(self.control(f"/state/history/{DM}"), json={"rows": []}) as answer:
            self.assertEqual(answer.status, 200)

    async def asyncTearDown(self):
        await self.session.close()

    def auth(self, token):
        return {"Authorization": f"Bearer {token}"}

    async def next_frame(self, socket, timeout=5.0):
        data = await asyncio.wait_for(socket.receive_bytes(), timeout)
        (length,) = struct.unpack_from("<I", data)
        frame = self.records.wire_frame.WireFrame()
        frame.ParseFromString(data[4:4 + length])
        return frame

    async def send(self, token, channel, body, nonce):
        request = self.records.send_message.SendMessageRequest(channel_id=channel, body=body, client_nonce=nonce)
        async with self.session.post(self.api("/v1/messages"), data=request.SerializeToString(),
                                     headers=self.auth(token)) as answer:
            self.assertEqual(answer.status, 200)
            sent = self.records.send_message.SendMessageResponse()
            sent.ParseFromString(await answer.read())
            return sent.message_id

    async def page(self, token, channel, query=""):
        async with self.session.get(self.api(f"/v1/messages?channel_id={channel}{query}"),
                                    headers=self.auth(token)) as answer:
            self.assertEqual(answer.status, 200)
            page = self.records.chat_messages.ListMessagesResponse()
            page.ParseFromString(await answer.read())
            return page

    async def test_what_one_account_does_in_a_dm_reaches_the_other_live(self):
        ana = await self.connect(ANA)
        bo = await self.connect(BO)
        try:
            await self.sessions_open(2)
            sent = await self.send(ANA, DM, "Lunch?", "a" * 32)
            frame = await self.next_frame(bo)
            self.assertEqual(frame.WhichOneof("frame"), "message")
            self.assertEqual((frame.message.channel_id, frame.message.message_id, frame.message.author_id,
                              frame.message.body, frame.message.client_nonce), (DM, sent, ANA, "Lunch?", "a" * 32))

            typing = self.records.wire_frame.WireFrame()
            typing.typing.channel_id = DM
            typing.typing.is_typing = True
            body = typing.SerializeToString()
            await bo.send_bytes(struct.pack("<I", len(body)) + body)
            frame = await self.next_frame(ana)
            self.assertEqual(frame.WhichOneof("frame"), "typing")
            self.assertEqual((frame.typing.channel_id, frame.typing.is_typing, getattr(frame.typing, "from")),
                             (DM, True, BO))

            reaction = {"chat_id": DM, "message_snowflake": sent, "emoji": "👍"}
            async with self.session.post(self.api("/v1/me/reactions"), json=reaction, headers=self.auth(BO)) as a:
                self.assertEqual(a.status, 200)
            frame = await self.next_frame(ana)
            self.assertEqual((frame.reaction_changed.message_snowflake, frame.reaction_changed.emoji,
                              frame.reaction_changed.tavikaccountid, frame.reaction_changed.action),
                             (sent, "👍", BO, "added"))

            mark = self.records.read_state_records.ReadHighwaterRequest(chat_id=DM)
            for _ in range(2):  # the second report raises nothing and is not relayed
                async with self.session.post(self.api(f"/v1/dm/messages/{sent}/read-highwater"),
                                             data=mark.SerializeToString(), headers=self.auth(BO)) as a:
                    self.assertEqual(a.status, 200)
            frame = await self.next_frame(ana)
            self.assertEqual((frame.dm_read_highwater.channel_id, frame.dm_read_highwater.through_message_id,
                              frame.dm_read_highwater.reader_tavikaccountid), (DM, sent, BO))

            delete = self.records.history_records.DeleteMessageRequest(channel_id=DM)
            async with self.session.post(self.api(f"/v1/messages/{sent}/delete"), data=delete.SerializeToString(),
                                         headers=self.auth(ANA)) as a:
                self.assertEqual(a.status, 200)
            frame = await self.next_frame(bo)
            self.assertEqual((frame.delete_message.channel_id, frame.delete_message.msg_id), (DM, sent))

            # Nothing came back to the one who acted, nor a second read mark.
            for socket in (ana, bo):
                with self.assertRaises(asyncio.TimeoutError):
                    await self.next_frame(socket, timeout=0.3)
        finally:
            await ana.close()
            await bo.close()

    async def post(self, token, path, **body):
        async with self.session.post(self.api(path), headers=self.auth(token), **body) as answer:
            return answer.status

    async def delete(self, token, channel, message):
        request = self.records.history_records.DeleteMessageRequest(channel_id=channel)
        return await self.post(token, f"/v1/messages/{message}/delete", data=request.SerializeToString())

    async def test_only_members_act_and_only_authors_or_moderators_delete(self):
        ana = await self.connect(ANA)
        bo = await self.connect(BO)
        cy = await self.connect(CY)
        try:
            await self.sessions_open(3)
            sent = await self.send(ANA, DM, "Lunch?", "b" * 32)
            await self.next_frame(bo)

            typing = self.records.wire_frame.WireFrame()
            typing.typing.channel_id = DM
            typing.typing.is_typing = True
            body = typing.SerializeToString()
            await cy.send_bytes(struct.pack("<I", len(body)) + body)
            reaction = {"chat_id": DM, "message_snowflake": sent, "emoji": "🦊"}
            mark = self.records.read_state_records.ReadHighwaterRequest(chat_id=DM).SerializeToString()
            refused = {
                "stranger's delete": await self.delete(CY, DM, sent),
                "stranger's reaction": await self.post(CY, "/v1/me/reactions", json=reaction),
                "stranger's read mark": await self.post(CY, f"/v1/dm/messages/{sent}/read-highwater", data=mark),
                "peer's delete of the other's message": await self.delete(BO, DM, sent),
            }
            self.assertEqual(refused, {name: 403 for name in refused})
            for socket in (ana, bo):
                with self.assertRaises(asyncio.TimeoutError):
                    await self.next_frame(socket, timeout=0.4)

            # A service-assigned DM id: its members are the accounts that list it and their peers.
            listed = "dm-7f3a"
            seed = {"dm_channels": [{"channel_id": listed, "peer_tavikaccountid": BO}]}
            async with self.session.put(self.control(f"/state/dm-channels/{ANA}"), json=seed) as answer:
                self.assertEqual(answer.status, 200)
            async with self.session.put(self.control(f"/state/history/{listed}"), json={"rows": []}) as answer:
                self.assertEqual(answer.status, 200)
            in_listed = await self.send(BO, listed, "Hi", "c" * 32)
            self.assertEqual((await self.next_frame(ana)).message.message_id, in_listed)
            self.assertEqual(await self.delete(CY, listed, in_listed), 403)
            self.assertEqual(await self.delete(BO, listed, in_listed), 200)
            self.assertEqual((await self.next_frame(ana)).delete_message.msg_id, in_listed)
        finally:
            for socket in (ana, bo, cy):
                await socket.close()

    async def test_a_group_moderator_deletes_any_members_message(self):
        group, channel = "grp-f3a", "grp-f3a:general"
        async with self.session.put(self.control(f"/state/groups/{group}"),
                                    json={"id": group, "tavikaccountid": ANA}) as answer:
            self.assertEqual(answer.status, 200)
        for account in (ANA, BO, CY):
            async with self.session.put(self.control(f"/state/my-groups/{account}"), json={"groups": [group]}):
                pass
        async with self.session.put(self.control(f"/state/history/{channel}"), json={"rows": []}):
            pass
        ids = [await self.send(BO, channel, f"note {n}", f"{n:032x}") for n in range(3)]
        self.assertEqual(await self.delete(CY, channel, ids[0]), 403, "a plain member")
        self.assertEqual(await self.delete(ANA, channel, ids[0]), 200, "the owner")
        async with self.session.put(self.control(f"/state/permissions/{group}/{CY}"),
                                    json={"permissions": ["delete_messages"]}):
            pass
        self.assertEqual(await self.delete(CY, channel, ids[1]), 200, "a holder of the power")
        self.assertEqual(await self.delete(BO, channel, ids[2]), 200, "the author")
        async with self.session.put(self.control(f"/state/my-groups/{CY}"), json={"groups": []}):
            pass
        self.assertEqual(await self.delete(CY, channel, ids[2]), 403, "no longer a member")

    async def test_the_own_notes_are_kept_and_paged(self):
        self.assertEqual(len((await self.page(ANA, NOTES)).messages), 0, "no note yet: an empty page")
        ids = [await self.send(ANA, NOTES, f"note {n}", f"{n:032x}") for n in range(5)]
        page = await self.page(ANA, NOTES)
        self.assertEqual([m.message_id for m in page.messages], list(reversed(ids)))
        self.assertEqual(page.messages[0].body, "note 4")
        older = await self.page(ANA, NOTES, f"&limit=2&before={ids[2]}")
        self.assertEqual([m.message_id for m in older.messages], [ids[1], ids[0]])


if __name__ == "__main__":
    unittest.main()
