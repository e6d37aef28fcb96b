#!/usr/bin/env bash
# Fetches the USDA National Nutrient Database (SR24) that the shipped food
# database is built from. Debian carries it in the package "cronometer" as
# usr/share/cronometer/usda_sr24.jar, a zip of one XML file per food. The
# package is only downloaded (apt checks it against the signed archive) and
# unpacked; it is never installed and nothing in it is run. The food files
# land in DEST/usda_sr24.
#
#   tools/fooddb/fetch-usda.sh DEST
#
# Does nothing when the data is already there. When the tables cannot be had
# it says why on one line and exits 1 (build.sh then stops and says how to
# fix it).
set -uo pipefail

dest="${1:?usage: fetch-usda.sh DEST}"
target="$dest/usda_sr24"

# foods.index is the last file of the archive: its presence means a complete unpack.
[[ -f "$target/foods.index" ]] && exit 0

fail() {
    echo "fetch-usda: $*" >&2
    exit 1
}

for tool in apt-get dpkg-deb unzip; do
    command -v "$tool" >/dev/null || fail "$tool is not available"
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Run as root, apt downloads as its own user, which must own the folder.
if [[ $(id -u) -eq 0 ]] && id _apt >/dev/null 2>&1; then
    chown _apt "$work"
fi

download() { (cd "$work" && apt-get download -q cronometer >/dev/null); }
if ! download; then
    # A fresh system may not have its package lists yet.
    if [[ $(id -u) -eq 0 ]]; then
        apt-get update -qq >/dev/null && download || fail "cannot download the package cronometer"
    elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        sudo -n apt-get update -qq >/dev/null && download || fail "cannot download the package cronometer"
    else
        fail "cannot download the package cronometer"
    fi
fi

deb=("$work"/cronometer_*.deb)
[[ -f "${deb[0]}" ]] || fail "the package cronometer was not downloaded"
dpkg-deb -x "${deb[0]}" "$work/pkg" || fail "cannot unpack the package cronometer"
jar="$work/pkg/usr/share/cronometer/usda_sr24.jar"
[[ -f "$jar" ]] || fail "the package cronometer holds no usda_sr24.jar"

mkdir -p "$dest" || fail "cannot create $dest"
unzip -q -o "$jar" 'usda_sr24/*' -d "$work/unzipped" || fail "cannot extract usda_sr24.jar"
[[ -f "$work/unzipped/usda_sr24/foods.index" ]] || fail "usda_sr24.jar holds no food index"
rm -rf "$target"
mv "$work/unzipped/usda_sr24" "$target" || fail "cannot move the tables into $target"
echo "fetch-usda: $(find "$target" -name '*.xml' | wc -l) USDA food files in $target"
