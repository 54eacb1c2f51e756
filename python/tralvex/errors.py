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
    ``str()`` shows them as ``FILE:LINE:COL: exception N description``.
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
        if self.number:
            what = f"exception {self.number} {self.description}"
        elif self.place is not None:
            what = f"stopped: {self.description}"  # on a limit of the engine, without a failure report
        else:
            what = self.description
        if self.place is None:
            return what
        where = self.place.file or "<text>"
        for part in (self.line, self.column):
            if part is None:
                break
            where += f":{part}"
        return (
            f"{where}: {what} (state {self.place.state}, event {self.place.event}, "
            f"text position {self.place.position})"
        )


class SchemaError(Error):
    """The schema could not be compiled (or lacks the end of its free text,
    the two backslashes)."""


class RunError(Error):
    """A failure report ended a conversion, or a result could not be written.
    ``result`` holds the result text made until then."""
