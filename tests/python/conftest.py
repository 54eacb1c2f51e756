"""Shared fixtures: the runner built beside the module, and the bundled examples."""

import os
import pathlib
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("TRALVEX_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
RUNNER = os.environ.get("TRALVEX_CLI", "tralvex")


def run_runner(*args, stdin=None, cwd=None):
    """The tralvex runner's completed process (bytes out and err)."""
    return subprocess.run([RUNNER, *map(str, args)], input=stdin, capture_output=True, cwd=cwd, timeout=120)


@pytest.fixture
def hello_schema():
    return SOURCE_DIR / "examples" / "hello" / "schema.txt"
