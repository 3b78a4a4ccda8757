"""GET /state/routes on the control API: every route the service listeners
serve, as {"routes": [{"service", "method", "path"}]}, the path as its pattern
("/v1/groups/{group}"). Tests read it to check that each write the stand-in
accepts is accounted for."""

from aiohttp import web


def served_routes(apps: dict) -> list:
    routes = []
    for service, app in apps.items():
        for route in app.router.routes():
            if route.method in ("HEAD", "OPTIONS", "*"):
                continue
            info = route.resource.get_info() if route.resource is not None else {}
            path = info.get("path") or info.get("formatter") or info.get("prefix")
            if path is None:
                continue
            routes.append({"service": service, "method": route.method, "path": path})
    routes.sort(key=lambda r: (r["service"], r["path"], r["method"]))
    return routes


def control_routes(apps: dict) -> list:
    async def get_routes(request):
        return web.json_response({"routes": served_routes(apps)})

    return [web.get("/state/routes", get_routes)]
