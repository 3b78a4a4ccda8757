"""POST /v1/contacts on the stand-in: it needs a bearer and a JSON body of
{"contacts": [{"name", "phone"}, ...]}, and keeps each accepted body per
account for the control API."""

import json
import unittest

from running_stand_in import RunningStandInTest

PATH = "/v1/contacts"


class ContactUploadsRouteTest(RunningStandInTest):

    async def asyncTearDown(self):
        await self.session.close()

    async def post(self, body, token="t7", content_type="application/json"):
        headers = {"Content-Type": content_type}
        if token:
            headers["Authorization"] = f"Bearer {token}"
        url = f"https://{self.ready['chat_api']}{PATH}"
        async with self.session.post(url, data=body, headers=headers) as answer:
            return answer.status

    async def test_accepted_bodies_are_kept_and_bad_requests_change_nothing(self):
        good = {"contacts": [{"name": "Ann", "phone": "6591234567"}, {"name": "", "phone": "1"}]}
        self.assertEqual(await self.post(json.dumps(good)), 200)
        self.assertEqual(await self.post(json.dumps(good), token=None), 401)
        self.assertEqual(await self.post(json.dumps({"contacts": [{"name": "Bo"}]})), 400)
        self.assertEqual(await self.post("[]"), 400)
        self.assertEqual(await self.post("not json"), 400)
        # A JSON text sent as protobuf is no ContactsRequest.
        self.assertEqual(await self.post(json.dumps(good), content_type="application/x-protobuf"), 400)

        async with self.session.get(self.ready["control"] + "/state/contacts") as answer:
            uploads = (await answer.json())["uploads"]
        self.assertEqual(list(uploads.values()), [[good]])


if __name__ == "__main__":
    unittest.main()
