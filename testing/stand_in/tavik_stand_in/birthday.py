"""The chat API's birthday route: POST /v1/me/dob (protobuf SetDobRequest)
stores the text as the account's "dob", which GET /v1/me then answers, and
answers SetDobResponse with whether it makes the account 18 or older today
(UTC). A text that is no valid date is refused with 400; an unknown account
is 404. Fault scripts for the service "chat_api" play the other errors."""

import datetime
import json

from aiohttp import web

from .chat_api import protobuf_response


def is_18_plus(born: datetime.date, today: datetime.date) -> bool:
    return (today.year - born.year, today.month, today.day) >= (18, born.month, born.day)


class Birthday:
    def __init__(self, account_routes):
        self.account_routes = account_routes

    def routes(self) -> list:
        return [web.post("/v1/me/dob", self.set_dob)]

    async def set_dob(self, request):
        record = self.account_routes.own(request)
        pb = self.account_routes.pb
        body = await self.account_routes.parse(request, pb.SetDobRequest())
        try:
            born = datetime.date.fromisoformat(body.dob.strip())
        except ValueError:
            raise web.HTTPBadRequest(text=json.dumps({"error": "invalid dob"}), content_type="application/json")
        record["dob"] = born.isoformat()
        answer = pb.SetDobResponse(dob=record["dob"], is_18_plus=is_18_plus(born, datetime.date.today()))
        return protobuf_response(answer)
