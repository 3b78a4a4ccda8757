"""The stand-in as a newcomer meets it: the product site's pages, messages
dated the time they were sent, this machine in the device list, the used
storage counting uploads, the demo's people in the people search and, for
--seed-account, some history in the demo groups' channels."""

import hashlib
import json
import platform
import secrets
import sys
import tempfile
import time
import unittest
from pathlib import Path

from running_stand_in import RunningStandInTest

HERE = Path(__file__).resolve().parent
SNOWFLAKE_EPOCH_MS = 1_704_067_200_000
ACCOUNT = "tavikaccountid41"


def compile_test_records():
    sys.path.insert(0, str(HERE))
    from tavik_stand_in.protos import compile_records

    with tempfile.TemporaryDirectory(prefix="newcomer_test_records_") as out:
        return compile_records(HERE.parent.parent, Path(out))


def sent_at_ms(message_id: int) -> int:
    return (message_id >> 22) + SNOWFLAKE_EPOCH_MS


class NewcomerServiceTest(RunningStandInTest):
    stand_in_args = ("--seed-account", "tavikaccountid1")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.records = compile_test_records()

    async def asyncTearDown(self):
        await self.session.close()

    def url(self, service, path):
        return f"https://{self.ready[service]}{path}"

    async def call(self, method, path, body=None, service="chat_api", account=ACCOUNT):
        headers = {"Authorization": f"Bearer {account}"}
        async with self.session.request(method, self.url(service, path), data=body, headers=headers) as answer:
            return answer.status, await answer.read()

    async def control(self, method, path, body=None):
        async with self.session.request(method, self.ready["control"] + path, json=body) as answer:
            return await answer.json()

    async def test_the_product_site_serves_its_pages_and_the_program_is_pointed_there(self):
        for path, title, words in (("/terms/", "Terms of Use", "These are the Terms of Use"),
                                   ("/privacy/", "Privacy Policy", "This is the Privacy Policy"),
                                   ("/", "More Tavik apps", "More Tavik apps are on their way")):
            async with self.session.get(self.url("site", path)) as answer:
                self.assertEqual(answer.status, 200, path)
                self.assertEqual(answer.content_type, "text/html")
                text = await answer.text()
                self.assertIn(f"<title>{title}</title>", text)
                self.assertIn(words, text)
        async with self.session.get(self.url("site", "/nothing-here")) as answer:
            self.assertEqual(answer.status, 404)
        config = json.loads(Path(self.ready["config_file"]).read_text(encoding="utf-8"))
        self.assertEqual(config["login"]["legal_host"], self.ready["site"])

    async def test_sent_messages_are_dated_when_sent_and_come_after_older_history(self):
        channel = "app-dm:tavikaccountid41-tavikaccountid42"
        older = ((int(time.time() * 1000) - 3_600_000 - SNOWFLAKE_EPOCH_MS) << 22) | 3
        await self.control("PUT", f"/state/history/{channel}",
                           {"rows": [{"message_id": older, "author_id": "tavikaccountid42", "body": "an hour ago"}]})
        pb = self.records.send_message
        ids = []
        for body in ("first", "second"):
            before = int(time.time() * 1000)
            request = pb.SendMessageRequest(channel_id=channel, body=body, client_nonce=secrets.token_hex(16))
            status, answer = await self.call("POST", "/v1/messages", request.SerializeToString())
            self.assertEqual(status, 200)
            ids.append(pb.SendMessageResponse.FromString(answer).message_id)
            self.assertLessEqual(abs(sent_at_ms(ids[-1]) - before), 5_000, "dated the time it was sent")
        self.assertGreater(ids[1], ids[0])
        self.assertGreater(ids[0], older)
        status, page = await self.call("GET", f"/v1/messages?channel_id={channel}")
        rows = self.records.chat_messages.ListMessagesResponse.FromString(page).messages
        self.assertEqual([r.body for r in rows], ["second", "first", "an hour ago"], "newest first")

    async def test_the_device_list_names_this_machine(self):
        status, body = await self.call("GET", "/v1/me/devices", account="tavikaccountid43")
        self.assertEqual(status, 200)
        own = [d for d in json.loads(body)["devices"] if d["device_id"] == "0" * 32]
        expected = platform.freedesktop_os_release().get("NAME") or platform.system()
        self.assertEqual(own[0]["platform_label"], expected)
        self.assertNotEqual(own[0]["platform_label"], "macOS")

    async def test_used_storage_counts_what_the_account_uploaded(self):
        account = "tavikaccountid44"
        await self.control("PUT", f"/state/me/{account}", {"display_name": "Uploader"})
        me = self.records.account_records.MeResponse
        status, body = await self.call("GET", "/v1/me", account=account)
        self.assertEqual(me.FromString(body).storage_used_bytes, 0)
        media = self.records.media_records
        data = b"uploaded bytes " * 100
        digest = hashlib.sha256(data).hexdigest()
        status, body = await self.call("POST", "/v1/media/presign", media.PresignRequest(
            content_hash=digest, mime="application/pdf", byte_size=len(data)).SerializeToString(),
            service="media", account=account)
        presigned = media.PresignResponse.FromString(body)
        async with self.session.put(presigned.put_url, data=data) as answer:
            self.assertEqual(answer.status, 200)
        status, _ = await self.call("POST", "/v1/media/register", media.RegisterRequest(
            content_hash=digest, mime="application/pdf", attempt_id=presigned.attempt_id).SerializeToString(),
            service="media", account=account)
        self.assertEqual(status, 200)
        status, body = await self.call("GET", "/v1/me", account=account)
        self.assertEqual(me.FromString(body).storage_used_bytes, len(data))
        status, body = await self.call("GET", "/v1/me", account="tavikaccountid1")
        self.assertEqual(me.FromString(body).storage_used_bytes, 0, "another account's uploads are not ours")

    async def test_the_people_search_finds_the_demos_people(self):
        status, body = await self.call("GET", "/v1/users/search?q=casey&limit=10")
        self.assertEqual(status, 200)
        hits = self.records.user_search.UserSearchResponse.FromString(body).results
        self.assertEqual([(h.tavikaccountid, h.display_name) for h in hits], [("tavikaccountid9002", "Casey Moor")])
        status, body = await self.call("GET", "/v1/users/search?q=a&limit=50")
        names = {h.display_name for h in self.records.user_search.UserSearchResponse.FromString(body).results}
        self.assertTrue({"Blake Rivers", "Drew Lane", "Robin Vale"} <= names, names)

    async def test_the_demo_groups_channels_hold_history(self):
        sys.path.insert(0, str(HERE))
        from tavik_stand_in.demo_account import CHANNEL_TALK, GARDEN_PIN_TEXT, channel_uuid

        for group_id, index in (("grp-garden", 0), ("grp-runners", 1), ("grp-orchard", 1)):
            status, page = await self.call("GET", f"/v1/messages?channel_id={channel_uuid(group_id, index)}",
                                           account="tavikaccountid1")
            self.assertEqual(status, 200, group_id)
            rows = self.records.chat_messages.ListMessagesResponse.FromString(page).messages
            talk = [r for r in reversed(rows) if r.body != GARDEN_PIN_TEXT]
            self.assertEqual([r.body for r in talk], [body for _, body in CHANNEL_TALK], group_id)
            times = [sent_at_ms(r.message_id) for r in talk]
            self.assertLess(time.time() * 1000 - max(times), 3 * 3_600_000, "recent talk")
        status, page = await self.call("GET", f"/v1/messages/pins?channel_id={channel_uuid('grp-garden', 0)}",
                                       account="tavikaccountid1")
        pinned = self.records.history_records.ListPinsResponse.FromString(page).pins[0].message_id
        status, page = await self.call("GET", f"/v1/messages?channel_id={channel_uuid('grp-garden', 0)}",
                                       account="tavikaccountid1")
        rows = self.records.chat_messages.ListMessagesResponse.FromString(page).messages
        self.assertIn((pinned, GARDEN_PIN_TEXT), [(r.message_id, r.body) for r in rows])


if __name__ == "__main__":
    unittest.main()
