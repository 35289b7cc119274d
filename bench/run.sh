#!/usr/bin/env bash
# Prepares working folders of demo orders, runs every figure of the window and its floor
# on each, and prints one table. Each figure is its own process (its own peak memory),
# and each process opens its folder alone: embedded Firebird allows one at a time.
#
#   bench/run.sh [--build DIR] [--work DIR] [--sizes "10000 100000 1000000"] [--runs K]
#   bench/run.sh --table [--work DIR]     prints the table of the last run again
#
# --build: the build folder (default ./build-bench, Release); the script configures it with
#          TALUPEX_BUILD_BENCH=ON and builds talupex-admin, bench_window and bench_floor
# --work:  where the folders are kept between runs (default /tmp/talupex-bench); a folder
#          whose order count is already right is reused.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build-bench
work=${TMPDIR:-/tmp}/talupex-bench
sizes="10000 100000 1000000"
runs=5
table_only=0
heavy_runs=3     # scrolling, the print file and the templates
# The templates get the first rows of the list only: a form takes about 1 ms to prepare
# and 2 ms to write as PDF, so whole lists would take hours at N = 1,000,000.
prefix=1000
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --work) work=$2; shift 2 ;;
        --sizes) sizes=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --table) table_only=1; shift ;;
        *) echo "usage: $0 [--build DIR] [--work DIR] [--sizes \"N ...\"] [--runs K]" >&2; exit 2 ;;
    esac
