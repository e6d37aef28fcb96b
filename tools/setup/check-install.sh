#!/usr/bin/env bash
# Installs the build into a temporary root (DESTDIR) as a package would, and
# checks the installed programs there: the version, a command that reads the
# shipped foods from the installed share/korvane (on a data folder Korvane
# never started on), the manual pages, and the desktop entry and AppStream
# data with their validators. A build without foods (KORVANE_WITHOUT_FOODS,
# second argument "without-foods") installs no foods.dat, and its food
# commands say so.
#
#   tools/setup/check-install.sh BUILD_DIR [with-foods|without-foods]
set -euo pipefail

build_dir="$(cd "${1:?usage: check-install.sh BUILD_DIR [with-foods|without-foods]}" && pwd)"
foods="${2:-with-foods}"
[[ "$foods" == with-foods || "$foods" == without-foods ]] || { echo "check-install: unknown $foods" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
prefix=/usr

DESTDIR="$root" cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log"
bin="$root$prefix/bin"
share="$root$prefix/share"

fail() {
    echo "check-install: $*" >&2
    exit 1
}

for program in korvane korvane-cli korvane-dbtool; do
    [[ -x "$bin/$program" ]] || fail "$program is not installed in bin/"
    [[ -f "$share/man/man1/$program.1.gz" ]] || fail "the manual page of $program is not installed"
    zcat "$share/man/man1/$program.1.gz" | grep -q '^\.SH' || fail "the manual page of $program has no sections"
done
for program in korvane-cli korvane-dbtool; do
    version="$("$bin/$program" --version)"
    [[ "$version" == "$program "[0-9]* ]] || fail "$program --version printed: $version"
done
for file in rs.dat Help.dat GDDB.DAT; do
    [[ -f "$share/korvane/$file" ]] || fail "the shipped file $file is not installed"
done

# The installed CLI finds the shipped foods under its own prefix, and leaves
# the (missing) data folder alone; without foods it says in one line that
# the food database is missing.
if [[ "$foods" == with-foods ]]; then
    [[ -f "$share/korvane/foods.dat" ]] || fail "foods.dat is not installed"
    found="$(XDG_DATA_HOME="$work/xdg" "$bin/korvane-cli" food search rolled oats)"
    grep -qi "oats" <<<"$found" || fail "the installed korvane-cli found no rolled oats: $found"
else
    [[ ! -e "$share/korvane/foods.dat" ]] || fail "a build without foods installed a foods.dat"
    if XDG_DATA_HOME="$work/xdg" "$bin/korvane-cli" food search rolled oats >"$work/out" 2>"$work/err"; then
        fail "korvane-cli food search succeeded without a food database"
    fi
    [[ $(wc -l <"$work/err") -eq 1 ]] && grep -q "food database" "$work/err" ||
        fail "korvane-cli food search without a food database printed: $(cat "$work/err")"
fi
[[ ! -e "$work/xdg/Korvane" ]] || fail "a reading command created the data folder"

id=org.korvane.Korvane
[[ -f "$share/applications/$id.desktop" ]] || fail "the desktop entry is not installed"
[[ -f "$share/metainfo/$id.metainfo.xml" ]] || fail "the AppStream data is not installed"
[[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ]] || fail "the scalable icon is not installed"
[[ -f "$share/icons/hicolor/48x48/apps/$id.png" ]] || fail "the 48 pixel icon is not installed"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$share/applications/$id.desktop" || fail "the desktop entry is not valid"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >"$work/appstream.log" ||
        { cat "$work/appstream.log"; fail "the AppStream data is not valid"; }
fi
echo "check-install: $(find "$root" -type f | wc -l) files installed and checked under $prefix"
