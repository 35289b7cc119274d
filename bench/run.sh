#!/usr/bin/env bash
# Prepares working folders of demo orders, runs every figure of the window and its floor
# on each, twice: first without the list index (as a database of older programs is), then
# with it (added by `talupex-admin upgrade`), on the same orders. Prints one table, and
# one that sets the two passes side by side. Each figure is its own process (its own
# peak memory), and each process opens its folder alone: embedded Firebird allows one at
# a time.
#
#   bench/run.sh [--build DIR] [--work DIR] [--sizes "10000 100000 1000000"] [--runs K]
#                [--templates "vir01.lrf vir03.lrf vir03z.lrf vir03b.lrf"]
#                [--report-pages "10000 100000"]
#                [--before DIR]
#   bench/run.sh --table [--work DIR]     prints the table of the last run again
#
# --build: the build folder (default ./build-bench, Release); the script configures it with
#          TALUPEX_BUILD_BENCH=ON and builds talupex-admin, bench_window and bench_floor
# --work:  where the folders are kept between runs (default /tmp/talupex-bench); a folder
#          whose order count is already right is reused.
# --before: a build folder of an earlier version (built the same way, not rebuilt here):
#          every figure runs with its programs too, just before ours, on the same folder,
#          and a last table sets the two side by side (but index-ready, type-filter-block,
#          type-filter-early, print-walk-block and report-walk-block, which an earlier build
#          may not know: ours only)
# A figure whose program fails is noted (stderr, and under the tables) and left out.
# --report-pages: `talupex-admin report vir03.lrf` over whole lists of three orders a page,
#          one folder per page count ("" for none); each is timed once, with its peak memory.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build-bench
work=${TMPDIR:-/tmp}/talupex-bench
sizes="10000 100000 1000000"
runs=5
table_only=0
before=
templates="vir01.lrf vir03.lrf vir03z.lrf vir03b.lrf"
report_pages="10000 100000"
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
        --templates) templates=$2; shift 2 ;;
        --report-pages) report_pages=$2; shift 2 ;;
        --before) before=$(cd "$2" && pwd); shift 2 ;;
        --table) table_only=1; shift ;;
        *) echo "usage: $0 [--build DIR] [--work DIR] [--sizes \"N ...\"] [--runs K]" >&2; exit 2 ;;
    esac
done
results=$work/results.txt
failures=$work/failures.txt
if [ "$table_only" = 0 ]; then
# An ordinary build has no benchmarks: turn them on here; a new folder builds Release.
configure=(-DTALUPEX_BUILD_BENCH=ON)
[ -f "$build/CMakeCache.txt" ] || configure+=(-DCMAKE_BUILD_TYPE=Release)
cmake -S "$repo" -B "$build" "${configure[@]}" >/dev/null
build=$(cd "$build" && pwd) # the figures run inside the working folders
jobs=$(nproc)
[ "$jobs" -le 5 ] || jobs=5 # the machine is shared
cmake --build "$build" -j "$jobs" --target talupex-admin bench_window bench_floor report_bench >/dev/null
admin=$build/tools/admin/talupex-admin
win=$build/bench/bench_window
flo=$build/bench/bench_floor
rep=$build/bench/report_bench
for p in "$admin" "$win" "$flo" "$rep"; do
    [ -x "$p" ] || { echo "missing $p: cmake --build $build --target talupex-admin bench_window bench_floor report_bench" >&2; exit 1; }
done
# The same program of the earlier build, by its path in ours.
declare -A earlier=()
if [ -n "$before" ]; then
    earlier[$win]=$before/bench/bench_window
    earlier[$flo]=$before/bench/bench_floor
    earlier[$rep]=$before/bench/report_bench
    for p in "${earlier[@]}" "$before/tools/admin/talupex-admin"; do
        [ -x "$p" ] || { echo "missing $p in the --before build" >&2; exit 1; }
    done
fi
export QT_QPA_PLATFORM=offscreen
mkdir -p "$work"
: >"$results" >"$failures"

# A folder of N demo orders, made once and kept while its count is right.
fill() {
    local n=$1 folder=$2
    local have
    have=$( [ -f "$folder/count" ] && cat "$folder/count" || echo 0)
    [ "$have" = "$n" ] && return 0
    rm -rf "$folder"
    "$admin" init "$folder" >/dev/null
    local start end
    start=$(date +%s.%N)
    (cd "$folder" && "$admin" demo "$n" >/dev/null)
    end=$(date +%s.%N)
    echo "$n" >"$folder/count"
    echo "$(echo "($end - $start) * 1000" | bc)" >"$folder/demo-ms"
}

