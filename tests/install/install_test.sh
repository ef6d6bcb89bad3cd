#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user meets there: the programs
# run, the manual pages format without warnings and say what `vkc help` says, the completion
# completes; then builds the Debian package and looks at its contents and dependencies.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

prefix=$work/usr
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

for file in bin/varnok bin/vkc share/varnok/first-course.vkc share/man/man1/varnok.1.gz \
    share/man/man1/vkc.1.gz share/applications/varnok.desktop \
    share/icons/hicolor/scalable/apps/varnok.svg share/bash-completion/completions/vkc; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
# The help file ships where the installed program looks for it.
if [ -f "$source/resources/varnok.htm" ]; then
    [ -f "$prefix/share/varnok/varnok.htm" ] || fail "share/varnok/varnok.htm is not installed"
fi

# The installed programs, run from elsewhere than the build.
cd "$work"
"$prefix/bin/varnok" --version | grep -q '^varnok [0-9]' || fail "varnok --version"
"$prefix/bin/vkc" help | grep -q '^Usage: vkc COMMAND' || fail "vkc help"
"$prefix/bin/vkc" dump "$prefix/share/varnok/first-course.vkc" | grep -q '^lesson "German basics"' ||
    fail "the example course"

# The manual pages: no warnings, and every usage of `vkc help` in the page.
for page in varnok vkc; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" \
        2>&1 > "$work/$page.txt")
    [ -z "$warnings" ] || fail "man $page warns: $warnings"
    grep -q "^EXIT STATUS" "$work/$page.txt" || fail "man $page has no EXIT STATUS"
done
flat() { tr -s ' \n' ' ' < "$1"; }
for command in dump export import help; do
    usage=$("$prefix/bin/vkc" help "$command" | sed -n '1{s/^Usage: //; s/COMMAND \[ARGUMENTS\]//; p}')
    [ "$command" = help ] && usage="vkc help [COMMAND]"
    flat "$work/vkc.txt" | grep -qF "$usage" || fail "man vkc lacks \"$usage\""
done
flat "$work/varnok.txt" | grep -qF "varnok [--window] [FILE.vkc]" || fail "man varnok lacks the usage"

# The completion: commands, options, course files.
mkdir -p "$work/courses/sub" && touch "$work/courses/a.vkc" "$work/courses/b.txt"
completions=$(cd "$work/courses" && bash -c '
    source "$1"
    complete_words() {
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _vkc
        echo "${COMPREPLY[*]}"
    }
    complete_words vkc ""
    complete_words vkc import ""
    complete_words vkc import a.vkc --
    complete_words vkc import a.vkc --no-header --lesson x --
    complete_words vkc import a.vkc --encoding W' _ "$prefix/share/bash-completion/completions/vkc")
expected=$'dump export import help --help -h --version\na.vkc sub\n'
expected+=$'--lesson --separator --columns --header --no-header --lesson-column --encoding '
expected+=$'--duplicates --fields --help\n--separator --columns --lesson-column --encoding '
expected+=$'--duplicates --fields --help\nWINDOWS-1252 WINDOWS-1251'
[ "$completions" = "$expected" ] || fail "completion gave: $completions"

if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$prefix/share/applications/varnok.desktop" || fail "desktop entry"
fi
# The menu entry opens the window, not a terminal.
grep -qx 'Exec=varnok --window %f' "$prefix/share/applications/varnok.desktop" &&
    grep -qx 'Terminal=false' "$prefix/share/applications/varnok.desktop" ||
    fail "the desktop entry does not start the window"

# Removing what the install put in place, as the README says: no file is left.
(cd "$build" && xargs -d '\n' rm -f -- < install_manifest.txt) || fail "removing the install"
left=$(find "$prefix" ! -type d | head -n 3)
[ -z "$left" ] || fail "left after removing the install: $left"

# The package: its files, under /usr, and the libraries it depends on.
(cd "$build" && cpack -G DEB -B "$work/package" > "$work/cpack.log") ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/package/varnok_*.deb 2> /dev/null | head -n 1)
if [ -z "$deb" ]; then
    fail "no package was made"
else
    contents=$(dpkg-deb -c "$deb")
    for file in ./usr/bin/varnok ./usr/bin/vkc ./usr/share/varnok/first-course.vkc \
        ./usr/share/man/man1/vkc.1.gz ./usr/share/applications/varnok.desktop; do
        grep -q " $file\$" <<< "$contents" || fail "the package lacks $file"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    grep -q 'libncursesw6\|libtinfo6' <<< "$depends" || fail "Depends: $depends"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install and package: ok"
