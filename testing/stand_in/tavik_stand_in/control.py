"""The control API for tests (plain HTTP on loopback): recorded requests,
fault scripts, the stalled-connect listener's count and seeded state."""

from aiohttp import web

from .faults import FaultError
from .state import Inventory


def make_control_app(recorder, faults, state, stall, records) -> web.Application:
    async def health(request):
        return web.json_response({"ok": True})

    async def list_requests(request):
        entries = recorder.entries(request.query.get("service"), request.query.get("path"))
        return web.json_response({"requests": entries})

    async def clear_requests(request):
        recorder.clear()
        return web.json_response({"ok": True})

    async def add_faults(request):
        entries = await request.json()
        if isinstance(entries, dict):
            entries = [entries]
        try:
            ids = [faults.add(entry).id for entry in entries]
        except (FaultError, ValueError) as error:
            return web.json_response({"error": str(error)}, status=400)
        return web.json_response({"ids": ids})

    async def list_faults(request):
        return web.json_response({"faults": faults.describe()})

    async def clear_faults(request):
        faults.clear()
        return web.json_response({"ok": True})

    async def stall_count(request):
        return web.json_response({"accepted": stall.accepted})

    async def put_inventory(request):
        body = await request.json()
        state.inventories[request.match_info["account"]] = Inventory(
            counts=dict(body.get("counts", {})), golden_counts=dict(body.get("golden_counts", {}))
        )
        return web.json_response({"ok": True})

    async def put_member_roles(request):
        body = await request.json()
        key = (request.match_info["group"], request.match_info["member"])
        state.member_roles[key] = list(body.get("roles", []))
        return web.json_response({"ok": True})

    async def put_channel(request):
        body = await request.json()
        record = records.channel_record.ChannelRecord(channel_uuid=request.match_info["channel"])
        for name in ("group_id", "category", "name", "created_at", "created_by"):
            if name in body:
                setattr(record, name, str(body[name]))
        if "display_order" in body:
            record.display_order = int(body["display_order"])
        state.channels[record.channel_uuid] = record
        return web.json_response({"ok": True})

    async def get_state(request):
        return web.json_response(state.snapshot())

    # Room for a test's largest upload: a realtime frame at its cap as JSON,
    # or a seeded media file as large as the media service stores (500 MB).
    app = web.Application(client_max_size=512 * 1024 * 1024)
    app.router.add_routes(
        [
            web.get("/health", health),
            web.get("/requests", list_requests),
            web.delete("/requests", clear_requests),
            web.post("/faults", add_faults),
            web.get("/faults", list_faults),
            web.delete("/faults", clear_faults),
            web.get("/stall", stall_count),
            web.get("/state", get_state),
            web.put("/state/inventories/{account}", put_inventory),
            web.put("/state/member-roles/{group}/{member}", put_member_roles),
            web.put("/state/channels/{channel}", put_channel),
        ]
    )
    return app
