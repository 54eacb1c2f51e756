"""Benchmark of tralvex.dask.convert_tree: a tree of 8,000 files (160 MB)
converted by a Dask cluster of one single-thread worker and of four, each
worker a process of its own on this machine; the counts take turns within
each round, every run writes a fresh result tree after `sync`, and every
tree must be the one that `tralvex --jobs 1` writes.

Usage (from the top folder, after building):
    PYTHONPATH=build/python /usr/bin/python3 bench/dask_tree.py [BUILD_DIR]
Sizes for a quick look: BENCH_DASK_FILES=2000 BENCH_DASK_REPEAT=1
"""

import filecmp
import os
import pathlib
import shutil
import subprocess
import sys
import time

import distributed

import tralvex.dask

ROOT = pathlib.Path(__file__).resolve().parents[1]
BUILD = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build").resolve()
FILES = int(os.environ.get("BENCH_DASK_FILES", "8000"))
FILE_BYTES = 20000
REPEAT = int(os.environ.get("BENCH_DASK_REPEAT", "3"))
FILES_PER_TASK = 100
SCHEMA = ROOT / "bench" / "schemas" / "b1_keywords.sch"
OUT = ROOT / "bench" / "out" / "dask"


def same_tree(left, right):
    compared = filecmp.dircmp(left, right)
    if compared.left_only or compared.right_only or compared.funny_files:
        return False
    if filecmp.cmpfiles(left, right, compared.common_files, shallow=False)[1:] != ([], []):
        return False
    return all(same_tree(left / name, right / name) for name in compared.common_dirs)


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    OUT.mkdir(parents=True)
    subprocess.run([BUILD / "bin" / "tralvex_bench_gen", "tree", str(FILES), str(FILE_BYTES), OUT / "tree",
                    OUT / "one.txt"], check=True)
    size = (OUT / "one.txt").stat().st_size
    subprocess.run([BUILD / "bin" / "tralvex", "-q", "--jobs", "1", SCHEMA, OUT / "tree"], check=True)
    (OUT / "RESULT_FILES").rename(OUT / "one_job")

    clusters = {}
    for workers in (1, 4):
        cluster = distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                           dashboard_address=":0")
        clusters[workers] = (cluster, distributed.Client(cluster))
    best = {}
    load_before = os.getloadavg()
    try:
        for _ in range(REPEAT):
            for workers, (_, client) in clusters.items():
                shutil.rmtree(OUT / "RESULT_FILES", ignore_errors=True)
                os.sync()
                start = time.monotonic()
                summary = tralvex.dask.convert_tree(SCHEMA, OUT / "tree", client, FILES_PER_TASK, progress=False)
                seconds = time.monotonic() - start
                assert (summary.files, summary.failures) == (FILES, 0), summary
                assert same_tree(OUT / "one_job", OUT / "RESULT_FILES"), f"{workers} worker(s) wrote another tree"
                best[workers] = min(best.get(workers, seconds), seconds)
    finally:
        for cluster, client in clusters.values():
            client.close()
            cluster.close()
    print(f"Dask workers: {FILES} files of about {FILE_BYTES} bytes ({size / 1e6:.1f} MB), B1 schema, "
          f"{FILES_PER_TASK} files per task, {os.cpu_count()} cores")
    print(f"  load average before: {load_before}, after: {os.getloadavg()}; best of {REPEAT} rounds")
    print(f"  {'workers':<8} {'files/s':>9} {'MB/s':>9} {'time s':>9} {'speed-up':>9}")
    for workers, seconds in best.items():
        print(f"  {workers:<8} {FILES / seconds:9.0f} {size / 1e6 / seconds:9.1f} {seconds:9.3f} "
              f"{best[1] / seconds:8.2f}x")


if __name__ == "__main__":
    main()
