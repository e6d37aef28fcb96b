#!/usr/bin/env bash
# Proves that the set-up's package list is complete: every file under /usr
# (or /lib) that the build used must come from a package that the list
# installs, directly or through the Depends of what it installs, or from the
# essential and required packages and build-essential.
#
#   tools/setup/check-packages.sh BUILD_DIR
#
# The files used are the compilers' header dependencies (ninja -t deps), the
# CMake package files found (the *_DIR entries of CMakeCache.txt), the
# libraries on the link lines and the programs the build ran (compiler,
# ninja, ccache). Exits 1 naming each missing package with one file it
# provides; 2 when it cannot run.
set -uo pipefail

build_dir="${1:?usage: check-packages.sh BUILD_DIR}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="$here/packages.txt"
cache="$build_dir/CMakeCache.txt"

fail() {
    echo "check-packages: $*" >&2
    exit 2
}
for tool in dpkg-query apt-cache ninja; do
    command -v "$tool" >/dev/null || fail "$tool is not available"
done
[[ -f "$cache" ]] || fail "$cache is missing: build first"
[[ -f "$build_dir/build.ninja" ]] || fail "$build_dir is not a Ninja build"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$cache" | head -n 1; }

# --- The files the build used -------------------------------------------------
{
    # Headers, from the compilers' dependency records.
    ninja -C "$build_dir" -t deps 2>/dev/null | sed -n 's/^ \{4\}\(\/.*\)$/\1/p'

    # CMake package configuration files: each <Name>_DIR entry names the folder of
    # <Name>Config.cmake or <name>-config.cmake.
    sed -n 's/^\([A-Za-z0-9_]*\)_DIR:PATH=\(\/.*\)$/\1\t\2/p' "$cache" | grep -v '_INCLUDE'"$(printf '\t')" |
        while IFS=$'\t' read -r name dir; do
            lower="$(tr '[:upper:]' '[:lower:]' <<<"$name")"
            for f in "$dir/${name}Config.cmake" "$dir/${lower}-config.cmake"; do
                [[ -f "$f" ]] && echo "$f"
            done
        done

    # Libraries on the link lines: absolute paths, and -l names resolved as the linker would.
    cxx="$(cache_value CMAKE_CXX_COMPILER)"
    ninja -C "$build_dir" -t commands 2>/dev/null | tr ' ' '\n' | sort -u >"$work/tokens"
    grep -E '^/(usr|lib)[^ ]*\.(so|a)(\.[0-9]+)*$' "$work/tokens"
    sed -n 's/^-l\([A-Za-z0-9_+.-]*\)$/\1/p' "$work/tokens" | while read -r name; do
        for suffix in so a; do
            path="$("$cxx" -print-file-name="lib$name.$suffix" 2>/dev/null)"
            if [[ "$path" == /* && -e "$path" ]]; then
                echo "$path"
                break
            fi
        done
    done

    # Programs the build ran.
    for entry in CMAKE_CXX_COMPILER CMAKE_C_COMPILER CMAKE_MAKE_PROGRAM CMAKE_COMMAND KORVANE_CCACHE CMAKE_AR; do
        value="$(cache_value "$entry")"
        [[ "$value" == /* ]] && echo "$value"
    done
} | grep -E '^/(usr|lib|bin|sbin)/' | grep -v '^/usr/local/' | sort -u >"$work/files"

[[ -s "$work/files" ]] || fail "found no file the build used in $build_dir"

# --- Which package each file comes from -----------------------------------------
# Debian's merged /usr: a file may be recorded under /lib or /usr/lib, and a
# link (compiler alternatives) under its target's name.
variants() {
    local f="$1" real
    echo "$f"
    case "$f" in
    /usr/lib/* | /usr/bin/* | /usr/sbin/*) echo "${f#/usr}" ;;
    /lib/* | /bin/* | /sbin/*) echo "/usr$f" ;;
    esac
    real="$(readlink -f "$f")"
    if [[ -n "$real" && "$real" != "$f" ]]; then
        echo "$real"
        case "$real" in
        /usr/lib/* | /usr/bin/*) echo "${real#/usr}" ;;
        /lib/* | /bin/*) echo "/usr$real" ;;
        esac
    fi
}

while read -r file; do
    variants "$file" | while read -r v; do printf '%s\t%s\n' "$file" "$v"; done
done <"$work/files" >"$work/variants"
# One query for all of them; a folder shared by several packages is listed as "a, b: /path".
cut -f2 "$work/variants" | sort -u | xargs -d '\n' dpkg-query -S 2>/dev/null | grep -v '^diversion by' |
    sed 's/: \(\/.*\)$/\t\1/' >"$work/found"
awk -F '\t' '
    NR == FNR { owner[$2] = $1; next }
    !($1 in done) && ($2 in owner) { done[$1] = 1; n = split(owner[$2], p, ", *"); for (i = 1; i <= n; i++) { sub(/:.*/, "", p[i]); print p[i] "\t" $1 } }
    END { }' "$work/found" "$work/variants" >"$work/owners"
cut -f2 "$work/owners" | sort -u | comm -23 "$work/files" - >"$work/unowned"

# --- What the set-up brings in ------------------------------------------------------
sed 's/#.*//; s/[[:space:]]//g; /^$/d' "$list" | sort -u >"$work/listed"
dpkg-query -W -f='${Package}\t${Essential}\t${Priority}\n' 2>/dev/null |
    awk -F '\t' '$2 == "yes" || $3 == "required" { print $1 }' >"$work/base"
echo build-essential >>"$work/base"
cat "$work/listed" "$work/base" | sort -u >"$work/roots"
apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces --no-enhances \
    $(cat "$work/roots") 2>/dev/null |
    sed -n 's/^\([^ <][^ ]*\)$/\1/p; s/^ *|\{0,1\}\(Pre\)\{0,1\}Depends: \([^ <][^ ]*\)$/\2/p' |
    sed 's/:.*//' | sort -u >"$work/pulled"
cat "$work/roots" "$work/pulled" | sort -u >"$work/allowed"

# --- Verdict ----------------------------------------------------------------------
cut -f1 "$work/owners" | sort -u >"$work/used"
comm -23 "$work/used" "$work/allowed" >"$work/missing"

status=0
if [[ -s "$work/missing" ]]; then
    echo "The build uses packages that the set-up does not install (add them to tools/setup/packages.txt):"
    while read -r p; do
        printf '  %s (for %s)\n' "$p" "$(awk -F '\t' -v p="$p" '$1 == p { print $2; exit }' "$work/owners")"
    done <"$work/missing"
    status=1
fi
if [[ -s "$work/unowned" ]]; then
    echo "The build uses files that no Debian package provides (installed by hand?):"
    sed 's/^/  /' "$work/unowned"
    status=1
fi
if ((status == 0)); then
    echo "check-packages: $(wc -l <"$work/files") files of $(wc -l <"$work/used") packages used; all installed by the set-up"
fi
exit $status