# Appends "N pass name ms peak-kB note" for every RESULT line of one program run; with
# --before the earlier build's program runs first, its lines under "pass@before" (unless
# `ours_only` is set). `as`, when set, renames a figure the program names otherwise.
run_one() {
    local n=$1 tag=$2; shift 2
    local out
    if ! out=$(cd "$folder" && "$@" 2>&1); then
        # Noted, and the run goes on: one figure that fails leaves the others standing.
        echo "FAILED at N=$n: $* -- $out" >&2
        echo "N=$n $pass$tag: $* -- $(grep -v XDG_RUNTIME_DIR <<<"$out" | tail -1)" >>"$failures"
        return 0
    fi
    grep '^RESULT ' <<<"$out" | while read -r _ name ms kb note; do
        echo "$n $pass$tag ${as:-$name} $ms $kb $note" >>"$results"
    done
}
record() {
    local n=$1 program=$2; shift 2
    if [ -n "$before" ] && [ -z "${ours_only:-}" ]; then
        local args=("$@") i
        # The report program is handed the admin tool of its own build.
        for i in "${!args[@]}"; do [ "${args[$i]}" = "$admin" ] && args[$i]=$before/tools/admin/talupex-admin; done
        run_one "$n" @before "${earlier[$program]}" "${args[@]}"
    fi
    run_one "$n" "" "$program" "$@"
}

for n in $sizes; do
    folder=$work/n$n
    fill "$n" "$folder"
    # How long the folder took to fill, when it was made (it is kept between runs).
    [ -f "$folder/demo-ms" ] && echo "$n - demo-fill $(cat "$folder/demo-ms") 0 talupex-admin-demo" >>"$results"
    pre=(--prefix "$prefix")
    for pass in without with; do
    echo "N=$n, $pass the index: figures ..." >&2
    if [ "$pass" = without ]; then
        record "$n" "$flo" drop-index --runs 1
    else
        start=$(date +%s.%N)
        (cd "$folder" && "$admin" upgrade >/dev/null)
        end=$(date +%s.%N)
        echo "$n $pass upgrade $(echo "($end - $start) * 1000" | bc) 0 talupex-admin-upgrade" >>"$results"
    fi

    # Reading figures first; the writing ones change the folder only by a few orders.
    record "$n" "$win" startup --runs "$runs"
    # The window's list index, read beside it; every later figure of the window waits for it.
    ours_only=1 record "$n" "$win" index-ready --runs "$runs"
    # Typed at once after start-up, before the list index has come.
    ours_only=1 record "$n" "$win" type-filter-early --runs "$runs"
    record "$n" "$flo" list-first --runs "$runs"
    record "$n" "$win" filter-selective --runs "$runs"
    record "$n" "$flo" "filter-first:DUŠAN ČOLIĆ" --runs "$runs"
    record "$n" "$win" filter-unselective --runs "$runs"
    record "$n" "$flo" "filter-first:A" --runs "$runs"
    record "$n" "$win" filter-nomatch --runs "$runs"
    record "$n" "$flo" "filter-first:XQXQ" --runs "$runs"
    record "$n" "$win" filter-range --runs "$runs"
    record "$n" "$flo" "filter-first:*" --runs "$runs"
    record "$n" "$win" filter-range-few --runs "$runs"
    record "$n" "$flo" "sort-first:0:0" --runs "$runs"
    ours_only=1 record "$n" "$win" type-filter-block --runs "$runs"
    record "$n" "$win" confirm-filter --runs "$runs"
    record "$n" "$win" confirm-plain --runs "$runs"
    record "$n" "$win" scroll --runs "$heavy_runs"
    record "$n" "$win" last --runs "$heavy_runs"
    record "$n" "$flo" list-last --runs "$heavy_runs"
    record "$n" "$flo" list-rest --runs "$heavy_runs"
    record "$n" "$win" print-file --runs "$heavy_runs"
    ours_only=1 record "$n" "$win" print-walk-block --runs "$heavy_runs"
    ours_only=1 record "$n" "$win" report-walk-block --runs "$heavy_runs"
    record "$n" "$flo" write:virman-bench.txt --runs "$runs"
    for t in $templates; do
        record "$n" "$win" "template:$t" --runs "$heavy_runs" "${pre[@]}"
    done
    as=list-rest-prefix record "$n" "$flo" list-rest --runs "$heavy_runs" "${pre[@]}"
    record "$n" "$win" add --runs "$runs"
    record "$n" "$win" duplicate --runs "$runs"
    as=floor-add record "$n" "$flo" add --runs "$runs"
    record "$n" "$win" delete --runs "$runs"
    as=floor-delete record "$n" "$flo" delete --runs "$runs"
    rm -f "$folder/virman-bench.txt"
    done
