"""tralvex.dask.convert_tree on a real cluster: a scheduler and two workers,
each a process of its own on 127.0.0.1, against `tralvex --jobs 1`."""

import os
import pathlib
import random
import shutil
import signal
import subprocess
import sys
import threading
import time

import distributed
import pytest

import tralvex.dask
from conftest import run_runner

HERE = pathlib.Path(__file__).resolve().parent
SCHEMA = 'Words in brackets; the file name in front.\n\\\\\n-r  .bot  :"<$p_file >"\n-r  .w  :"["  .&  :"]"\n-  .eot  .end\n'


def generated_tree(root, files=240):
    """A tree of folders three deep, with files of a few kilobytes."""
    rng = random.Random(26)
    words = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa"]
    for k in range(files):
        folder = root / f"part{k % 4}" / f"sub{k % 3}" / ("deep" if k % 5 == 0 else "")
        folder.mkdir(parents=True, exist_ok=True)
        lines = [" ".join(rng.choice(words) for _ in range(12)) for _ in range(rng.randint(10, 60))]
        (folder / f"file{k:04}.txt").write_text("\n".join(lines) + "\n")


def tree_contents(root):
    return {str(p.relative_to(root)): (p.read_bytes() if p.is_file() else None) for p in sorted(root.rglob("*"))}


class Cluster:
    """A scheduler and two workers, started by hand as on real hosts."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.scheduler_file = folder / "scheduler.json"
        self.pause_dir = folder / "pause"
        self.pause_dir.mkdir()
        env = dict(os.environ)
        env["PYTHONPATH"] = os.pathsep.join([str(HERE), env.get("PYTHONPATH", "")])
        env["TRALVEX_PAUSE_DIR"] = str(self.pause_dir)
        self.env = env
        self.start("scheduler", "distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", "0",
                   "--no-dashboard", "--scheduler-file", self.scheduler_file)
        deadline = time.monotonic() + 120
        while not self.scheduler_file.exists():
            assert time.monotonic() < deadline, "the scheduler did not start"
            time.sleep(0.1)
        for k in range(2):
            self.start(f"worker{k}", "distributed.cli.dask_worker", "--scheduler-file", self.scheduler_file,
                       "--host", "127.0.0.1", "--nthreads", "1", "--no-nanny", "--no-dashboard",
                       "--local-directory", folder / f"worker{k}", "--preload", "pausing_worker")

    def start(self, name, module, *args):
        log = open(self.folder / f"{name}.log", "wb")
        self.processes.append(subprocess.Popen([sys.executable, "-m", module, *map(str, args)], env=self.env,
                                               stdout=log, stderr=subprocess.STDOUT, start_new_session=True))
        log.close()

    def stop(self):
        for process in self.processes:
            if process.poll() is None:
                process.terminate()
        for process in self.processes:
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


@pytest.fixture
def cluster(tmp_path):
    running = Cluster(tmp_path)
    try:
        with distributed.Client(scheduler_file=str(running.scheduler_file), timeout=60) as client:
            client.wait_for_workers(2, timeout=120)
            yield running, client
    finally:
        running.stop()


def convert_bounded(client, schema, site, seconds=240):
    """convert_tree, failing the test instead of hanging past `seconds`."""
    outcome = {}

    def run():
        try:
            outcome["summary"] = tralvex.dask.convert_tree(schema, site, client, files_per_task=8, progress=False)
        except BaseException as error:  # handed to the test's thread
            outcome["error"] = error

    thread = threading.Thread(target=run, daemon=True)
    thread.start()
    thread.join(seconds)
    assert not thread.is_alive(), "convert_tree did not finish"
    if "error" in outcome:
        raise outcome["error"]
    return outcome["summary"]


def test_convert_tree_writes_the_tree_of_one_job_also_when_a_worker_is_killed(tmp_path, cluster):
    running, client = cluster
    schema = tmp_path / "brackets.sch"
    schema.write_text(SCHEMA)
    generated_tree(tmp_path / "one" / "site")
    shutil.copytree(tmp_path / "one", tmp_path / "many")
    assert run_runner("-q", "--jobs", "1", schema, tmp_path / "one" / "site").returncode == 0
    expected = tree_contents(tmp_path / "one" / "RESULT_FILES")
    sources = sorted((tmp_path / "one" / "site").rglob("*.txt"))

    summary = convert_bounded(client, schema, tmp_path / "many" / "site")
    assert tree_contents(tmp_path / "many" / "RESULT_FILES") == expected
    assert (summary.files, summary.failures, summary.tasks) == (len(sources), 0, (len(sources) + 7) // 8)
    assert summary.bytes == sum(p.stat().st_size for p in sources)

    # Again, while the worker that takes the first task is killed halfway
    # through its share: the other worker converts its files again.
    shutil.rmtree(tmp_path / "many" / "RESULT_FILES")
    (running.pause_dir / "request").touch()
    killed = {}

    def kill_paused_worker():
        deadline = time.monotonic() + 120
        while not (running.pause_dir / "paused").exists() and time.monotonic() < deadline:
            time.sleep(0.05)
        if (running.pause_dir / "paused").exists():
            killed["pid"] = int((running.pause_dir / "paused").read_text())
            killed["results then"] = sum(1 for p in (tmp_path / "many" / "RESULT_FILES").rglob("*.txt"))
            os.kill(killed["pid"], signal.SIGKILL)

    killer = threading.Thread(target=kill_paused_worker)
    killer.start()
    summary = convert_bounded(client, schema, tmp_path / "many" / "site")
    killer.join()
    assert "pid" in killed, "no worker paused"
    assert 0 < killed["results then"] < len(sources)
    assert [p.pid for p in running.processes if p.poll() == -signal.SIGKILL] == [killed["pid"]]
    assert tree_contents(tmp_path / "many" / "RESULT_FILES") == expected  # no temporary either
    assert (summary.files, summary.failures) == (len(sources), 0)


def test_a_schema_that_ties_files_together_is_refused(tmp_path, cluster):
    _, client = cluster
    schema = tmp_path / "tree.sch"
    schema.write_text('x\n\\\\\n-r  .w  .&\n-r  .bof  :"folder"\n')
    generated_tree(tmp_path / "site", files=4)
    with pytest.raises(tralvex.dask.SchemaRefused, match="the schema relies on the event bof"):
        tralvex.dask.convert_tree(schema, tmp_path / "site", client, progress=False)
    assert not (tmp_path / "RESULT_FILES").exists()
