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
# The USDA food tables the shipped food database is built from (fetched once).
"$here/tools/fooddb/fetch-usda.sh" "$build_dir/usda"
cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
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
        -DKORVANE_USDA_DIR="$build_dir/usda/usda_sr24"
    cmake --build "$san_dir" --parallel "$jobs"
    (cd "$san_dir" && ctest --output-on-failure --parallel 2 --timeout 1200) || status=1
    exit "$status"
    ;;
esac
