#!/usr/bin/env bash
# Runs the Windows component's test suites under Wine.
#
#   run_under_wine.sh prefix-create STATE DLL     new prefix with the DLL registered; its run
#                                                 folder is written to STATE
#   run_under_wine.sh prefix-remove STATE         stops its wineserver, deletes it
#   run_under_wine.sh vbscript STATE COMMON SUITE [CASES]
#                                                 COMMON + SUITE run by cscript; CASES (UTF-8) is
#                                                 fed as UTF-16LE and must come back unchanged
#   run_under_wine.sh client STATE EXE            a test client; its last line must be
#                                                 "N passed, 0 failed"
#   run_under_wine.sh registration DLL            in a prefix of its own: regsvr32 writes the
#                                                 keys, regsvr32 /u removes every one of them
#   run_under_wine.sh image DLL OBJDUMP           no Wine: the DLL imports system DLLs only and
#                                                 exports exactly the four entry points
#
# Wine's cscript exits 0 without a word on a script error, so a suite counts only when its last
# line is the "END <suite>" marker it prints after its last check.
set -euo pipefail

unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all
# No Mono or Gecko installer prompts while a prefix is made; nothing here needs them.
export WINEDLLOVERRIDES="mscoree=;mshtml="

readonly LIBID='{A61DBA06-B5B8-437F-850B-E33964889061}'
readonly IID='{7DB1868F-AABD-4941-B05D-B391CE665695}'
readonly CLSID='{8A19E70F-94A1-4880-8CB1-DCE49D715733}'
readonly PROGID='Tessary.clsTessary'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A hung Wine process must not hold the test run; ctest's own timeout comes later.
run_wine() {
    timeout --kill-after=10 120 wine "$@"
}

# A run folder holds the prefix and Wine's temporary folder, where wineserver keeps its socket:
# every Wine command of one prefix must see the same one, and deleting the run folder leaves
# nothing behind.
readonly base_tmp=${TMPDIR:-/tmp}

enter_run() {
    export WINEPREFIX=$1/prefix TMPDIR=$1/tmp
}

new_prefix() {
    run_dir=$(mktemp -d "$base_tmp/tessary-wine.XXXXXX")
    mkdir "$run_dir/prefix" "$run_dir/tmp"
    enter_run "$run_dir"
}

# wineboot may return while a second, automatically started instance is still filling the
# prefix (a run once found no regsvr32.exe right after it); waiting for the wineserver to go
# idle waits for every one of them.
boot_prefix() {
    timeout 120 wineboot --init >/dev/null 2>&1 || fail "wineboot could not set up $WINEPREFIX"
    timeout 120 wineserver --wait || fail "the new prefix did not settle"
}

# Only ever deletes a folder this script made.
remove_run() {
    local run=$1
    [[ -d $run && $(basename "$run") == tessary-wine.* ]] || return 0
    (enter_run "$run" && wineserver -k 2>/dev/null) || true
    rm -rf "$run"
}

use_run() {
    local state=$1 run
    [[ -f $state ]] || fail "no Wine prefix recorded in $state"
    run=$(<"$state")
    [[ -d $run/prefix ]] || fail "the recorded Wine prefix $run/prefix is gone"
    enter_run "$run"
}

register() {
    local dll=$1 status=0
    run_wine regsvr32 /s "$dll" || status=$?
    [[ $status -eq 0 ]] || fail "regsvr32 $dll exited with $status"
}

# Last non-empty line of a Wine console program's output, without its CR.
last_line() { tr -d '\r' <"$1" | sed '/^$/d' | tail -n 1; }

prefix_create() {
    local state=$1 dll=$2
    # A run that was cut short leaves its prefix behind; this run takes it away.
    [[ -f $state ]] && remove_run "$(<"$state")"
    new_prefix
    echo "$run_dir" >"$state"
    boot_prefix
    register "$dll"
    echo "prefix $WINEPREFIX, $(basename "$dll") registered"
}

prefix_remove() {
    local state=$1
    [[ -f $state ]] || return 0
    remove_run "$(<"$state")"
    rm -f "$state"
}