done
results=$work/results.txt
if [ "$table_only" = 0 ]; then
# An ordinary build has no benchmarks: turn them on here; a new folder builds Release.
configure=(-DTALUPEX_BUILD_BENCH=ON)
[ -f "$build/CMakeCache.txt" ] || configure+=(-DCMAKE_BUILD_TYPE=Release)
cmake -S "$repo" -B "$build" "${configure[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target talupex-admin bench_window bench_floor >/dev/null
admin=$build/tools/admin/talupex-admin
win=$build/bench/bench_window
flo=$build/bench/bench_floor
for p in "$admin" "$win" "$flo"; do
    [ -x "$p" ] || { echo "missing $p: cmake --build $build --target talupex-admin bench_window bench_floor" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen
mkdir -p "$work"
templates="vir01.lrf vir03.lrf vir03z.lrf vir03b.lrf"
: >"$results"

# Appends "N name ms peak-kB note" for every RESULT line of one program run.
record() {
    local n=$1; shift
    local out
    if ! out=$(cd "$folder" && "$@" 2>&1); then
        echo "FAILED at N=$n: $* -- $out" >&2
        exit 1
    fi
    grep '^RESULT ' <<<"$out" | while read -r _ name ms kb note; do
        echo "$n $name $ms $kb $note" >>"$results"
    done
}

for n in $sizes; do
    folder=$work/n$n
    have=$( [ -f "$folder/count" ] && cat "$folder/count" || echo 0)
    if [ "$have" != "$n" ]; then
        rm -rf "$folder"
        "$admin" init "$folder" >/dev/null
        start=$(date +%s.%N)
        (cd "$folder" && "$admin" demo "$n" >/dev/null)
        end=$(date +%s.%N)
        echo "$n" >"$folder/count"
        echo "$(echo "($end - $start) * 1000" | bc)" >"$folder/demo-ms"
    fi
    # How long the folder took to fill, when it was made (it is kept between runs).
    [ -f "$folder/demo-ms" ] && echo "$n demo-fill $(cat "$folder/demo-ms") 0 talupex-admin-demo" >>"$results"
    echo "N=$n: figures ..." >&2
    pre=(--prefix "$prefix")

    # Reading figures first; the writing ones change the folder only by a few orders.
    record "$n" "$win" startup --runs "$runs"
    record "$n" "$flo" list-first --runs "$runs"
    record "$n" "$win" filter-selective --runs "$runs"
    record "$n" "$flo" "filter-first:DUŠAN ČOLIĆ" --runs "$runs"
    record "$n" "$win" filter-unselective --runs "$runs"
    record "$n" "$flo" "filter-first:A" --runs "$runs"
    record "$n" "$win" filter-range --runs "$runs"
    record "$n" "$flo" "filter-first:*" --runs "$runs"
    record "$n" "$win" confirm-filter --runs "$runs"
    record "$n" "$win" confirm-plain --runs "$runs"
    record "$n" "$win" scroll --runs "$heavy_runs"
    record "$n" "$win" last --runs "$heavy_runs"
    record "$n" "$flo" list-last --runs "$heavy_runs"
    record "$n" "$flo" list-rest --runs "$heavy_runs"
    record "$n" "$win" print-file --runs "$heavy_runs"
    record "$n" "$flo" write:virman-bench.txt --runs "$runs"
    for t in $templates; do
        record "$n" "$win" "template:$t" --runs "$heavy_runs" "${pre[@]}"
    done
    record "$n" "$flo" list-rest --runs "$heavy_runs" "${pre[@]}"
    sed -i "\$s/ list-rest / list-rest-prefix /" "$results"
    record "$n" "$win" add --runs "$runs"
    record "$n" "$win" duplicate --runs "$runs"
    record "$n" "$flo" add --runs "$runs"
    sed -i "\$s/ add / floor-add /" "$results"
    record "$n" "$win" delete --runs "$runs"
    record "$n" "$flo" delete --runs "$runs"
    sed -i "\$s/ delete / floor-delete /" "$results"
    rm -f "$folder/virman-bench.txt"
done
fi
templates="vir01.lrf vir03.lrf vir03z.lrf vir03b.lrf"

# figure | N | ours | floor | ratio | peak MB, from "N name ms kB note" lines.
awk -v templates="$templates" '
function f(n, k) { return ((n SUBSEP k) in ms) ? ms[n, k] : -1 }
function row(n, label, ours, floor, floorName, note) {
    ratio = (floor > 0 && ours >= 0) ? sprintf("%.2f", ours / floor) : "-"
    printf "| %s | %d | %s | %s | %s | %s | %s |\n", label, n,
        (ours >= 0 ? sprintf("%.1f", ours) : "-"), (floor > 0 ? sprintf("%.1f", floor) : "-"),
        ratio, (kb[n, label] > 0 ? sprintf("%.0f", kb[n, label] / 1024) : "-"),
        floorName (note != "-" && note != "" ? "; " note : "")
}
{ ms[$1, $2] = $3; kb[$1, $2] = $4; note[$1, $2] = $5; if (!($1 in seen)) { seen[$1] = 1; ns[++nn] = $1 } }
END {
    print "| figure | N | ours ms | floor ms | ratio | peak MB | floor, notes |"
    print "|---|---|---|---|---|---|---|"
    for (i = 1; i <= nn; ++i) {
        n = ns[i]
        if ((n SUBSEP "demo-fill") in ms) row(n, "demo-fill", f(n, "demo-fill"), -1, "talupex-admin demo N", "-")
        row(n, "startup", f(n, "startup"), f(n, "list-first"), "list SQL, first 30 rows", note[n, "startup"])
        row(n, "filter-selective", f(n, "filter-selective"), f(n, "filter-first:DUŠAN_ČOLIĆ"), "same SQL, first 30 rows", note[n, "filter-selective"])
        row(n, "filter-unselective", f(n, "filter-unselective"), f(n, "filter-first:A"), "same SQL, first 30 rows", note[n, "filter-unselective"])
        row(n, "filter-range", f(n, "filter-range"), f(n, "filter-first:*"), "range-only SQL once, first 30 rows", note[n, "filter-range"])
        row(n, "add", f(n, "add"), f(n, "floor-add"), "insert + list SQL first 30 rows", "-")
        row(n, "duplicate", f(n, "duplicate"), f(n, "floor-add"), "insert + list SQL first 30 rows", "-")
        row(n, "confirm-filter", f(n, "confirm-filter"), f(n, "filter-first:*"), "range-only SQL, first 30 rows", "-")
        row(n, "confirm-plain", f(n, "confirm-plain"), f(n, "list-first"), "list SQL, first 30 rows", "-")
        row(n, "delete", f(n, "delete"), f(n, "floor-delete"), "delete by key", "-")
        # These start with the list open on its first screen: their floor is the rest.
        rest = f(n, "list-rest")
        row(n, "scroll", f(n, "scroll"), rest, "list SQL, first screen to last row", note[n, "scroll"])
        row(n, "last", f(n, "last"), rest, "list SQL, first screen to last row", note[n, "last"])
        w = f(n, "write:virman-bench.txt")
        row(n, "print-file", f(n, "print-file"), rest + w, "list SQL, first screen to last row + one write", note[n, "print-file"])
        # The template figures also start from an open list (its first 1,000 rows).
        last = f(n, "list-rest-prefix")
        split(templates, ts, " ")
        for (t = 1; t in ts; ++t) {
            p = f(n, "paint:" ts[t])
            row(n, "prepare:" ts[t], f(n, "prepare:" ts[t]), last + p, "rows after the first screen + QPainter on QImage", note[n, "prepare:" ts[t]])
            row(n, "pdf:" ts[t], f(n, "pdf:" ts[t]), p, "QPainter on QImage, same items (Qt alone into PDF: " sprintf("%.0f", f(n, "paintpdf:" ts[t])) " ms)", note[n, "pdf:" ts[t]])
        }
    }
}' "$results"
