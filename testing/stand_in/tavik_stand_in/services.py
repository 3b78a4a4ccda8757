"""One aiohttp application per service, each behind the same middlewares:
record the request, answer CORS preflights for the page origin, play a
matching fault script, else run the service's own route."""

import asyncio
import json

from aiohttp import web

from .faults import cut_short, play
from .idempotency import IdempotentWrites
from .recorder import LISTENER_LIMIT

ALLOWED_METHODS = "GET, POST, PUT, PATCH, DELETE, OPTIONS"
ALLOWED_HEADERS = "authorization, cache-control, content-type, range, x-app-device, x-app-platform"
# What the page's resumable downloader reads of a cross-origin answer.
EXPOSED_HEADERS = "content-range, content-length, content-type"


def _cors_headers(origin: str) -> dict:
    return {"Access-Control-Allow-Origin": origin, "Vary": "Origin", "Access-Control-Expose-Headers": EXPOSED_HEADERS}


# One store of keyed writes for every service (each key is kept per service).
IDEMPOTENT_WRITES = IdempotentWrites()


def make_service_app(name, routes, recorder, faults, page_origins) -> web.Application:
    async def run_route(request, handler):
        return await IDEMPOTENT_WRITES.run(name, request, handler)

    @web.middleware
    async def pipeline(request, handler):
        await recorder.record(name, request)
        origin = request.headers.get("Origin")
        allowed = origin is not None and origin in page_origins

        if request.method == "OPTIONS" and "Access-Control-Request-Method" in request.headers:
            if not allowed:
                return web.Response(status=403, text="origin not allowed")
            headers = _cors_headers(origin)
            headers.update(
                {
                    "Access-Control-Allow-Methods": ALLOWED_METHODS,
                    "Access-Control-Allow-Headers": ALLOWED_HEADERS,
                    "Access-Control-Max-Age": "600",
                }
            )
            return web.Response(status=204, headers=headers)

        body = await request.read() if faults.wants_body() and request.body_exists else b""
        fault = faults.take(name, request.method, request.path, body)
        try:
            if fault is not None and fault.action == "delay":
                await asyncio.sleep(fault.delay_ms / 1000)
                response = await run_route(request, handler)
            elif fault is not None and fault.action == "truncate":
                # A streaming route cuts itself; any other answer is cut here.
                request["truncate_after"] = fault.truncate_after
                response = await run_route(request, handler)
                if not response.prepared:
                    return await cut_short(response, request, fault.truncate_after)
            elif fault is not None and fault.action == "act_then_close":
                # The service carries the request out; its answer is lost.
                try:
                    await run_route(request, handler)
                except web.HTTPException:
                    pass
                request.transport.abort()
                raise asyncio.CancelledError()
            elif fault is not None:
                response = await play(fault, request)
            else:
                response = await run_route(request, handler)
        except web.HTTPException as refusal:
            response = refusal
        if allowed and not response.prepared:
            response.headers.update(_cors_headers(origin))
        return response

    async def cors_on_streamed(request, response):
        # A route that streams prepares its answer itself, before the
        # pipeline could add these.
        origin = request.headers.get("Origin")
        if origin is not None and origin in page_origins:
            for key, value in _cors_headers(origin).items():
                response.headers.setdefault(key, value)

    # Room for a whole imported chat in one archive upload (aiohttp's own
    # limit is 1 MiB).
    app = web.Application(middlewares=[pipeline], client_max_size=LISTENER_LIMIT)
    app.on_response_prepare.append(cors_on_streamed)
    app.router.add_routes(routes)
    app.router.add_route("*", "/{tail:.*}", _not_found)
    return app


async def _not_found(request):
    return web.Response(
        status=404, text=json.dumps({"error": "not_found"}), content_type="application/json"
    )
