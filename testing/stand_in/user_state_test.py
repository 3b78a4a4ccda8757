"""The per-user state on the stand-in: GET and POST /v1/me/state keep and
return the bytes verbatim, per account; GET /v1/me/read-state and
/v1/me/chat-view answer the seeded JSON text, else what the account reported."""

import base64
import unittest

from running_stand_in import RunningStandInTest


class UserStateRoutesTest(RunningStandInTest):

    async def asyncTearDown(self):
        await self.session.close()

    def url(self, path):
        return f"https://{self.ready['chat_api']}{path}"

    async def call(self, method, path, token, body=None):
        headers = {"Authorization": f"Bearer {token}"} if token else {}
        async with self.session.request(method, self.url(path), data=body, headers=headers) as answer:
            return answer.status, await answer.read()

    async def control(self, method, path, body=None):
        async with self.session.request(method, self.ready["control"] + path, json=body) as answer:
            return await answer.json()

    async def test_state_bytes_are_kept_verbatim_per_account(self):
        self.assertEqual(await self.call("GET", "/v1/me/state", "t1"), (200, b""))
        self.assertEqual((await self.call("GET", "/v1/me/state", None))[0], 401)
        odd = bytes(range(256))  # not even a valid record: kept as sent
        self.assertEqual((await self.call("POST", "/v1/me/state", "t1", odd))[0], 200)
        self.assertEqual(await self.call("GET", "/v1/me/state", "t1"), (200, odd))
        self.assertEqual(await self.call("GET", "/v1/me/state", "t2"), (200, b""))

        await self.control("PUT", "/state/user-state/t2", {"body_base64": base64.b64encode(b"\x08\x01").decode()})
        self.assertEqual(await self.call("GET", "/v1/me/state", "t2"), (200, b"\x08\x01"))
        stored = await self.control("GET", "/state/user-state/t1")
        self.assertEqual(base64.b64decode(stored["body_base64"]), odd)

    async def test_read_state_and_chat_view_answer_the_seeded_text_else_the_reports(self):
        await self.call("POST", "/v1/me/chat-view/c1", "t3", b'{"pinned": true}')
        status, body = await self.call("GET", "/v1/me/chat-view", "t3")
        self.assertEqual((status, body), (200, b'{"c1": {"pinned": true}}'))

        seeded = '{"c": {"last_snowflake": 9, "last_opened_at_ms": null}}'
        await self.control("PUT", "/state/me-read-state/t3", {"text": seeded})
        self.assertEqual(await self.call("GET", "/v1/me/read-state", "t3"), (200, seeded.encode()))
        self.assertEqual(await self.call("GET", "/v1/me/read-state", "t4"), (200, b"{}"))


if __name__ == "__main__":
    unittest.main()
