"""The five public IP-location services that the location share asks in
turn for the network's approximate position, each on a listener of its own
at its own path. Each serves what tests seed for it under /state/ip-location
({"answers": [five answers]}): {"json": value} is sent as JSON, {"text": t}
as it is, {"status": n} as an empty error, {"hang_s": s} waits that long
first. By default the first service answers Paris; the others are never
needed."""

import asyncio

from aiohttp import web

# The services in the order they are asked, with their paths.
PATHS = ["/", "/api/json", "/json/", "/json", "/json/"]
DEFAULT = {"json": {"success": True, "latitude": 48.8566, "longitude": 2.3522}}


class IpLocation:
    def __init__(self):
        self.answers = [DEFAULT] + [{"status": 503}] * 4

    def service_routes(self, index: int) -> list:
        async def answer(request):
            return await self._answer(index)

        return [web.get(PATHS[index], answer)]

    def control_routes(self) -> list:
        return [web.put("/state/ip-location", self.seed)]

    async def seed(self, request):
        body = await request.json()
        answers = body.get("answers") if isinstance(body, dict) else None
        if not isinstance(answers, list) or len(answers) != len(PATHS):
            return web.json_response({"error": "expected five answers"}, status=400)
        self.answers = answers
        return web.json_response({"ok": True})

    async def _answer(self, index: int):
        answer = self.answers[index]
        if answer.get("hang_s"):
            await asyncio.sleep(float(answer["hang_s"]))
        if "json" in answer:
            return web.json_response(answer["json"])
        if "text" in answer:
            return web.Response(text=answer["text"], content_type="application/json")
        return web.Response(status=int(answer.get("status", 503)))
