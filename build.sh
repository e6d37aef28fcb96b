#!/usr/bin/env bash
# Korvane's one set-up script: installs what is missing, builds, and then
# runs the program (`./build.sh run`) or the tests (`./build.sh test`).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build_dir="${KORVANE_BUILD_DIR:-$here/build}"
command="${1:-}"

usage() {
    echo "Usage: ./build.sh run|test|build|package" >&2
    exit 2
}
[[ "$command" == run || "$command" == test || "$command" == build || "$command" == package ]] || usage

# The Debian packages of the build and the tests, one a line (the package
# check among the tests proves the list complete).
mapfile -t packages < <(sed 's/#.*//; s/[[:space:]]//g; /^$/d' "$here/tools/setup/packages.txt")

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    ((${#missing[@]} == 0)) && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || { echo "Run as root or install sudo to add: ${missing[*]}" >&2; exit 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing

jobs="$(nproc 2>/dev/null || echo 2)"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/korvane-ccache}"
# Relative paths in the cache key, so clones in other folders (CI) share hits.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
export CCACHE_NOHASHDIR=1
# The USDA food tables the shipped food database is built from: fetched once
# into the build tree, or an unpacked copy that KORVANE_USDA_DIR names. A
# build without foods must be asked for (KORVANE_WITHOUT_FOODS=ON); otherwise
# tables that cannot be had stop the build here.
without_foods="${KORVANE_WITHOUT_FOODS:-OFF}"
usda_dir="${KORVANE_USDA_DIR:-$build_dir/usda/usda_sr24}"
no_food_tables() {
    cat >&2 <<EOF
build.sh: $1
The food database (foods.dat) is made from the USDA food tables, so Korvane
cannot be built without them. Either:
  - make the Debian archive reachable (the tables come from the package
    cronometer, which is only downloaded and unpacked), then run ./build.sh again;
  - or point KORVANE_USDA_DIR at an unpacked copy of the tables (the folder
    holding foods.index and the food files):  KORVANE_USDA_DIR=/path/to/usda_sr24 ./build.sh $command
A package built without foods on purpose: KORVANE_WITHOUT_FOODS=ON ./build.sh $command
(the tests that need the foods are then reported as skipped).
EOF
    exit 1
}
case "$without_foods" in
ON | OFF) ;;
*)
    echo "build.sh: KORVANE_WITHOUT_FOODS must be ON or OFF, not \"$without_foods\"" >&2
    exit 2
    ;;
esac
if [[ "$without_foods" == OFF ]]; then
    if [[ -n "${KORVANE_USDA_DIR:-}" ]]; then
        [[ -f "$usda_dir/foods.index" ]] ||
            no_food_tables "KORVANE_USDA_DIR=$usda_dir holds no USDA food tables (no foods.index there)."
    else
        "$here/tools/fooddb/fetch-usda.sh" "$build_dir/usda" ||
            no_food_tables "the USDA food tables could not be fetched (the line above says why)."
    fi
fi
cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVANE_WITHOUT_FOODS="$without_foods" -DKORVANE_USDA_DIR="$usda_dir"
cmake --build "$build_dir" --parallel "$jobs"

case "$command" in
run)
    exec "$build_dir/src/korvane"
    ;;
package)
    # The Debian package, its dependencies computed from the binaries.
    cd "$build_dir"
    exec cpack -G DEB
    ;;
test)
    status=0
    (cd "$build_dir" && ctest --output-on-failure --parallel "$jobs" --timeout 600) || status=1
    # The sanitizer build beside it: the program, its tests (the fault sweeps
    # aside) and tools, built by clang with AddressSanitizer and
    # UndefinedBehaviorSanitizer, and the libFuzzer targets run for a bounded
    # number of executions, two at a time.
    san_dir="${KORVANE_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
    CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$san_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKORVANE_CORE_ONLY=OFF -DKORVANE_FUZZ=ON -DKORVANE_BUILD_BENCHMARKS=OFF \
        -DKORVANE_WITHOUT_FOODS="$without_foods" -DKORVANE_USDA_DIR="$usda_dir"
    cmake --build "$san_dir" --parallel "$jobs"
    (cd "$san_dir" && ctest --output-on-failure --parallel 2 --timeout 1200) || status=1
    if [[ "$without_foods" == ON ]]; then
        echo "build.sh: built without the food database (KORVANE_WITHOUT_FOODS=ON), so the tests that need the" \
            "foods were skipped (listed as Skipped above; their output says so)."
    fi
    exit "$status"
    ;;
esac
