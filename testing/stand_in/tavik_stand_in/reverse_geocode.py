"""The public reverse-geocoding service that the Location page asks for a
place name, on a listener of its own: GET /data/reverse-geocode-client
answers {latitude, longitude, locality, city, principalSubdivision,
countryName} with the seeded place. PUT /state/reverse-geocode merges into
it (a field seeded as null is left out); {"status": n} answers that status
instead. By default the place is Singapore."""

from aiohttp import web

PATH = "/data/reverse-geocode-client"
PLACE_FIELDS = ("locality", "city", "principalSubdivision", "countryName")


class ReverseGeocode:
    def __init__(self):
        self.place = {"locality": "Downtown Core", "city": "Singapore", "principalSubdivision": "",
                      "countryName": "Singapore", "status": None}

    def routes(self) -> list:
        return [web.get(PATH, self.answer)]

    def control_routes(self) -> list:
        return [web.put("/state/reverse-geocode", self.seed)]

    @staticmethod
    def url(host: str) -> str:
        return f"https://{host}{PATH}"

    async def seed(self, request):
        body = await request.json()
        if not isinstance(body, dict):
            return web.json_response({"error": "expected an object"}, status=400)
        self.place.update(body)
        return web.json_response({"ok": True})

    async def answer(self, request):
        if self.place.get("status"):
            return web.Response(status=int(self.place["status"]))
        body = {"latitude": request.query.get("latitude", ""), "longitude": request.query.get("longitude", "")}
        for name in PLACE_FIELDS:
            if self.place.get(name) is not None:
                body[name] = self.place[name]
        return web.json_response(body)
