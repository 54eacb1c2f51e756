from os import PathLike
from typing import Callable, Optional, Union, overload

_Path = Union[str, PathLike[str]]

class FailureSummary:
    number: int
    description: str
    file: str
    line: int
    column: int
    state: str
    event: str
    position: int

class SchemaDiagnostic:
    file: str
    line: int
    column: int
    error: bool
    message: str

class UnitFileTotals:
    files_processed: int
    total_bytes: int
    max_nest_depth: int
    max_queue: int
    dialogs: int
    failure_reports: int
    failed_writes: int

class CrossFileUse:
    order_bound: list[str]
    carried_variables: list[str]
    named_writes: list[str]

class Engine:
    """One engine store per thread: an Engine works on the store of the thread
    that created it, and creating another Engine on that thread resets it (the
    older Engine then refuses every call). Keep one Engine per thread."""

    console: Optional[Callable[[str], object]]
    def __init__(self, console: Optional[Callable[[str], object]] = None) -> None: ...
    def compile(self, schema: _Path) -> None: ...
    def compile_text(self, schema: Union[str, bytes], name: str = "") -> None: ...
    @overload
    def convert(self, text: str, name: str = "") -> str: ...
    @overload
    def convert(self, text: bytes, name: str = "") -> bytes: ...
    def convert_path(self, path: _Path, save: bool = True) -> str: ...
    def get_variable(self, name: str) -> str: ...
    def set_variable(self, name: str, value: Union[str, bytes]) -> None: ...
    @property
    def failure_count(self) -> int: ...
    @property
    def failed_write_count(self) -> int: ...
    @property
    def failure_summary(self) -> Optional[FailureSummary]: ...
    @property
    def version(self) -> str: ...
    def stop(self) -> None: ...
    def cross_file_use(self) -> CrossFileUse: ...
    def walk_files(self, source: _Path, save: bool = True) -> list[tuple[str, str]]: ...
    def convert_unit_file(self, source: str, local_path: str, file: str, save: bool = True) -> UnitFileTotals: ...

@overload
def convert(schema: Union[str, bytes], text: str, name: str = "") -> str: ...
@overload
def convert(schema: Union[str, bytes], text: bytes, name: str = "") -> bytes: ...
def check_schema(path: _Path, text: Union[str, bytes, None] = None) -> list[SchemaDiagnostic]: ...