done
# The whole list into a PDF, three forms a page: the pages stream into the file, so time
# and memory must follow the page count, not outgrow it.
for pages in $report_pages; do
    folder=$work/report-p$pages
    fill "$((pages * 3))" "$folder"
    echo "$pages pages of vir03.lrf: talupex-admin report ..." >&2
    pass=report
    record "$pages" "$rep" --admin "$admin" vir03.lrf
done
fi
# The templates of the last run, as its results name them.
templates=$(awk '$3 ~ /^prepare:/ { t = substr($3, 9); if (!(t in s)) { s[t] = 1; l = l (l ? " " : "") t } } END { print l }' "$results")

# figure | N | index | ours | floor | ratio | peak MB, from "N pass name ms kB note" lines;
# then every figure without and with the index side by side.
awk -v templates="$templates" '
function f(k) { return ((n SUBSEP p SUBSEP k) in ms) ? ms[n, p, k] : -1 }
function row(label, ours, floor, floorName, nt) {
    ratio = (floor > 0 && ours >= 0) ? sprintf("%.2f", ours / floor) : "-"
    printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", label, n, p,
        (ours >= 0 ? sprintf("%.1f", ours) : "-"), (floor > 0 ? sprintf("%.1f", floor) : "-"),
        ratio, (kb[n, p, label] > 0 ? sprintf("%.0f", kb[n, p, label] / 1024) : "-"),
        floorName (nt != "-" && nt != "" ? "; " nt : "")
    if (ours >= 0) { mine[n, p, label] = ours; if (!((n SUBSEP label) in lseen)) { lseen[n, label] = 1; labels[n, ++nl[n]] = label } }
}
$2 ~ /@before$/ { hasBefore = 1; p0 = substr($2, 1, length($2) - 7); bms[$1, p0, $3] = $4; bl[++nbl] = $1 SUBSEP p0 SUBSEP $3; next }
{ ms[$1, $2, $3] = $4; kb[$1, $2, $3] = $5; note[$1, $2, $3] = $6; if (!($1 in seen)) { seen[$1] = 1; ns[++nn] = $1 } }
END {
    print "| figure | N | index | ours ms | floor ms | ratio | peak MB | floor, notes |"
    print "|---|---|---|---|---|---|---|---|"
    for (i = 1; i <= nn; ++i) {
        n = ns[i]
        p = "-"
        if ((n SUBSEP p SUBSEP "demo-fill") in ms) row("demo-fill", f("demo-fill"), -1, "talupex-admin demo N", "-")
        for (pi = 1; pi <= 2; ++pi) {
        p = (pi == 1 ? "without" : "with")
        if (!((n SUBSEP p SUBSEP "startup") in ms)) continue
        if (p == "with") row("upgrade", f("upgrade"), -1, "talupex-admin upgrade: the index built", "-")
        row("startup", f("startup"), f("list-first"), "list SQL, first 30 rows", note[n, p, "startup"])
        row("index-ready", f("index-ready"), -1, "window open to its list index read", note[n, p, "index-ready"])
        row("filter-selective", f("filter-selective"), f("filter-first:DUŠAN_ČOLIĆ"), "same SQL, first 30 rows", note[n, p, "filter-selective"])
        row("filter-unselective", f("filter-unselective"), f("filter-first:A"), "same SQL, first 30 rows", note[n, p, "filter-unselective"])
        row("filter-nomatch", f("filter-nomatch"), f("filter-first:XQXQ"), "same SQL (scan and sort), to its end", note[n, p, "filter-nomatch"])
        row("filter-range", f("filter-range"), f("filter-first:*"), "range-only SQL once, first 30 rows", note[n, p, "filter-range"])
        row("filter-range-few", f("filter-range-few"), f("sort-first:0:0"), "range-only SQL scanned and sorted, to its end", note[n, p, "filter-range-few"])
        row("type-filter-block", f("type-filter-block"), -1, "longest key of PETROVIĆ typed", note[n, p, "type-filter-block"])
        row("type-filter-total", f("type-filter-total"), -1, "all 8 keys", note[n, p, "type-filter-total"])
        row("type-filter-early", f("type-filter-early"), -1, "longest key of DUŠAN ČOLIĆ typed before the list index", note[n, p, "type-filter-early"])
        row("type-filter-early-settle", f("type-filter-early-settle"), -1, "last key to its list shown", note[n, p, "type-filter-early-settle"])
        row("add", f("add"), f("floor-add"), "insert + list SQL first 30 rows", "-")
        row("duplicate", f("duplicate"), f("floor-add"), "insert + list SQL first 30 rows", "-")
        row("confirm-filter", f("confirm-filter"), f("filter-first:*"), "range-only SQL, first 30 rows", "-")
        row("confirm-plain", f("confirm-plain"), f("list-first"), "list SQL, first 30 rows", "-")
        row("delete", f("delete"), f("floor-delete"), "delete by key", "-")
        # These start with the list open on its first screen: their floor is the rest.
        rest = f("list-rest")
        row("scroll", f("scroll"), rest, "list SQL, first screen to last row", note[n, p, "scroll"])
        row("last", f("last"), rest, "list SQL, first screen to last row", note[n, p, "last"])
        w = f("write:virman-bench.txt")
        row("print-file", f("print-file"), rest + w, "list SQL, first screen to last row + one write", note[n, p, "print-file"])
        row("print-walk-block", f("print-walk-block"), -1, "longest gap between event-loop turns in print-file", note[n, p, "print-walk-block"])
        row("report-walk-block", f("report-walk-block"), -1, "the same while vir03.lrf prepares the orders of one payer", note[n, p, "report-walk-block"])
        # The same three with the opening of the list: where the sort is paid without the index.
        ll = f("list-last")
        row("scroll+open", f("scroll+open"), ll, "list SQL, to its last row", note[n, p, "scroll+open"])
        row("last+open", f("last+open"), ll, "list SQL, to its last row", note[n, p, "last+open"])
        row("print-file+open", f("print-file+open"), ll + w, "list SQL, to its last row + one write", note[n, p, "print-file+open"])
        # The template figures also start from an open list (its first 1,000 rows).
        last = f("list-rest-prefix")
        split(templates, ts, " ")
        for (t = 1; t in ts; ++t) {
            pt = f("paint:" ts[t])
            row("prepare:" ts[t], f("prepare:" ts[t]), last + pt, "rows after the first screen + QPainter on QImage", note[n, p, "prepare:" ts[t]])
            row("pdf:" ts[t], f("pdf:" ts[t]), pt, "QPainter on QImage, same items (Qt alone into PDF: " sprintf("%.0f", f("paintpdf:" ts[t])) " ms)", note[n, p, "pdf:" ts[t]])
        }
        }
    }
    # The whole list into a PDF; N is its page count here.
    p = "report"
    for (i = 1; i <= nn; ++i) {
        n = ns[i]
        if ((n SUBSEP p SUBSEP "report:vir03.lrf") in ms)
            row("report:vir03.lrf", f("report:vir03.lrf"), -1, "talupex-admin report, the whole list (3 orders a page)", note[n, p, "report:vir03.lrf"])
    }
    print ""
    print "| figure | N | without index ms | with index ms | with / without |"
    print "|---|---|---|---|---|"
    for (i = 1; i <= nn; ++i) {
        n = ns[i]
        for (j = 1; j <= nl[n]; ++j) {
            label = labels[n, j]
            a = ((n SUBSEP "without" SUBSEP label) in mine) ? mine[n, "without", label] : -1
            b = ((n SUBSEP "with" SUBSEP label) in mine) ? mine[n, "with", label] : -1
            if (a < 0 || b < 0) continue
            printf "| %s | %s | %.1f | %.1f | %.2f |\n", label, n, a, b, b / a
        }
    }
    # With --before: every figure of the earlier build beside ours.
    if (!hasBefore) exit
    print ""
    print "| figure | N | index | before ms | after ms | after / before |"
    print "|---|---|---|---|---|---|"
    for (i = 1; i <= nbl; ++i) {
        split(bl[i], k, SUBSEP)
        if (!((k[1] SUBSEP k[2] SUBSEP k[3]) in ms)) continue
        a = bms[bl[i]]; b = ms[k[1], k[2], k[3]]
        printf "| %s | %s | %s | %.1f | %.1f | %s |\n", k[3], k[1], k[2], a, b, (a > 0 ? sprintf("%.2f", b / a) : "-")
    }
}' "$results"
if [ -s "$failures" ]; then
    echo
    echo "Figures that failed (the run went on without them):"
    cat "$failures"
fi
