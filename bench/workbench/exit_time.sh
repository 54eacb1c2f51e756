#!/usr/bin/env bash
# How long the workbench takes to end after its window closes, per scenario
# (bench/workbench/exit_time.cpp), offscreen and, when xvfb-run is there,
# under Xvfb: the median and the largest of RUNS runs, in milliseconds.
# Usage: bench/workbench/exit_time.sh [BUILD] [RUNS]
set -euo pipefail
build=${1:-build} runs=${2:-5}
program=$build/bin/qelm_exit_time
[ -x "$program" ] || { echo "no $program: build the target qelm_exit_time" >&2; exit 2; }
home=$(mktemp -d "${TMPDIR:-/tmp}/qelm-exit-XXXXXX")
trap 'rm -rf "$home"' EXIT
cp -r "$build/bin/Examples" "$home/"
export QELM_HOME=$home
project=$home/Examples/hello/hello.prj
# A failing run, and a run long enough to be closed while it works.
mkdir -p "$home/failing" "$home/long"
printf 'Fails.\r\n\\\\\r\n-r  .w  .&  ..=n.1  ../n.0\r\n    .eot  .end\r\n' >"$home/failing/schema.txt"
printf 'a b\r\n' >"$home/failing/source.txt"
cp "$home/Examples/hello/schema.txt" "$home/long/schema.txt"
python3 -c 'import sys; sys.stdout.write("Hello brave new world\n" * 2000000)' >"$home/long/source.txt"
for p in failing long; do printf 'schema =schema.txt\r\nsource =source.txt\r\n' >"$home/$p/$p.prj"; done

measure() {  # platform wrapper...: one line per scenario
  python3 - "$runs" "$program" "$project" "$@" <<'EOF'
import statistics, subprocess, sys, time
runs, program, project, wrapper = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
home = project.rsplit("/Examples/", 1)[0]
scenarios = [(s, project) for s in ["idle", "project", "open_dialog", "help_dialog", "after_go", "after_check",
                                    "suspended"]]
scenarios += [("after_failure", home + "/failing/failing.prj"), ("running", home + "/long/long.prj")]
for scenario, opened in scenarios:
    gaps = []
    for _ in range(runs):
        arguments = [program, scenario] + ([] if scenario == "idle" else [opened])
        child = subprocess.Popen(wrapper + arguments, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True)
        line = child.stdout.readline()
        child.wait()
        ended = time.monotonic_ns()
        if not line.strip():
            sys.exit(f"{scenario}: the window was not closed (status {child.returncode})")
        gaps.append((ended - int(line)) / 1e6)
    print(f"  {scenario:12} median {statistics.median(gaps):7.1f} ms   max {max(gaps):7.1f} ms")
EOF
}

echo "offscreen:"
QT_QPA_PLATFORM=offscreen measure
if command -v xvfb-run >/dev/null; then
  echo "Xvfb:"
  # One server for all runs: the close is timed, not the server's start.
  export QT_QPA_PLATFORM=xcb
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f measure); runs=$runs program=$program project=$project; measure"
fi
