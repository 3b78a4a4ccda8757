"""The two public IP-geolocation services the Nearby switch asks when the
device has no position, on one listener of their own: GET /nearby-1/json
answers {"loc": "lat,lng"}, GET /nearby-2/json {"latitude", "longitude"}.
Fault scripts for the service "ip_nearby" with one path play its errors and
delays. Both answer Singapore."""

from aiohttp import web

PATHS = ["/nearby-1/json", "/nearby-2/json"]


class NearbyServices:
    def __init__(self):
        self.latitude = 1.29027
        self.longitude = 103.85196

    def routes(self) -> list:
        return [web.get(PATHS[0], self.first), web.get(PATHS[1], self.second)]

    @staticmethod
    def urls(host: str) -> list:
        return [f"https://{host}{path}" for path in PATHS]

    async def first(self, request):
        return web.json_response({"ip": request.remote or "", "loc": f"{self.latitude},{self.longitude}"})

    async def second(self, request):
        return web.json_response({"latitude": self.latitude, "longitude": self.longitude})
