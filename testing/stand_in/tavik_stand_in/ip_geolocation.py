"""The two public IP-geolocation services that page scripts ask for the
network's country, on a listener of their own: one answers the calling code
("+65"), the other the two-letter country ("SG"). Tests seed the answers
(a field seeded as null is left out); fault scripts for the service
"ip_geolocation" play errors and delays."""

from aiohttp import web

CALLING_CODE_PATH = "/calling-code/json"
COUNTRY_PATH = "/country/json"


class IpGeolocation:
    def __init__(self):
        self.answer = {"country_calling_code": "+65", "country": "SG"}

    def routes(self) -> list:
        return [web.get(CALLING_CODE_PATH, self.calling_code), web.get(COUNTRY_PATH, self.country)]

    def control_routes(self) -> list:
        return [web.put("/state/ip-geolocation", self.seed)]

    @staticmethod
    def urls(host: str) -> dict:
        return {"calling_code_url": f"https://{host}{CALLING_CODE_PATH}", "country_url": f"https://{host}{COUNTRY_PATH}"}

    async def seed(self, request):
        body = await request.json()
        if not isinstance(body, dict):
            return web.json_response({"error": "expected an object"}, status=400)
        self.answer.update(body)
        return web.json_response({"ok": True})

    def _field(self, name: str, body: dict) -> dict:
        if self.answer.get(name) is not None:
            body[name] = self.answer[name]
        return body

    async def calling_code(self, request):
        return web.json_response(self._field("country_calling_code", {"ip": request.remote or ""}))

    async def country(self, request):
        return web.json_response(self._field("country", {"ip": request.remote or ""}))
