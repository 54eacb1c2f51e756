"""The Tralvex conversion engine for Python.

Compile a conversion schema, then convert texts, files and folder trees::

    import tralvex

    print(tralvex.convert(open("schema.txt").read(), "Hello brave new world"))

    engine = tralvex.Engine(console=print)
    engine.compile("schema.txt")
    result = engine.convert("Hello brave new world")

Folder trees on a Dask cluster: tralvex.dask.convert_tree.
"""

from tralvex._tralvex import (
    CrossFileUse,
    Engine,
    FailureSummary,
    SchemaDiagnostic,
    UnitFileTotals,
    check_schema,
    convert,
)
from tralvex.errors import Error, RunError, SchemaError

__all__ = [
    "CrossFileUse",
    "Engine",
    "Error",
    "FailureSummary",
    "RunError",
    "SchemaDiagnostic",
    "SchemaError",
    "UnitFileTotals",
    "check_schema",
    "convert",
]
