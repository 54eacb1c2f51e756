"""The module as `cmake --install` leaves it in a fresh prefix: imported from
the prefix's site folder, it finds the installed library and converts."""

import os
import pathlib
import subprocess
import sys

from conftest import SOURCE_DIR, run_runner

BUILD_DIR = pathlib.Path(os.environ["TRALVEX_BINARY_DIR"])
HELLO = SOURCE_DIR / "examples" / "hello" / "schema.txt"


def test_the_installed_module_converts_as_the_runner_does(tmp_path):
    prefix = tmp_path / "prefix"
    subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix], check=True, capture_output=True)
    site = prefix / "lib" / f"python{sys.version_info.major}.{sys.version_info.minor}" / "site-packages"
    program = (
        "import tralvex; print(tralvex.__file__); "
        f"print(tralvex.convert(open({str(HELLO)!r}).read(), 'Hello brave new world'), end='')"
    )
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "PYTHONPATH": str(site)}
    done = subprocess.run([sys.executable, "-c", program], env=env, capture_output=True, cwd=tmp_path, timeout=60)
    assert done.returncode == 0, done.stderr.decode()
    module_file, result = done.stdout.decode().split("\n", 1)
    assert pathlib.Path(module_file).is_relative_to(site)
    expected = run_runner("-q", HELLO, "-", stdin=b"Hello brave new world")
    assert result == expected.stdout.decode()
