#!/usr/bin/env bash
# Tests the Debian package as a user's machine receives it: builds it with
# scripts/package.sh, unpacks it into a scratch root with dpkg-deb -x, and
# checks the files a desktop installation needs (programs, menu entry, icons,
# file type, manual, manual page, copyright), the control fields, that every
# dependency is a runtime package covering what the programs load, and that
# kelvo-cli runs from the unpacked tree.
#
#   bash scripts/package-test.sh                     # the Release package
#   BUILD=build/test bash scripts/package-test.sh    # packs an existing build instead (CI)
#   DEB=path/to/kelvo.deb bash scripts/package-test.sh  # checks a package made before
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

deb=${DEB:-$(bash scripts/package.sh | tail -n 1)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root"
echo "checking $deb"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else fail "$what"; fi
}
not() { ! "$@"; }
field() { dpkg-deb -f "$deb" "$1"; }

# --- Control fields -----------------------------------------------------------
version=$(field Version)
arch=$(field Architecture)
check "package name kelvo" test "$(field Package)" = kelvo
check "architecture of this machine ($arch)" test "$arch" = "$(dpkg --print-architecture)"
check "file named kelvo_${version}_${arch}.deb" test "$(basename "$deb")" = "kelvo_${version}_${arch}.deb"
check "description" test -n "$(field Description)"

# --- Files --------------------------------------------------------------------
outside=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v -e '^\./$' -e '^\./usr/' || true)
check "everything under /usr${outside:+ (not: $outside)}" test -z "$outside"
owners=$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)
check "owned by root/root" test "$owners" = root/root

is_program() { [ -x "$1" ] && file -b "$1" | grep -q '^ELF'; }
check "/usr/bin/Kelvo" is_program "$root/usr/bin/Kelvo"
check "/usr/bin/kelvo-cli" is_program "$root/usr/bin/kelvo-cli"

for f in usr/share/applications/kelvo.desktop usr/share/mime/packages/kelvo.xml \
         usr/share/man/man1/kelvo-cli.1.gz usr/share/doc/kelvo/copyright usr/share/doc/kelvo/manual.html; do
    check "/$f" test -s "$root/$f"
done
check "copyright names the licence" grep -q '^License: GPL-3+' "$root/usr/share/doc/kelvo/copyright"

for size in 16 32 48 256; do
    icon=usr/share/icons/hicolor/${size}x${size}/apps/kelvo.png
    check "/$icon is $size x $size" bash -c "file -b '$root/$icon' | grep -q 'PNG image data, $size x $size,'"
done

# The manual's pictures are there, beside it.
docs=$root/usr/share/doc/kelvo
images=$(grep -o 'src="[^"]*"' "$docs/manual.html" | sed 's/^src="//; s/"$//' || true)
check "the manual shows pictures" test -n "$images"
for image in $images; do
    check "manual picture $image" test -s "$docs/$image"
done

# --- Menu entry and file type -------------------------------------------------
desktop=$root/usr/share/applications/kelvo.desktop
entry() { sed -n "s/^$1=//p" "$desktop"; }
report=$(desktop-file-validate "$desktop" 2>&1 || echo "desktop-file-validate failed")
check "desktop-file-validate has nothing to say${report:+: $report}" test -z "$report"
exec_program=$(entry Exec | awk '{ print $1 }')
check "the menu entry starts /usr/bin/$exec_program" is_program "$root/usr/bin/$exec_program"
check "the menu entry's icon $(entry Icon) is in hicolor" \
    test -s "$root/usr/share/icons/hicolor/48x48/apps/$(entry Icon).png"
in_list() { [[ ";$1" == *";$2;"* ]]; }
check "category Audio" in_list "$(entry Categories)" Audio
check "category AudioVideo" in_list "$(entry Categories)" AudioVideo
check "the menu entry's file type is the package's" in_list "$(entry MimeType)" application/x-kelvo-project

# The file type database and the desktop's MIME cache built from the package's
# files alone, the way their triggers build them on installation.
mkdir -p "$work/share/mime/packages" "$work/share/applications"
cp "$root/usr/share/mime/packages/kelvo.xml" "$work/share/mime/packages/"
cp "$desktop" "$work/share/applications/"
mime_report=$(XDG_DATA_DIRS="$work/share" update-mime-database "$work/share/mime" 2>&1 || echo "update-mime-database failed")
check "update-mime-database reads the file type${mime_report:+: $mime_report}" test -z "$mime_report"
check "application/x-kelvo-project is a known type" test -s "$work/share/mime/application/x-kelvo-project.xml"
patterns=$(awk -F: '$2 == "application/x-kelvo-project" { print $3 }' "$work/share/mime/globs2")
matches() {
    local name=$1 pattern
    shopt -s nocasematch
    for pattern in $patterns; do
        # shellcheck disable=SC2053
        [[ $name == $pattern ]] && return 0
    done
    return 1
}
check "examples/two_way_flat.firProj is a Kelvo project" matches two_way_flat.firProj
check "a measurement is not" not matches two_way_measurement.txt
update-desktop-database "$work/share/applications"
check "the menu entry opens Kelvo projects" \
    grep -qx 'application/x-kelvo-project=kelvo.desktop;' "$work/share/applications/mimeinfo.cache"

