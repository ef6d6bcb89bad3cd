#!/usr/bin/env bash
# The set-up script on a copy of itself in a small checkout, with the package manager and cmake
# replaced by stand-ins that log their calls: nothing is called when all is up to date,
# packages are checked when the system's packages changed, the build runs when a file changed,
# and a held package-manager lock is waited for. Needs no network and builds nothing.
# Usage: setup_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

checkout=$work/checkout
mkdir -p "$checkout/scripts" "$checkout/src" "$work/bin"
cp "$source/scripts/setup" "$source/scripts/run" "$checkout/scripts/"
echo 'project(x)' > "$checkout/CMakeLists.txt"
echo 'int main() {}' > "$checkout/src/main.cpp"
touch "$work/status" "$work/absent"
calls=$work/calls

# dpkg-query: every package is installed but those named in "absent".
cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
echo "dpkg-query" >> "$CALLS"
for p in "$@"; do
    case $p in -*) continue ;; esac
    grep -qx "$p" "$WORK/absent" || echo "ii  $p"
done
STUB
# apt-get: refuses while "locked" counts down; install takes the packages off "absent".
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >> "$CALLS"
if [ -s "$WORK/locked" ]; then
    n=$(cat "$WORK/locked"); echo $((n - 1)) > "$WORK/locked"; [ "$n" -gt 1 ] || : > "$WORK/locked"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 42 (apt-get)" >&2
    exit 100
fi
for p in "$@"; do sed -i "/^$p\$/d" "$WORK/absent"; done
STUB
# cmake: configures nothing, and a build only makes the two programs as scripts that say how
# they were called; "fail" makes the build fail.
cat > "$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "cmake $*" >> "$CALLS"
[ "$1" != --build ] && exit 0
[ ! -e "$WORK/fail" ] || exit 1
for program in varnok vkc; do
    printf '#!/usr/bin/env bash\necho "%s $*"\n' "$program" > "$2/$program"
    chmod +x "$2/$program"
done
STUB
printf '#!/usr/bin/env bash\nexec "$@"\n' > "$work/bin/sudo"
chmod +x "$work/bin/"*

# Runs the set-up into build/ with options; the calls it made are in "calls".
run_setup() {
    : > "$calls"
    PATH=$work/bin:$PATH WORK=$work CALLS=$calls VARNOK_DPKG_STATUS=$work/status \
        VARNOK_APT_LOCK_RETRY_SECONDS=0 bash "$checkout/scripts/setup" "$checkout/build" "$@" \
        > "$work/out" 2> "$work/err"
}
called() { grep -q "^$1" "$calls"; }
# Timestamps of a second ago and older, so that a change is seen as newer than the stamp.
age_all() { find "$checkout" "$work/status" -exec touch -d '-1 minute' {} +; }

run_setup -DX=1 || fail "the first run failed: $(cat "$work/err")"
called dpkg-query && called "cmake -S" && called "cmake --build" || fail "the first run built nothing"
called apt-get && fail "apt-get ran with every package installed"

age_all
run_setup -DX=1 || fail "the up-to-date run failed"
[ -s "$calls" ] && fail "an up-to-date run called: $(tr '\n' ';' < "$calls")"

# What makes it check and build again.
for change in "touch $checkout/src/main.cpp" \
    "touch -d 2000-01-01 $checkout/src/new.cpp" \
    "rm $checkout/src/new.cpp" \
    "touch $checkout/CMakeLists.txt"; do
    age_all
    eval "$change"
    run_setup -DX=1 || fail "$change: the run failed"
    called "cmake --build" || fail "$change: not built again"
    called apt-get && fail "$change: apt-get ran"
done
age_all
run_setup -DX=2 || fail "other options: the run failed"
called "cmake -S $checkout -B $checkout/build -DX=2" || fail "other options: not configured again"

# A package removed since: checked, installed, built.
age_all
echo tmux > "$work/absent"
touch "$work/status"
run_setup -DX=2 || fail "a missing package: the run failed: $(cat "$work/err")"
called "apt-get -o DPkg::Lock::Timeout=[0-9]* update" || fail "no apt-get update"
called "apt-get -o DPkg::Lock::Timeout=[0-9]* install -y tmux" || fail "tmux not installed"
[ -s "$work/absent" ] && fail "tmux still missing"

# A lock held by another package manager for two attempts: waited for, with a message.
age_all
echo tmux > "$work/absent"
echo 2 > "$work/locked"
touch "$work/status"
run_setup -DX=2 || fail "a held lock ended the set-up: $(cat "$work/err")"
grep -q "waiting" "$work/err" || fail "no message while waiting for the lock"
[ "$(grep -c '^apt-get' "$calls")" -eq 4 ] || fail "not retried: $(tr '\n' ';' < "$calls")"
[ -s "$work/absent" ] && fail "tmux not installed after the lock was released"

# A failed build leaves no stamp: the next run builds again.
age_all
touch "$checkout/src/main.cpp" "$work/fail"
run_setup -DX=2 && fail "a failed build was reported as success"
rm "$work/fail"
run_setup -DX=2 || fail "the run after a failed build failed"
called "cmake --build" || fail "not built again after a failed build"

# The start script: builds, then starts the program with its arguments; once up to date it
# starts it without building, until one of the programs is gone from the build.
run_start() {
    : > "$calls"
    PATH=$work/bin:$PATH WORK=$work CALLS=$calls VARNOK_DPKG_STATUS=$work/status \
        bash "$checkout/scripts/run" "$@" > "$work/out" 2> "$work/err"
}
age_all
run_start --version || fail "run: the first start failed: $(cat "$work/err")"
called "cmake --build" || fail "run: not built"
[ "$(cat "$work/out")" = "varnok --version" ] || fail "run: started $(cat "$work/out")"
age_all
run_start a.vkc || fail "run: the up-to-date start failed"
[ -s "$calls" ] && fail "run: an up-to-date start called: $(tr '\n' ';' < "$calls")"
[ "$(cat "$work/out")" = "varnok a.vkc" ] || fail "run: up to date, started $(cat "$work/out")"
for program in varnok vkc; do
    age_all
    rm "$checkout/build/$program"
    run_start || fail "run: $program gone: the start failed"
    called "cmake --build" || fail "run: $program gone, not built again"
    [ -x "$checkout/build/$program" ] || fail "run: $program not made again"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failures" >&2
    exit 1
fi
echo "set-up script: all checks passed"
