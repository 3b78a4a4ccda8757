"""Python records compiled by protoc from the client's own .proto files.

Compiled at every start into the run's work folder, so the stand-in and the
client always read one protocol, each with its own implementation.
"""

import importlib
import subprocess
import sys
from pathlib import Path
from types import SimpleNamespace

# The records the stand-in speaks; protoc follows their imports.
PROTO_FILES = [
    "wire/proto/brainrot_records.proto",
    "wire/proto/channel_record.proto",
    "src/ui/local_store/proto/value_records.proto",
]


def compile_records(repo: Path, out: Path) -> SimpleNamespace:
    out.mkdir(parents=True, exist_ok=True)
    subprocess.run(
        ["protoc", f"--proto_path={repo}", f"--python_out={out}", *PROTO_FILES],
        check=True,
        cwd=repo,
    )
    sys.path.insert(0, str(out))
    modules = {}
    for proto in PROTO_FILES:
        name = proto.removesuffix(".proto").replace("/", ".") + "_pb2"
        modules[Path(proto).stem] = importlib.import_module(name)
    return SimpleNamespace(**modules)
