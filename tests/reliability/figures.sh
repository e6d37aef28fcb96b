#!/usr/bin/env bash
# Prints the figures table of RELIABILITY.md from the CTest logs of the last
# run of both builds (./build.sh test):
#
#   tests/reliability/figures.sh [BUILD_DIR] [SANITIZE_BUILD_DIR]
#
# The sweeps print "OPERATIONS op n" and "FIGURES op mode trials=... failures=...",
# the fuzz runs libFuzzer's "stat::number_of_executed_units", the tests of
# crafted files "FIGURES crafted what n=..."; the crafted-backup tables
# count their CTest cases. A figure whose test did not run shows as "not run".
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build}"
sanitize="${2:-$here/build-sanitize}"
logs=()
for dir in "$build" "$sanitize"; do
    log="$dir/Testing/Temporary/LastTest.log"
    if [[ -f "$log" ]]; then
        logs+=("$log")
    else
        echo "no log: $log" >&2
    fi
done
((${#logs[@]} > 0)) || exit 1

awk '
# One record per test: its name, whether it passed, and its figure lines.
/^[0-9]+\/[0-9]+ Test: / { test = $3; next }
/^Test Passed\./ { if (test != "") passed[test] = 1; test = ""; next }
/^Test (Failed|Not Run)|\*\*\*(Failed|Timeout|Exception)/ { if (test != "") failed[test] = 1; next }
test != "" && /^OPERATIONS / { ops[$2] = $3; next }
test != "" && /FIGURES / {
    sub(/.*FIGURES /, "")
    op = $1; mode = $2
    for (i = 3; i <= NF; ++i) { split($i, kv, "="); fig[op, mode, kv[1]] = kv[2] }
    seen[op, mode] = 1
    next
}
test != "" && /^stat::number_of_executed_units:/ { t = test; sub(/^fuzz\.run\./, "", t); execs[t] = $2; next }
END {
    nops = split("save commit dated backup restore import export", order, " ")
    print "| Measure | Operations counted | Trials | Failures |"
    print "|---|---|---|---|"
    split("kill enospc eio short full", modes, " ")
    split("Kills at every file operation|Injected ENOSPC|Injected EIO|Short writes (every write)|Full disk from the Nth operation on", titles, "|")
    for (m = 1; m <= 5; ++m) {
        counted = ""; trials = 0; failures = 0; any = 0
        for (o = 1; o <= nops; ++o) {
            op = order[o]
            if (!((op, modes[m]) in seen)) { counted = counted (counted == "" ? "" : ", ") op " not run"; continue }
            any = 1
            n = (modes[m] == "short") ? fig[op, modes[m], "trials"] " writes" : ops[op]
            counted = counted (counted == "" ? "" : ", ") op " " n
            trials += fig[op, modes[m], "trials"]; failures += fig[op, modes[m], "failures"]
        }
        printf "| %s | %s | %s | %s |\n", titles[m], counted, any ? trials : "not run", any ? failures : "—"
    }
    soak = ""; trials = 0; failures = 0; outcomes = ""
    for (o = 1; o <= nops; ++o) {
        op = order[o]
        if (!((op, "soak") in seen)) continue
        trials += fig[op, "soak", "trials"]; failures += fig[op, "soak", "failures"]
        outcomes = outcomes (outcomes == "" ? "" : ", ") op " " fig[op, "soak", "acknowledged"] "/" fig[op, "soak", "killed"]
        soak = soak (soak == "" ? "" : ", ") op " " fig[op, "soak", "trials"]
    }
    printf "| Random SIGKILL soak | %s | %d | %d |\n", soak, trials, failures
    if (("lock", "soak") in seen)
        printf "| Writers killed at random moments on a loaded machine, each followed by a writer that must find the data folder free | %d killed, %d ended before the kill | %d | %d |\n", \
            fig["lock", "soak", "killed"], fig["lock", "soak", "acknowledged"], fig["lock", "soak", "trials"], fig["lock", "soak", "failures"]
    else
        print "| Writers killed at random moments on a loaded machine | not run | not run | — |"
    pl = ""; trials = 0; failures = 0
    for (o = 1; o <= nops; ++o) {
        op = order[o]
        if (!((op, "powerloss") in seen)) continue
        trials += fig[op, "powerloss", "trials"]; failures += fig[op, "powerloss", "failures"]
        pl = pl (pl == "" ? "" : ", ") op " " fig[op, "powerloss", "trials"]
    }
    printf "| Power-loss states (distinct) | %s | %d | %d |\n", pl, trials, failures

    # Crafted files: the cases of the tables, and the links the link test plants.
    for (t in passed) count(t, 0)
    for (t in failed) count(t, 1)
    links = ((("crafted", "links") in seen) ? fig["crafted", "links", "planted"] : 0)
    printf "| Crafted backups | %d refused, %d odd but sound, %d links planted in the data folder | %d | %d |\n", \
        cases["HostileBackups"], cases["OddBackups"], links, cases["HostileBackups"] + cases["OddBackups"] + links, \
        bad["HostileBackups"] + bad["OddBackups"] + bad["LinksPlanted"]
    pk = ((("crafted", "packages") in seen) ? fig["crafted", "packages", "cases"] : 0)
    pl = ((("crafted", "packagelinks") in seen) ? fig["crafted", "packagelinks", "planted"] : 0)
    printf "| Crafted packages | %d hostile packages, %d links planted in the data folder | %d | %d |\n", \
        pk, pl, pk + pl, bad["HostilePackages"] + bad["PackageLinks"]

    fz = ""; total = 0; fails = 0
    split("xmlparse container xmldb backup package", targets, " ")
    for (i = 1; i <= 5; ++i) {
        t = targets[i]
        fz = fz (fz == "" ? "" : ", ") t " " ((t in execs) ? execs[t] : "not run")
        if ((("fuzz.run." t) in failed)) ++fails
    }
    printf "| Fuzzing, executions per target | %s | %s | %d |\n", fz, "—", fails
    printf "\nSoak outcomes (acknowledged before the kill / killed during the operation): %s.\n", outcomes
    nrun = 0; nfail = 0
    for (t in passed) ++nrun
    for (t in failed) { ++nrun; ++nfail }
    printf "Tests in these logs: %d, failed: %d.\n", nrun, nfail
}
function count(t, isFailed,   kind) {
    kind = ""
    if (t ~ /HostileBackups\./) kind = "HostileBackups"
    else if (t ~ /OddBackups\./) kind = "OddBackups"
    else if (t ~ /^app\..*LinksPlanted/) kind = "LinksPlanted"
    else if (t ~ /^reports\.Packages\.HostilePackages/) kind = "HostilePackages"
    else if (t ~ /^reports\.Packages\.LinksPlanted/) kind = "PackageLinks"
    if (kind == "") return
    if (kind == "HostileBackups" || kind == "OddBackups") ++cases[kind]
    if (isFailed) ++bad[kind]
}
' "${logs[@]}"
