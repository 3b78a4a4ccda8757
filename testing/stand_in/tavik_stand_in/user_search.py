"""The people search of the chat API: GET /v1/users/search?q=&limit= answers
a UserSearchResponse with the seeded hits that match the query (its text in
the display name or user name, ignoring case, or its digits in the phone),
at most `limit` of them, in seeding order. Every search's q and limit are
kept for tests. Faults come from the service's fault scripts like any other
route."""

from aiohttp import web

from .chat_api import bearer_account, protobuf_response

HIT_FIELDS = (
    "tavikaccountid",
    "username",
    "display_name",
    "avatar_url",
    "avatar_color",
    "phone_e164",
    "country",
    "mutual_friends_count",
)


def digits(text: str) -> str:
    return "".join(c for c in text if c.isdigit())


def matches(hit: dict, q: str) -> bool:
    lower = q.lower()
    if lower in str(hit.get("display_name", "")).lower() or lower in str(hit.get("username", "")).lower():
        return True
    wanted = digits(q)
    return bool(wanted) and wanted in digits(str(hit.get("phone_e164", "")))


class UserSearch:
    def __init__(self, records):
        self.records = records
        self.hits = []  # dicts of UserSearchHit fields
        self.queries = []  # {"q": ..., "limit": ...} per search

    def routes(self) -> list:
        return [web.get("/v1/users/search", self.search)]

    def control_routes(self) -> list:
        return [
            web.put("/state/user-search", self.seed),
            web.get("/state/user-search/queries", self.list_queries),
        ]

    async def seed(self, request):
        hits = (await request.json()).get("hits", [])
        self.hits = [{k: v for k, v in hit.items() if k in HIT_FIELDS} for hit in hits]
        return web.json_response({"ok": True})

    async def list_queries(self, request):
        return web.json_response(self.queries)

    async def search(self, request):
        bearer_account(request)
        q = request.query.get("q", "")
        limit_text = request.query.get("limit", "")
        self.queries.append({"q": q, "limit": limit_text})
        try:
            limit = max(1, min(50, int(limit_text)))
        except ValueError:
            limit = 10
        answer = self.records.user_search.UserSearchResponse()
        for hit in [h for h in self.hits if matches(h, q)][:limit]:
            answer.results.add(**hit)
        return protobuf_response(answer)
