"""A busy chat: messages from one author pushed live to one account at a
steady rate, as the service relays a crowded channel. Each goes to every
open session of the account as a `Message` frame and into the channel's
seeded history, as `/realtime/push-message` does for one.

POST /realtime/flood {"account", "channel_id", "author_id", optional
"author_slug", "prefix" (each body is the prefix and its number from 1),
"rate" (messages a second), "count"} starts one and answers at once;
GET /realtime/flood answers how many each flood of this run has pushed
({"floods": [{"prefix", "pushed", "done"}]})."""

import asyncio
import itertools
import time

from aiohttp import web

SNOWFLAKE_EPOCH_MS = 1_704_067_200_000
MAX_RATE = 1000
MAX_COUNT = 100_000


class Flood:
    def __init__(self, realtime, history):
        self.realtime = realtime
        self.history = history
        self.floods = []
        self.tasks = set()
        self.sequence = itertools.count(1)

    def control_routes(self) -> list:
        return [web.post("/realtime/flood", self.start), web.get("/realtime/flood", self.describe)]

    async def start(self, request):
        body = await request.json()
        try:
            account = str(body["account"])
            channel = str(body["channel_id"])
            author = str(body["author_id"])
            prefix = str(body.get("prefix", ""))
            rate = float(body["rate"])
            count = int(body["count"])
        except (KeyError, ValueError, TypeError) as error:
            return web.json_response({"error": f"bad flood: {error}"}, status=400)
        if not 0 < rate <= MAX_RATE or not 0 < count <= MAX_COUNT:
            return web.json_response({"error": "rate or count out of range"}, status=400)
        flood = {"prefix": prefix, "pushed": 0, "done": False}
        self.floods.append(flood)
        slug = str(body.get("author_slug", "peer"))
        task = asyncio.create_task(self.run(flood, account, channel, author, slug, rate, count))
        self.tasks.add(task)
        task.add_done_callback(self.tasks.discard)
        return web.json_response({"ok": True})

    async def describe(self, request):
        return web.json_response({"floods": self.floods})

    async def run(self, flood, account, channel, author, slug, rate, count):
        loop = asyncio.get_running_loop()
        started = loop.time()
        try:
            for n in range(1, count + 1):
                # On time against the start, so a late step does not slow the ones after it.
                wait = started + (n - 1) / rate - loop.time()
                if wait > 0:
                    await asyncio.sleep(wait)
                ms = int(time.time() * 1000)
                message = {"channel_id": channel, "author_id": author, "body": f"{flood['prefix']}{n}",
                           "message_id": ((ms - SNOWFLAKE_EPOCH_MS) << 22) | (next(self.sequence) & 0x3FFFFF)}
                if self.history is not None:
                    self.history.add_sent(channel, author, message)
                await self.realtime.send_to_account(account, {"message": {
                    "channelId": channel, "messageId": str(message["message_id"]), "authorId": author,
                    "body": message["body"], "authorSlug": slug}})
                flood["pushed"] = n
        finally:
            flood["done"] = True
