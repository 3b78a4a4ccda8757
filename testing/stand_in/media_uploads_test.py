"""The media service's seeded multipart sessions on the stand-in: a session
seeded to verify keeps the parts put to it and joins and hashes them when it
is finished from the control API; a trusted one takes the seeded hash."""

import hashlib
import secrets
import unittest

from running_stand_in import RunningStandInTest

DATA = bytes(i % 251 for i in range(300_000))
DIGEST = hashlib.sha256(DATA).hexdigest()


class MediaUploadsTest(RunningStandInTest):
    async def asyncTearDown(self):
        await self.session.close()

    async def seeded(self, verify):
        token = secrets.token_hex(32)
        body = {"size": len(DATA), "part_bytes": len(DATA), "content_hash": DIGEST, "landed": [], "verify": verify}
        async with self.session.put(self.control(f"/state/media/sessions/{token}"), json=body) as answer:
            self.assertEqual(answer.status, 200)
        return token

    async def put_part(self, token, data):
        url = f"https://{self.ready['media']}/v1/media/proxy-put-part/{token}/1"
        async with self.session.put(url, data=data) as answer:
            self.assertEqual(answer.status, 200)

    async def finish(self, token):
        async with self.session.post(self.control(f"/state/media/sessions/{token}/finish")) as answer:
            return answer.status, await answer.json()

    async def test_a_verified_session_joins_and_hashes_its_parts(self):
        cases = [
            ("the file's bytes", True, DATA, 200),
            ("other bytes", True, DATA[:-1] + b"\x00", 422),
            ("trusted, nothing put", False, None, 200),
        ]
        for name, verify, data, want in cases:
            with self.subTest(name):
                token = await self.seeded(verify)
                if data is not None:
                    await self.put_part(token, data)
                status, answer = await self.finish(token)
                self.assertEqual(status, want, answer)
                if want == 200:
                    self.assertEqual(answer["content_hash"], DIGEST)
                    self.assertIn(f"/v1/media/blob/generations/{DIGEST}/", answer["url"])
        async with self.session.post(self.control(f"/state/media/sessions/{'0' * 64}/finish")) as answer:
            self.assertEqual(answer.status, 404)


if __name__ == "__main__":
    unittest.main()
