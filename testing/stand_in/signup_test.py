"""The sign-up completion on the stand-in: a token becomes an account with a
session that renews, once; the refusals the client must tell apart."""

import json
import unittest

from running_stand_in import RunningStandInTest


class SignupTest(RunningStandInTest):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.control("PUT", "/state/finalize-signup", {})

    async def asyncTearDown(self):
        await self.control("PUT", "/state/finalize-signup", {})
        await self.session.close()

    async def control(self, method, path, value=None):
        async with self.session.request(method, self.ready["control"] + path, json=value) as answer:
            self.assertEqual(answer.status, 200, path)
            return await answer.json()

    async def finalize(self, token, phone="+447781123456", handle="starry-green-newt", raw=None):
        url = f"https://{self.ready['accounts']}/auth/finalize-signup"
        body = {"pending_signup_token": token, "phone": phone, "handle_suggestion": handle}
        async with self.session.post(url, json=body if raw is None else None, data=raw) as answer:
            text = await answer.text()
            return answer.status, answer.content_type, text

    async def test_a_token_becomes_an_account_with_a_session_once(self):
        await self.control("PUT", "/state/finalize-signup", {"tavikaccountid": "tavikaccountid-new", "email": "n@t"})
        status, kind, text = await self.finalize("token-a")
        self.assertEqual((status, kind), (200, "application/json"))
        session = json.loads(text)["session"]
        self.assertEqual(session["tavikaccountid"], "tavikaccountid-new")
        self.assertEqual(session["email"], "n@t")
        self.assertTrue(session["access_token"] and session["refresh_token"])
        me = await self.control("GET", "/state/me/tavikaccountid-new")
        self.assertEqual((me["username"], me["phone"]), ("starry-green-newt", "+447781123456"))
        signups = (await self.control("GET", "/state/signups"))["signups"]
        self.assertEqual(signups[-1]["token"], "token-a")

        # The session renews at /session.
        url = f"https://{self.ready['accounts']}/session"
        async with self.session.post(url, json={"refresh_token": session["refresh_token"]}) as answer:
            self.assertEqual(answer.status, 200)

        status, _, text = await self.finalize("token-a")
        self.assertEqual((status, json.loads(text)["status"]), (410, "pending_expired"))

    async def test_refusals(self):
        cases = [
            ({"refuse": "pending_expired"}, 410, {"status": "pending_expired", "error": "pending_expired"}),
            ({"refuse": "banned", "message": "Account x is banned until 2027-01-01."}, 403,
             {"error": "account_banned", "message": "Account x is banned until 2027-01-01."}),
            ({"refuse": "error_only", "error": "invalid_phone"}, 400, {"error": "invalid_phone"}),
        ]
        for knobs, status, body in cases:
            await self.control("PUT", "/state/finalize-signup", knobs)
            got_status, _, text = await self.finalize("token-r")
            self.assertEqual((got_status, json.loads(text)), (status, body), knobs)
        await self.control("PUT", "/state/finalize-signup", {"refuse": "not_json"})
        status, kind, text = await self.finalize("token-r")
        self.assertEqual((status, kind), (502, "text/html"))
        with self.assertRaises(ValueError):
            json.loads(text)

    async def test_a_malformed_request_is_refused(self):
        for raw in (b"not json", b"[1]", b'{"pending_signup_token": "", "phone": "+1", "handle_suggestion": "h"}',
                    b'{"pending_signup_token": "t", "phone": 5, "handle_suggestion": "h"}'):
            status, _, _ = await self.finalize(None, raw=raw)
            self.assertEqual(status, 400, raw)


if __name__ == "__main__":
    unittest.main()
