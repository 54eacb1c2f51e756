"""The exceptions of the tralvex module."""

from __future__ import annotations

from typing import TYPE_CHECKING, Optional, Union

if TYPE_CHECKING:
    from tralvex._tralvex import FailureSummary


class Error(Exception):
    """A failure of the engine: its number and description, and where it
    happened (``place``, a FailureSummary) when the engine knows it.

    ``file``, ``line`` and ``column`` give the place in the schema of the
    failing action or compilation (else the line of the converted text);
    ``str()`` is the runner's summary line with the column added:
    ``FILE:LINE:COL: exception N description (state S, event E, text position P)``.
    """

    def __init__(
        self,
        number: int,
        description: str,
        place: Optional[FailureSummary] = None,
        result: Union[str, bytes, None] = None,
    ) -> None:
        super().__init__(number, description)
        self.number = number
        self.description = description
        self.place = place
        self.result = result

    @property
    def file(self) -> Optional[str]:
        return self.place.file if self.place is not None else None

    @property
    def line(self) -> Optional[int]:
        return self.place.line if self.place is not None and self.place.line > 0 else None

    @property
    def column(self) -> Optional[int]:
        return self.place.column if self.place is not None and self.place.column > 0 else None

    def __str__(self) -> str:
        # The engine's one-line summary, as the runner prints it, with the column.
        return str(self.place) if self.place is not None else self.description


class SchemaError(Error):
    """The schema could not be compiled (or lacks the end of its free text,
    the two backslashes)."""


class RunError(Error):
    """A failure report ended a conversion, or a result could not be written.
    ``result`` holds the result text made until then."""
