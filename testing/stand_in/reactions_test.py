"""POST and DELETE /v1/me/reactions on the stand-in: a write needs a bearer
and a well-formed body, keeps one emoji a message in what GET answers, and
changes the seeded row's reactions the history hands out."""

import unittest


from running_stand_in import RunningStandInTest

PATH = "/v1/me/reactions"
CHANNEL = "app-dm:tavikaccountid1-tavikaccountid7"


class ReactionRoutesTest(RunningStandInTest):

    async def asyncTearDown(self):
        await self.session.close()

    def url(self, query=""):
        return f"https://{self.ready['chat_api']}{PATH}{query}"

    async def write(self, method, body, token="tavikaccountid7"):
        headers = {"Authorization": f"Bearer {token}"} if token else {}
        async with self.session.request(method, self.url(), json=body, headers=headers) as answer:
            return answer.status

    async def mine(self):
        headers = {"Authorization": "Bearer tavikaccountid7"}
        async with self.session.get(self.url(f"?chat_id={CHANNEL}"), headers=headers) as answer:
            return await answer.json()

    async def test_writes_change_what_get_answers_and_bad_writes_change_nothing(self):
        seed = {"rows": [{"message_id": 5, "author_id": "tavikaccountid1", "body": "hi"}]}
        async with self.session.put(self.ready["control"] + f"/state/history/{CHANNEL}", json=seed) as answer:
            self.assertEqual(answer.status, 200)

        body = {"chat_id": CHANNEL, "message_snowflake": 5, "emoji": "👍"}
        self.assertEqual(await self.write("POST", body), 200)
        self.assertEqual(await self.mine(), [{"message_snowflake": 5, "emoji": "👍"}])
        self.assertEqual(await self.write("POST", dict(body, emoji="🔥")), 200)
        self.assertEqual(await self.mine(), [{"message_snowflake": 5, "emoji": "🔥"}], "one emoji a message")

        for bad in (
            {"chat_id": CHANNEL, "message_snowflake": 0, "emoji": "👍"},
            {"chat_id": CHANNEL, "message_snowflake": "5", "emoji": "👍"},
            {"chat_id": "", "message_snowflake": 5, "emoji": "👍"},
            {"chat_id": CHANNEL, "message_snowflake": 5},
            [],
        ):
            self.assertEqual(await self.write("DELETE", bad), 400, bad)
        self.assertEqual(await self.write("DELETE", dict(body, emoji="🔥"), token=None), 401)
        self.assertEqual(await self.mine(), [{"message_snowflake": 5, "emoji": "🔥"}])

        self.assertEqual(await self.write("DELETE", dict(body, emoji="🔥")), 200)
        self.assertEqual(await self.mine(), [])


if __name__ == "__main__":
    unittest.main()