vbscript() {
    local state=$1 common=$2 suite=$3 cases=${4:-}
    local name status=0
    name=$(basename "$suite" .vbs)
    use_run "$state"
    work=$(mktemp -d "$TMPDIR/vbs.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cat "$common" "$suite" >"$work/$name.vbs"
    local args=()
    if [[ -n $cases ]]; then
        # UTF-16LE with its byte order mark and CRLF: what FileSystemObject reads as Unicode.
        { printf '\xff\xfe'; sed 's/$/\r/' "$cases" | iconv -f UTF-8 -t UTF-16LE; } >"$work/cases.txt"
        args=(cases.txt results.txt)
    fi
    # cscript takes an absolute Unix path for a switch: run it from the script's folder.
    (cd "$work" && run_wine cscript //nologo "$name.vbs" "${args[@]}") >"$work/out.txt" 2>&1 ||
        status=$?
    tr -d '\r' <"$work/out.txt"
    [[ $status -eq 0 ]] || fail "cscript $name.vbs exited with $status"
    [[ $(last_line "$work/out.txt") == "END $name" ]] || fail "$name.vbs did not run to its end"
    if [[ -n $cases ]]; then
        [[ -f $work/results.txt ]] || fail "$name.vbs wrote no results"
        iconv -f UTF-16 -t UTF-8 "$work/results.txt" | tr -d '\r' >"$work/results.utf8"
        diff "$cases" "$work/results.utf8" || fail "texts read back differ from the texts fed in"
        echo "$(wc -l <"$cases") lines came back unchanged"
    fi
}

client() {
    local state=$1 exe=$2 status=0
    use_run "$state"
    out=$(mktemp "$TMPDIR/client.XXXXXX")
    trap 'rm -f "$out"' EXIT
    run_wine "$exe" >"$out" 2>&1 || status=$?
    tr -d '\r' <"$out"
    [[ $status -eq 0 ]] || fail "$(basename "$exe") exited with $status"
    [[ $(last_line "$out") =~ ^[1-9][0-9]*\ passed,\ 0\ failed$ ]] ||
        fail "$(basename "$exe") did not report its checks"
}

key_present() { run_wine reg query "$1" >/dev/null 2>&1; }

registration() {
    local dll=$1 key status=0 listing
    trap 'remove_run "${run_dir:-}"' EXIT
    new_prefix
    boot_prefix
    local keys=("HKCR\\CLSID\\$CLSID" "HKCR\\CLSID\\$CLSID\\InprocServer32" "HKCR\\$PROGID"
        "HKCR\\$PROGID\\CLSID" "HKCR\\TypeLib\\$LIBID" "HKCR\\Interface\\$IID")
    for key in "${keys[@]}"; do
        ! key_present "$key" || fail "$key exists before registration"
    done
    register "$dll"
    for key in "${keys[@]}"; do
        key_present "$key" || fail "$key missing after registration"
    done
    listing=$(run_wine reg query "HKCR\\CLSID\\$CLSID\\InprocServer32" | tr -d '\r')
    grep -q "ThreadingModel *REG_SZ *Apartment$" <<<"$listing" || fail "no apartment threading"
    grep -qi "(Default) *REG_SZ *.*\\\\$(basename "$dll")$" <<<"$listing" ||
        fail "InprocServer32 does not name the DLL"
    run_wine reg query "HKCR\\$PROGID\\CLSID" | tr -d '\r' | grep -q "REG_SZ *$CLSID$" ||
        fail "$PROGID does not lead to the class"
    run_wine reg query "HKCR\\TypeLib\\$LIBID\\1.0\\409\\win64" >/dev/null 2>&1 ||
        fail "type library not registered for locale 409, win64"
    echo "registered: ${#keys[@]} keys present"

    run_wine regsvr32 /s /u "$dll" || status=$?
    [[ $status -eq 0 ]] || fail "regsvr32 /u exited with $status"
    for key in "${keys[@]}"; do
        ! key_present "$key" || fail "$key left behind by unregistration"
    done
    echo "unregistered: every key removed"
    status=0
    run_wine regsvr32 /s /u "$dll" || status=$?
    [[ $status -eq 0 ]] || fail "unregistering twice exited with $status"
    echo "unregistering again succeeds"
}

image() {
    local dll=$1 objdump=$2 listing imports exports
    listing=$("$objdump" -p "$dll")
    imports=$(sed -n 's/^\tDLL Name: //p' <<<"$listing" | tr '[:upper:]' '[:lower:]' | sort | xargs)
    [[ $imports == "advapi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll" ]] ||
        fail "unexpected imports: $imports"
    exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *[0-9]*\] //p' <<<"$listing" |
        xargs)
    [[ $exports == "DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer" ]] ||
        fail "unexpected exports: $exports"
    echo "imports: $imports"
    echo "exports: $exports"
}

mode=${1:-}
shift || true
case $mode in
    prefix-create) prefix_create "$@" ;;
    prefix-remove) prefix_remove "$@" ;;
    vbscript) vbscript "$@" ;;
    client) client "$@" ;;
    registration) registration "$@" ;;
    image) image "$@" ;;
    *) fail "unknown mode '$mode'" ;;
esac
