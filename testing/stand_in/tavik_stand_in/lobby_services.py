"""The three public IP-geolocation services that the first lobby location
asks in turn, on one listener of their own at three paths, each answering in
its own JSON shape: the first {latitude, longitude, city, country_name}, the
second {success, latitude, longitude, city, country}, the third {latitude,
longitude, cityName, countryName}. PUT /state/ip-lobby seeds the place
({"latitude", "longitude", "city", "country"}: every service answers it in
its shape); fault scripts for the service "ip_lobby" with one service's path
play its errors and delays. By default every service answers Munich."""

from aiohttp import web

PATHS = ["/lobby-1/json", "/lobby-2/json", "/lobby-3/json"]


class LobbyServices:
    def __init__(self):
        self.place = {"latitude": 48.1371, "longitude": 11.5754, "city": "Munich", "country": "Germany"}

    def routes(self) -> list:
        return [web.get(PATHS[0], self.first), web.get(PATHS[1], self.second), web.get(PATHS[2], self.third)]

    def control_routes(self) -> list:
        return [web.put("/state/ip-lobby", self.seed)]

    @staticmethod
    def urls(host: str) -> list:
        return [f"https://{host}{path}" for path in PATHS]

    async def seed(self, request):
        body = await request.json()
        if not isinstance(body, dict):
            return web.json_response({"error": "expected an object"}, status=400)
        self.place.update(body)
        return web.json_response({"ok": True})

    async def first(self, request):
        p = self.place
        return web.json_response(
            {"ip": request.remote or "", "latitude": p["latitude"], "longitude": p["longitude"], "city": p["city"],
             "country_name": p["country"]})

    async def second(self, request):
        p = self.place
        return web.json_response(
            {"success": True, "latitude": p["latitude"], "longitude": p["longitude"], "city": p["city"],
             "country": p["country"]})

    async def third(self, request):
        p = self.place
        return web.json_response(
            {"latitude": p["latitude"], "longitude": p["longitude"], "cityName": p["city"], "countryName": p["country"]})
