"""Converting a folder tree on a Dask cluster.

``convert_tree`` does what ``tralvex --jobs N SCHEMA FOLDER`` does, with the
workers of a Dask cluster instead of threads: the engine walks the folder
once (the walk's order, its result folders), the files are cut into shares
of ``files_per_task`` in walk order, and each task compiles the schema once
and converts its share. The results land in the same ``RESULT_FILES`` tree
as with one job, through the folder that the client and every worker share
(the schema and the folder must have the same paths on every host).

Every result is written atomically (a temporary beside it, renamed over it),
so a task that is run again after its worker died rewrites the same bytes;
after the tasks the engine walks the result folders once more and removes
the temporaries that a killed writer left.

The schema is refused, as with ``--jobs``, when it relies on what cannot hold
while files are converted apart (folder and project events, ``stop``,
``restart_project``, disk variables, ...); it is converted with a warning
when variables may carry a value from one file into the next or when it
writes files by name.
"""

from __future__ import annotations

import concurrent.futures
import dataclasses
import os
import time
import uuid
import warnings
from typing import Callable, List, Optional, Sequence, Tuple, TypeVar, Union

import distributed

from tralvex._tralvex import Engine, FailureSummary

_T = TypeVar("_T")
_Share = Sequence[Tuple[str, str]]


class SchemaRefused(ValueError):
    """The schema relies on what cannot hold while files are converted apart."""


@dataclasses.dataclass(frozen=True)
class TreeSummary:
    """What convert_tree did."""

    files: int  # files converted
    failures: int  # files whose conversion a failure report ended
    failed_writes: int  # result, SAVE or MKDI writes that failed or were refused
    bytes: int  # bytes of the files converted
    seconds: float  # from the start of the walk to the last result
    tasks: int
    failed_files: List[str]  # "local_path/file" in walk order
    first_failure: Optional[FailureSummary]  # of the first failed file in walk order


def _on_own_thread(call: Callable[[], _T]) -> _T:
    # A thread of its own has an engine store of its own, so that no Engine of
    # the calling thread is reset.
    with concurrent.futures.ThreadPoolExecutor(max_workers=1) as pool:
        return pool.submit(call).result()


def _compiled(schema: str, console: Optional[Callable[[str], object]] = None) -> Engine:
    engine = Engine(console=console)
    engine.compile(schema)
    return engine


def _check_cross_file_use(engine: Engine) -> None:
    use = engine.cross_file_use()
    if use.order_bound:
        raise SchemaRefused(
            "convert_tree converts each file apart, but the schema relies on "
            + ", ".join(use.order_bound)
            + "; convert it with one job"
        )
    if use.carried_variables:
        warnings.warn(
            "convert_tree starts every file from the compiled schema's state; these variables may carry a "
            "value from one file into the next with one job: " + ", ".join(use.carried_variables),
            RuntimeWarning,
            stacklevel=3,
        )
    if use.named_writes:
        warnings.warn(
            "convert_tree converts files at once; a file that " + ", ".join(use.named_writes)
            + " writes for two source files may be written in another order",
            RuntimeWarning,
            stacklevel=3,
        )


def _walk(schema: str, source: str, save: bool, console: Optional[Callable[[str], object]]) -> List[Tuple[str, str]]:
    engine = _compiled(schema, console)
    _check_cross_file_use(engine)
    return engine.walk_files(source, save)


def _convert_share(
    schema: str, source: str, share: _Share, save: bool
) -> Tuple[int, int, int, List[Tuple[int, FailureSummary]]]:
    """One task: compiles the schema once and converts the files of its share;
    returns the files, bytes and failed writes, and the failed files by their
    place in the share with their first failure."""
    engine = _compiled(schema)
    files = size = failed_writes = 0
    failed: List[Tuple[int, FailureSummary]] = []
    for place, (local_path, file) in enumerate(share):
        totals = engine.convert_unit_file(source, local_path, file, save)
        files += totals.files_processed
        size += totals.total_bytes
        failed_writes += totals.failed_writes
        if totals.failure_reports > 0:
            summary = engine.failure_summary
            assert summary is not None
            failed.append((place, summary))
    return files, size, failed_writes, failed


def convert_tree(
    schema: Union[str, os.PathLike[str]],
    source_folder: Union[str, os.PathLike[str]],
    client: distributed.Client,
    files_per_task: int = 100,
    *,
    save: bool = True,
    progress: bool = True,
    console: Optional[Callable[[str], object]] = None,
) -> TreeSummary:
    """Converts the folder ``source_folder`` with ``schema`` on the cluster of
    ``client``, ``files_per_task`` files per task, and returns a TreeSummary.

    With ``save`` the results go into ``RESULT_FILES`` beside the folder, as
    ``tralvex --jobs 1`` writes them. ``progress`` shows Dask's progress bar
    (a widget in a notebook, a text bar otherwise). ``console`` receives the
    console of the walk on the client (the workers' consoles are discarded).

    Raises SchemaError when the schema does not compile, SchemaRefused when it
    cannot be converted file by file, and what a task raised (a worker that
    cannot read the schema, for one). A failure report that ends a file's
    conversion does not raise: it is counted in the summary.
    """
    if files_per_task < 1:
        raise ValueError("files_per_task must be at least 1")
    schema_path = os.path.abspath(os.fspath(schema))
    source = os.path.abspath(os.fspath(source_folder))
    if not os.path.isdir(source):
        raise NotADirectoryError(f"not a folder: {source}")
    start = time.monotonic()
    files = _on_own_thread(lambda: _walk(schema_path, source, save, console))
    shares = [files[k : k + files_per_task] for k in range(0, len(files), files_per_task)]
    # A key per call: a task run again after its worker died keeps its key.
    run = uuid.uuid4().hex
    futures = [
        client.submit(_convert_share, schema_path, source, share, save, key=f"tralvex-convert-{run}-{k}")
        for k, share in enumerate(shares)
    ]
    try:
        if progress:
            distributed.progress(futures)
        outcomes = client.gather(futures)
    finally:
        client.cancel(futures)
    if save:
        # The walk removes the temporaries that a killed writer left.
        _on_own_thread(lambda: _compiled(schema_path).walk_files(source, save))
    failed = [
        (k * files_per_task + place, summary)
        for k, (_, _, _, failures) in enumerate(outcomes)
        for place, summary in failures
    ]
    return TreeSummary(
        files=sum(outcome[0] for outcome in outcomes),
        failures=len(failed),
        failed_writes=sum(outcome[2] for outcome in outcomes),
        bytes=sum(outcome[1] for outcome in outcomes),
        seconds=time.monotonic() - start,
        tasks=len(shares),
        failed_files=["/".join(files[index]) for index, _ in failed],
        first_failure=failed[0][1] if failed else None,
    )
