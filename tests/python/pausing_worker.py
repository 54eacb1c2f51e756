"""Worker preload of the killed-worker test (dask worker --preload).

Once the test creates PAUSE_DIR/request, the first task that a worker with
this preload takes (one in the whole cluster) converts the first half of its
share with the real task code, writes its process id to PAUSE_DIR/paused and
waits there until the test kills the worker.
"""

import os
import pathlib
import time

import tralvex.dask


def dask_setup(worker):
    pause_dir = pathlib.Path(os.environ["TRALVEX_PAUSE_DIR"])
    convert_share = tralvex.dask._convert_share

    def convert_share_then_pause(schema, source, share, save):
        if (pause_dir / "request").exists():
            try:
                os.close(os.open(pause_dir / "claimed", os.O_CREAT | os.O_EXCL | os.O_WRONLY))
            except FileExistsError:
                return convert_share(schema, source, share, save)
            convert_share(schema, source, share[: len(share) // 2], save)
            (pause_dir / "paused.part").write_text(str(os.getpid()))
            os.rename(pause_dir / "paused.part", pause_dir / "paused")
            while True:
                time.sleep(1)
        return convert_share(schema, source, share, save)

    tralvex.dask._convert_share = convert_share_then_pause
