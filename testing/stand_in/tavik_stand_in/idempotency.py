"""Writes that carry an idempotency key are carried out once: a request that
comes again with the same key (from the same caller, to the same method and
path) gets the first one's answer, status, body and all, and the route does
not run again, as the message route does with a message's nonce. A request
that arrives while the first with its key still runs waits for that one's
answer. The keys and answers are kept for the stand-in's life."""

import asyncio

from aiohttp import web

HEADER = "Idempotency-Key"


class KeptAnswer:
    def __init__(self, response: web.Response):
        self.status = response.status
        self.body = bytes(response.body) if isinstance(response.body, (bytes, bytearray)) else b""
        self.content_type = response.content_type
        self.headers = {
            name: value
            for name, value in response.headers.items()
            if name.lower() not in ("content-length", "content-type", "date", "server")
        }

    def response(self) -> web.Response:
        answer = web.Response(status=self.status, body=self.body, headers=self.headers)
        answer.content_type = self.content_type
        return answer


class IdempotentWrites:
    def __init__(self):
        self._answers = {}
        # key -> how many requests carried it, for tests
        self.arrivals = {}
        # Paths whose keys are not kept: a service that de-duplicates nothing there.
        self.unkeyed_paths = set()

    def reset(self) -> None:
        self._answers.clear()
        self.arrivals.clear()

    async def run(self, service: str, request: web.Request, handler) -> web.StreamResponse:
        key = request.headers.get(HEADER, "")
        if request.method in ("GET", "HEAD", "OPTIONS") or not key or request.path in self.unkeyed_paths:
            return await handler(request)
        self.arrivals[key] = self.arrivals.get(key, 0) + 1
        slot = (service, request.headers.get("Authorization", ""), request.method, request.path, key)
        known = self._answers.get(slot)
        if known is not None:
            kept = await asyncio.shield(known)
            if kept is not None:
                return kept.response()
            return await handler(request)
        first = asyncio.get_running_loop().create_future()
        self._answers[slot] = first
        try:
            try:
                response = await handler(request)
            except web.HTTPException as refusal:
                response = refusal
        except BaseException:
            # Nothing answered: the next arrival runs the route itself.
            del self._answers[slot]
            first.set_result(None)
            raise
        if response.prepared:
            # A streamed answer is not kept; the next arrival runs the route.
            del self._answers[slot]
            first.set_result(None)
            return response
        first.set_result(KeptAnswer(response))
        return response