# --- Manual page --------------------------------------------------------------
man_warnings=$(zcat "$root/usr/share/man/man1/kelvo-cli.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
check "groff formats the manual page without warnings${man_warnings:+: $man_warnings}" test -z "$man_warnings"
check "the manual page names version $version" bash -c "zcat '$root/usr/share/man/man1/kelvo-cli.1.gz' | grep -q '\"Kelvo $version\"'"

# --- Dependencies -------------------------------------------------------------
depends=$(field Depends)
echo "Depends: $depends"
# Package names, alternatives included, without versions or architectures.
declare -A depended=()
for package in $(echo "$depends" | tr ',|' '\n\n' | sed -E 's/^ +//; s/[ (].*$//; s/:.*$//'); do
    depended[$package]=1
done
check "some dependencies" test "${#depended[@]}" -gt 0
for package in "${!depended[@]}"; do
    check "dependency $package is not a -dev package" test "${package%-dev}" = "$package"
    if dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q "install ok installed"; then
        headers=$(dpkg -L "$package" | grep -m 1 '^/usr/include/' || true)
        check "dependency $package ships no headers" test -z "$headers"
    else
        fail "dependency $package is not installed here, so it cannot be checked"
    fi
done

# The package that holds a library file, by its path or the path it points to.
owner() {
    local path=$1 candidate
    [ -n "$path" ] || return 1
    for candidate in "$path" "$(realpath "$path")" "${path#/usr}" "/usr$path"; do
        dpkg -S "$candidate" 2> /dev/null | head -n 1 | cut -d: -f1 && return 0
    done
    return 1
}
# Every library the programs link, and every one Kelvo names to open while
# running, belongs to a package the package depends on.
from_dependency() {
    local package
    package=$(owner "$2" || true)
    check "$1 comes from a dependency (${package:-no package})" test -n "${package:-}" -a -n "${depended[${package:-none}]:-}"
}
needed() { readelf -d "$root/usr/bin/$1" | sed -n 's/.*Shared library: \[\(.*\)\]$/\1/p'; }
for program in Kelvo kelvo-cli; do
    libraries=$(ldd "$root/usr/bin/$program")
    for soname in $(needed "$program"); do
        from_dependency "$program links $soname, which" "$(awk -v so="$soname" '$1 == so && $2 == "=>" { print $3 }' <<< "$libraries")"
    done
done
linked=" $(needed Kelvo | tr '\n' ' ')"
for soname in $(strings "$root/usr/bin/Kelvo" | grep -E '^lib[A-Za-z0-9_+-]*\.so\.[0-9]+$' | sort -u); do
    [[ $linked == *" $soname "* ]] && continue
    from_dependency "Kelvo opens $soname, which" "$(ldconfig -p | awk -v so="$soname" '$1 == so { print $NF }' | head -n 1 || true)"
done

# The program draws its text with the fonts the font configuration lists.
for conf in $(strings "$root/usr/bin/Kelvo" | grep -x '/etc/fonts/fonts.conf' | sort -u); do
    from_dependency "Kelvo reads $conf, which" "$conf"
done

# --- kelvo-cli from the unpacked tree -----------------------------------------
cli=$root/usr/bin/kelvo-cli
check "kelvo-cli --version prints kelvo-cli $version" test "$("$cli" --version)" = "kelvo-cli $version"
check "kelvo-cli exports the example project" \
    "$cli" export "$repo/examples/two_way_flat.firProj" "$work/coefficients.txt"
check "the coefficients are numbers, one a line" \
    bash -c "test -s '$work/coefficients.txt' && ! grep -qvE '^-?[0-9]+\.[0-9]{16}$' '$work/coefficients.txt'"
check "kelvo-cli draws the example's plots without a display" \
    env -u DISPLAY "$cli" plot "$repo/examples/two_way_flat.firProj" "$work/plots.png"
check "the plots are a 1024 x 768 picture" bash -c "file -b '$work/plots.png' | grep -q 'PNG image data, 1024 x 768,'"

if [ "$failures" -ne 0 ]; then
    echo "$failures package check(s) failed" >&2
    exit 1
fi
echo "package checks passed: $deb"
