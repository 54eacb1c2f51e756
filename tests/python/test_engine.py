"""tralvex.Engine and tralvex.convert against the tralvex runner."""

import threading

import pytest

import tralvex
from conftest import run_runner

SOURCE = "Hello brave new world\nand a second line"


def convert_once(schema, text):
    return tralvex.convert(schema.read_text(), text)


def convert_compiled_file(schema, text):
    engine = tralvex.Engine()
    engine.compile(schema)
    return engine.convert(text)


def convert_compiled_text(schema, text):
    engine = tralvex.Engine()
    engine.compile_text(schema.read_bytes())
    return engine.convert(text)


def convert_bytes(schema, text):
    return tralvex.convert(schema.read_text(), text.encode()).decode()


@pytest.mark.parametrize("convert", [convert_once, convert_compiled_file, convert_compiled_text, convert_bytes])
def test_converts_as_the_runner_does(hello_schema, convert):
    expected = run_runner("-q", hello_schema, "-", stdin=SOURCE.encode())
    assert expected.returncode == 0
    assert convert(hello_schema, SOURCE) == expected.stdout.decode()


# A schema, a source, the exception, the text in the schema where the
# failure is named, and the failure reports it makes: a stop on one of the
# engine's limits (here: states) makes none.
TOO_MANY_STATES = "".join(f"  >s{k} <" for k in range(1, 1012))
FAILURES = [
    ("x\n\\\\\n-r  .w  .&  ..+n.token\n", "a b", tralvex.RunError, "..+n", 1),
    ("x\n\\\\\na x.w.g.z\nb y.s\n", "a", tralvex.SchemaError, "x.w.g.z", 1),
    ("\\\\\n|allow_orphan_states.true\n-r  .w  .&\n    x.w" + TOO_MANY_STATES + "\n", "a", tralvex.SchemaError,
     ">s1006 ", 0),
]


@pytest.mark.parametrize("schema_text, source, error, marker, reports", FAILURES)
def test_failures_name_the_schema_place_as_the_runner_does(tmp_path, schema_text, source, error, marker, reports):
    schema = tmp_path / "f.sch"
    schema.write_text(schema_text)
    line_number, line = next((n, text) for n, text in enumerate(schema_text.splitlines(), 1) if marker in text)
    with pytest.raises(error) as raised:
        engine = tralvex.Engine()
        engine.compile(str(schema))
        engine.convert(source)
    failure = raised.value
    assert (failure.file, failure.line, failure.column) == (str(schema), line_number, line.index(marker) + 1)
    assert engine.failure_count == reports
    # The runner's summary line is the same but for the column.
    runner = run_runner("--console", "/dev/null", schema, "-", stdin=source.encode())
    assert runner.returncode == 1
    summary = str(failure).replace(f":{line_number}:{failure.column}:", f":{line_number}:", 1)
    assert runner.stderr.decode().splitlines()[-1] == "tralvex: " + summary


def test_a_schema_without_the_end_of_its_free_text_is_refused(tmp_path):
    schema = tmp_path / "no_end.sch"
    schema.write_text("-r  .w  :\"[\"  .&  :\"]\"\n")
    engine = tralvex.Engine()
    with pytest.raises(tralvex.SchemaError, match="no_end.sch: missing end of free text"):
        engine.compile(schema)
    # Nothing reached the engine: its next text is not read as a schema.
    with pytest.raises(RuntimeError, match="compile a schema first"):
        engine.convert("a")
    with pytest.raises(tralvex.SchemaError):
        tralvex.convert(schema.read_text(), "a")


@pytest.mark.parametrize("value", ["plain", "bär", b"\xff\xfe not UTF-8"])
def test_variables_cross_both_ways_unchanged(value):
    engine = tralvex.Engine()
    engine.compile_text('x\n\\\\\n-r  .w  :"$greeting "  .&  .=last\n-  .eot  .end\n')
    engine.set_variable("greeting", value)
    as_bytes = value if isinstance(value, bytes) else value.encode()
    assert engine.convert(b"one two") == as_bytes + b"one" + as_bytes + b"two"
    assert engine.get_variable("last") == "two"
    assert engine.get_variable("greeting").encode("utf-8", "surrogateescape") == as_bytes
    assert engine.get_variable("never_set") == ""


