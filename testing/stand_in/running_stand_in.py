"""Test support: one stand-in process per test class, and an HTTP client
per test that trusts its CA."""

import asyncio
import json
import os
import ssl
import subprocess
import unittest
from pathlib import Path

import aiohttp

HERE = Path(__file__).resolve().parent
ZERO_DEVICE = "0" * 32


class RunningStandInTest(unittest.IsolatedAsyncioTestCase):
    """Starts stand_in.py for the class (it ends with this process too) and
    opens `self.session` for each test; `self.ready` is its ready line.
    A class names the stand-in's further arguments in `stand_in_args`."""

    stand_in_args = ()

    @classmethod
    def setUpClass(cls):
        cls.process = subprocess.Popen(
            ["/usr/bin/python3", str(HERE / "stand_in.py"), "--exit-with-pid", str(os.getpid()), *cls.stand_in_args],
            stdout=subprocess.PIPE,
            text=True,
        )
        cls.ready = json.loads(cls.process.stdout.readline())

    @classmethod
    def tearDownClass(cls):
        cls.process.terminate()
        cls.process.wait(timeout=10)
        cls.process.stdout.close()

    async def asyncSetUp(self):
        tls = ssl.create_default_context(cafile=self.ready["ca_file"])
        self.session = aiohttp.ClientSession(connector=aiohttp.TCPConnector(ssl=tls))

    def control(self, path):
        return self.ready["control"] + path

    def api(self, path):
        return f"https://{self.ready['chat_api']}{path}"

    async def connect(self, token):
        """A realtime session of the account the token names."""
        url = f"wss://{self.ready['chat_api']}/webtransport?access_token={token}&device={ZERO_DEVICE}"
        return await self.session.ws_connect(url)

    async def sessions_open(self, count):
        """Waits until `count` realtime sessions are open."""
        for _ in range(250):
            async with self.session.get(self.control("/realtime")) as answer:
                if sum(s["open"] for s in (await answer.json())["sessions"]) >= count:
                    return
            await asyncio.sleep(0.02)
        self.fail("the sessions never opened")
