"""POST /session on the stand-in's accounts service: rotating JWT-shaped
tokens, CORS for the page, and the knobs (a refusal status, a banned 403
body, answers without refresh_token, expires_at or tavikaccountid)."""

import base64
import json
import time
import unittest


from running_stand_in import RunningStandInTest

PAGE_ORIGIN = "veltra://index.html"


def claims(token: str) -> dict:
    payload = token.split(".")[1]
    return json.loads(base64.urlsafe_b64decode(payload + "=" * (-len(payload) % 4)))


class SessionRenewalTest(RunningStandInTest):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.knobs({})

    async def asyncTearDown(self):
        await self.knobs({})
        await self.session.close()

    async def knobs(self, value):
        async with self.session.put(self.ready["control"] + "/state/session-renewal", json=value) as answer:
            self.assertEqual(answer.status, 200)

    async def seed(self, token, account):
        url = self.ready["control"] + "/state/sessions/" + token
        async with self.session.put(url, json={"tavikaccountid": account}) as answer:
            self.assertEqual(answer.status, 200)

    async def renew(self, token):
        url = f"https://{self.ready['accounts']}/session"
        async with self.session.post(url, json={"refresh_token": token}, headers={"Origin": PAGE_ORIGIN}) as answer:
            self.assertEqual(answer.headers.get("Access-Control-Allow-Origin"), PAGE_ORIGIN)
            return answer.status, await answer.json()

    async def test_refresh_tokens_rotate_and_each_is_spent_once(self):
        await self.seed("r0", "tavikaccountid7")
        status, first = await self.renew("r0")
        self.assertEqual(status, 200)
        self.assertEqual(first["tavikaccountid"], "tavikaccountid7")
        self.assertEqual(claims(first["access_token"])["tavikaccountid"], "tavikaccountid7")
        self.assertEqual(len(first["access_token"].split(".")), 3)
        self.assertGreater(first["expires_at"], time.time() + 3000)
        self.assertEqual(await self.renew("r0"), (401, {"error": "invalid_refresh_token"}))
        status, second = await self.renew(first["refresh_token"])
        self.assertEqual(status, 200)
        self.assertNotEqual(second["refresh_token"], first["refresh_token"])
        self.assertNotEqual(second["access_token"], first["access_token"])

    async def test_knobs_refuse_ban_or_leave_fields_out(self):
        await self.seed("r1", "tavikaccountid8")
        await self.knobs({"refuse": 401})
        self.assertEqual(await self.renew("r1"), (401, {"error": "refused"}))
        await self.knobs({"banned": {"message": "Banned.", "appeal_token": "ap"}})
        self.assertEqual(
            await self.renew("r1"),
            (403, {"error": "account_banned", "message": "Banned.", "appeal_token": "ap"}),
        )
        await self.knobs({"omit": ["refresh_token", "expires_at", "tavikaccountid"]})
        status, answer = await self.renew("r1")
        self.assertEqual(status, 200, "the refused calls spent nothing")
        self.assertEqual(list(answer), ["access_token"])
        async with self.session.put(
            self.ready["control"] + "/state/session-renewal", json={"omit": ["email"]}
        ) as refused:
            self.assertEqual(refused.status, 400)

    async def test_a_request_without_a_refresh_token_is_refused(self):
        url = f"https://{self.ready['accounts']}/session"
        for body in (b"{}", b"not json", b'{"refresh_token": 5}'):
            async with self.session.post(url, data=body) as answer:
                self.assertEqual(answer.status, 400, body)


if __name__ == "__main__":
    unittest.main()