def test_the_console_goes_to_a_callable_and_its_exception_reaches_the_caller(hello_schema):
    texts = []
    engine = tralvex.Engine(console=texts.append)
    engine.compile(hello_schema)
    result = engine.convert(SOURCE)
    console = "".join(texts)
    assert "S C H E M A   C O M P I L E D" in console
    assert result in console  # the desktop console echoes the result

    def failing(text):
        raise ZeroDivisionError(text)

    engine.console = failing
    with pytest.raises(ZeroDivisionError):
        engine.convert(SOURCE)


def test_a_failure_on_another_thread_names_its_place(tmp_path):
    schema_text, source, error, marker, reports = FAILURES[0]
    schema = tmp_path / "f.sch"
    schema.write_text(schema_text)
    engine = tralvex.Engine()
    engine.compile(str(schema))
    raised = []

    def convert_on_thread():
        try:
            engine.convert(source)
        except error as failure:
            raised.append(failure)

    thread = threading.Thread(target=convert_on_thread)
    thread.start()
    thread.join()
    assert len(raised) == 1
    line_number = next(n for n, text in enumerate(schema_text.splitlines(), 1) if marker in text)
    assert (raised[0].file, raised[0].line) == (str(schema), line_number)
    summaries = []
    thread = threading.Thread(target=lambda: summaries.append(engine.failure_summary))
    thread.start()
    thread.join()
    here = engine.failure_summary
    for summary in summaries + [here]:
        assert (summary.file, summary.line, summary.number) == (str(schema), line_number, raised[0].number)


def test_an_engine_keeps_its_thread_store(hello_schema):
    older = tralvex.Engine()
    older.compile(hello_schema)
    newer = tralvex.Engine()
    with pytest.raises(RuntimeError, match="a newer Engine was created on the thread"):
        older.convert(SOURCE)
    # Engines of other threads convert side by side, each with its own store.
    expected = tralvex.convert(hello_schema.read_text(), SOURCE)
    results = {}
    start = threading.Barrier(3)

    def convert_on_thread(k):
        engine = tralvex.Engine()
        engine.compile(hello_schema)
        start.wait()
        results[k] = [engine.convert(SOURCE) for _ in range(20)]

    threads = [threading.Thread(target=convert_on_thread, args=(k,)) for k in range(3)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == {k: [expected] * 20 for k in range(3)}
    newer.compile(hello_schema)
    assert newer.convert(SOURCE) == expected


def test_convert_path_writes_the_runner_s_result_tree(tmp_path, hello_schema):
    for root in ("mine", "runner"):
        for folder, name, text in [("", "a.txt", "one two"), ("sub", "b.txt", "three"), ("sub/deep", "c.md", "four")]:
            (tmp_path / root / "site" / folder).mkdir(parents=True, exist_ok=True)
            (tmp_path / root / "site" / folder / name).write_text(text)
    engine = tralvex.Engine()
    engine.compile(hello_schema)
    engine.convert_path(tmp_path / "mine" / "site")
    assert run_runner("-q", hello_schema, tmp_path / "runner" / "site").returncode == 0
    mine = sorted(p.relative_to(tmp_path / "mine") for p in (tmp_path / "mine" / "RESULT_FILES").rglob("*"))
    theirs = sorted(p.relative_to(tmp_path / "runner") for p in (tmp_path / "runner" / "RESULT_FILES").rglob("*"))
    assert mine == theirs and len(mine) > 3
    for path in mine:
        if (tmp_path / "mine" / path).is_file():
            assert (tmp_path / "mine" / path).read_bytes() == (tmp_path / "runner" / path).read_bytes()
