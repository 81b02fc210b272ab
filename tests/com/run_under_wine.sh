#!/usr/bin/env bash
# Runs the Windows component's test suites under Wine, for one bitness (x86 or x64) at a time.
#
#   run_under_wine.sh template-create STATE       boots a pristine prefix; its run folder goes
#                                                 to STATE. Every other prefix is a copy of it.
#   run_under_wine.sh run-remove STATE            stops the wineserver of STATE's run, deletes it
#   run_under_wine.sh prefix-create STATE TEMPLATE DLL
#                                                 a copy of TEMPLATE's prefix with DLL registered
#   run_under_wine.sh vbscript STATE COMMON SUITE [CASES]
#                                                 COMMON + SUITE run by cscript; CASES (UTF-8) is
#                                                 fed as UTF-16LE and must come back unchanged
#   run_under_wine.sh jscript STATE SUITE         SUITE (a .js file) run by cscript
#   run_under_wine.sh client STATE EXE [DLL]      a test client (beside a copy of DLL when given);
#                                                 its last line must be "N passed, 0 failed"
#   run_under_wine.sh registration TEMPLATE DLL COMMON SUITE CLIENT
#                                                 machine-wide registration of this bitness alone
#   run_under_wine.sh per-user TEMPLATE DLL       regsvr32 /n /i:user, at the registry level
#   run_under_wine.sh registration-free TEMPLATE DLL CLIENT APP_MANIFEST
#                                                 activation through manifests, nothing registered
#   run_under_wine.sh side-by-side FIRST TEMPLATE X86_DLL X64_DLL COMMON SUITE X86_CLIENT X64_CLIENT
#                                                 both bitnesses registered, FIRST (x86 or x64)
#                                                 unregistered first, then the other
#   run_under_wine.sh image DLL OBJDUMP HEADER    no Wine: the DLL imports system DLLs only and
#                                                 exports the COM entry points and every C
#                                                 function HEADER declares
#
# The environment names the bitness (TESSARY_ARCH), the two loaders (TESSARY_WINE64,
# TESSARY_WINE32), the GUIDs and ProgID (TESSARY_CLSID, TESSARY_LIBID, TESSARY_PROGID), the type
# library's version (TESSARY_TYPELIB_VERSION) and its interfaces (TESSARY_INTERFACES: name=IID
# pairs separated by spaces). Each bitness runs with its own loader and its own system folder's
# tools, so results do not depend on what the `wine` wrapper would pick.
#
# Wine's cscript exits 0 without a word on a script error, so a suite counts only when its last
# line is the "END <suite>" marker it prints after its last check.
set -euo pipefail

unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all
# No Mono or Gecko installer prompts while a prefix is made; nothing here needs them.
export WINEDLLOVERRIDES="mscoree=;mshtml="

readonly ARCH=${TESSARY_ARCH:-x64}
readonly CLSID=${TESSARY_CLSID:-} LIBID=${TESSARY_LIBID:-} PROGID=${TESSARY_PROGID:-}
readonly VERSION=${TESSARY_TYPELIB_VERSION:-}
read -r -a INTERFACES <<<"${TESSARY_INTERFACES:-}"
readonly INTERFACES

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A hung Wine process must not hold the test run; ctest's own timeout comes later.
bounded() { timeout --kill-after=10 120 "$@"; }

# A program of the given bitness: 64-bit by the 64-bit loader, 32-bit by the 32-bit one.
run_exe() {
    local arch=$1
    shift
    if [[ $arch == x64 ]]; then
        bounded "$TESSARY_WINE64" "$@"
    else
        bounded "$TESSARY_WINE32" "$@"
    fi
}

# A system tool of the given bitness: system32's for 64-bit, syswow64's for 32-bit.
tool() {
    local arch=$1 name=$2
    shift 2
    if [[ $arch == x64 ]]; then
        run_exe x64 "C:\\windows\\system32\\$name.exe" "$@"
    else
        run_exe x86 "C:\\windows\\syswow64\\$name.exe" "$@"
    fi
}

other_arch() { [[ $1 == x64 ]] && echo x86 || echo x64; }

# A run folder holds the prefix and Wine's temporary folder, where wineserver keeps its socket:
# every Wine command of one prefix must see the same one, and deleting the run folder leaves
# nothing behind.
readonly base_tmp=${TMPDIR:-/tmp}

enter_run() {
    export WINEPREFIX=$1/prefix TMPDIR=$1/tmp
}

new_run() {
    run_dir=$(mktemp -d "$base_tmp/tessary-wine.XXXXXX")
    mkdir "$run_dir/tmp"
    enter_run "$run_dir"
}

# Only ever deletes a folder this script made.
remove_run() {
    local run=$1
    [[ -d $run && $(basename "$run") == tessary-wine.* ]] || return 0
    (enter_run "$run" && wineserver -k 2>/dev/null) || true
    rm -rf "$run"
}

recorded_run() {
    local state=$1 run
    [[ -f $state ]] || fail "no Wine prefix recorded in $state"
    run=$(<"$state")
    [[ -d $run/prefix ]] || fail "the recorded Wine prefix $run/prefix is gone"
    echo "$run"
}

use_run() { enter_run "$(recorded_run "$1")"; }

# A fresh prefix, copied from the template: booting one takes seconds, a copy a fraction of one.
# The system folders (1.2 GB of DLLs nothing here writes) are hard links; everything else,
# the registry included, is copied.
clone_template() {
    local template
    template=$(recorded_run "$1")/prefix
    new_run
    mkdir "$WINEPREFIX"
    tar -C "$template" --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 \
        -cf - . | tar -C "$WINEPREFIX" -xf -
    cp -al "$template/drive_c/windows/system32" "$template/drive_c/windows/syswow64" \
        "$WINEPREFIX/drive_c/windows/"
    keep_server
}

# Started on demand, the wineserver (Debian's starts with -p0) stops its system processes and
# exits about a second after the last Wine process of the prefix ends; a command that starts
# while it is going down can end at once with status 1 and nothing printed, or be told that a
# key is missing that is there. One server for the whole run, kept until remove_run stops it,
# leaves no such moment. The server and the system processes (service manager, services) that
# the first command of a session starts now live as long as the run: they get no output stream
# of ours, or whoever reads one (ctest, a command substitution) would wait for them.
keep_server() {
    { bounded wineserver -p && bounded "$TESSARY_WINE64" cmd /c exit; } </dev/null &>/dev/null ||
        fail "cannot start a wineserver for $WINEPREFIX"
}

template_create() {
    local state=$1
    # A run that was cut short leaves its prefix behind; this run takes it away.
    [[ -f $state ]] && remove_run "$(<"$state")"
    new_run
    echo "$run_dir" >"$state"
    mkdir "$WINEPREFIX"
    # wineboot may return while a second, automatically started instance is still filling the
    # prefix; waiting for the wineserver to exit waits for every one of them and leaves the
    # registry written to disk, ready to be copied.
    bounded "$TESSARY_WINE64" wineboot --init >/dev/null 2>&1 ||
        fail "wineboot could not set up $WINEPREFIX"
    bounded wineserver --wait || fail "the new prefix did not settle"
    echo "template prefix $WINEPREFIX"
}

run_remove() {
    local state=$1
    [[ -f $state ]] || return 0
    remove_run "$(<"$state")"
    rm -f "$state"
}

regsvr32() {
    local arch=$1 status=0
    shift
    tool "$arch" regsvr32 /s "$@" || status=$?
    [[ $status -eq 0 ]] || fail "$arch regsvr32 $* exited with $status"
}

prefix_create() {
    local state=$1 template=$2 dll=$3
    [[ -f $state ]] && remove_run "$(<"$state")"
    clone_template "$template"
    echo "$run_dir" >"$state"
    regsvr32 "$ARCH" "$dll"
    echo "prefix $WINEPREFIX, $ARCH $(basename "$dll") registered"
}

# Last non-empty line of a Wine console program's output, without its CR.
last_line() { tr -d '\r' <"$1" | sed '/^$/d' | tail -n 1; }

# Runs one script (already in $work) with the bitness's cscript and checks its end marker.
run_script() {
    local arch=$1 script=$2 name=$3 status=0
    shift 3
    # cscript takes an absolute Unix path for a switch: run it from the script's folder.
    (cd "$work" && tool "$arch" cscript //nologo "$script" "$@") >"$work/out.txt" 2>&1 ||
        status=$?
    tr -d '\r' <"$work/out.txt"
    [[ $status -eq 0 ]] || fail "$arch cscript $script exited with $status"
    [[ $(last_line "$work/out.txt") == "END $name" ]] || fail "$script did not run to its end"
}

# COMMON + SUITE as one script in $work.
vbscript_in_work() {
    local arch=$1 common=$2 suite=$3 name
    shift 3
    name=$(basename "$suite" .vbs)
    cat "$common" "$suite" >"$work/$name.vbs"
    run_script "$arch" "$name.vbs" "$name" "$@"
}

make_work() {
    work=$(mktemp -d "$TMPDIR/work.XXXXXX")
}

vbscript() {
    local state=$1 common=$2 suite=$3 cases=${4:-}
    use_run "$state"
    make_work
    local args=()
    if [[ -n $cases ]]; then
        # UTF-16LE with its byte order mark and CRLF: what FileSystemObject reads as Unicode.
        { printf '\xff\xfe'; sed 's/$/\r/' "$cases" | iconv -f UTF-8 -t UTF-16LE; } >"$work/cases.txt"
        args=(cases.txt results.txt)
    fi
    vbscript_in_work "$ARCH" "$common" "$suite" "${args[@]}"
    if [[ -n $cases ]]; then
        [[ -f $work/results.txt ]] || fail "$(basename "$suite") wrote no results"
        iconv -f UTF-16 -t UTF-8 "$work/results.txt" | tr -d '\r' >"$work/results.utf8"
        diff "$cases" "$work/results.utf8" || fail "texts read back differ from the texts fed in"
        echo "$(wc -l <"$cases") lines came back unchanged"
    fi
    rm -rf "$work"
}

jscript() {
    local state=$1 suite=$2 name
    use_run "$state"
    make_work
    name=$(basename "$suite" .js)
    cp "$suite" "$work/$name.js"
    run_script "$ARCH" "$name.js" "$name"
    rm -rf "$work"
}

# Runs EXE of the given bitness in the current prefix; with a DLL, from a folder holding a copy
# of both, which is where Windows looks for a DLL first.
run_client() {
    local arch=$1 exe=$2 dll=${3:-} status=0 out
    out=$(mktemp "$TMPDIR/client.XXXXXX")
    if [[ -n $dll ]]; then
        make_work
        cp "$exe" "$dll" "$work/"
        exe=$work/$(basename "$exe")
    fi
    run_exe "$arch" "$exe" >"$out" 2>&1 || status=$?
    tr -d '\r' <"$out"
    [[ $status -eq 0 ]] || fail "$arch $(basename "$exe") exited with $status"
    [[ $(last_line "$out") =~ ^[1-9][0-9]*\ passed,\ 0\ failed$ ]] ||
        fail "$(basename "$exe") did not report its checks"
    rm -f "$out"
}

client() {
    local state=$1
    shift
    use_run "$state"
    run_client "$ARCH" "$@"
}

# A registry view (32 or 64) as a program of that bitness sees it: by that bitness's own reg.
# (Wine's 64-bit reg /reg:32 looks for shared keys such as the ProgID in the 32-bit tree, where
# a 32-bit program never puts them.)
arch_of_view() { [[ $1 == 64 ]] && echo x64 || echo x86; }
# reg query KEY (with further arguments) in a view; the listing, without CRs, goes to $listing.
# Status 0: the key is there; 1: reg reports it missing. Now and then, right after a 32-bit
# program of the prefix ended, a 64-bit Wine process ends within milliseconds with status 1 and
# nothing printed, before reg has looked at anything: that is no answer about the key, and it
# is asked again; three such ends in a row fail the test.
reg_query() {
    local view=$1 key=$2 status attempt
    shift 2
    for attempt in 1 2 3; do
        status=0
        listing=$(tool "$(arch_of_view "$view")" reg query "$key" "$@" 2>&1) || status=$?
        listing=${listing//$'\r'/}
        [[ $status -eq 0 ]] && return 0
        [[ $status -eq 1 && -n $listing ]] && return 1
        echo "reg query $key ($view-bit view), attempt $attempt: no answer (status $status)" >&2
    done
    fail "reg query $key in the $view-bit view gave no answer (status $status):" \
        "${listing:-nothing printed}"
}
key_present() { reg_query "$1" "$2"; }
query() {
    reg_query "$@" || return 1
    printf '%s\n' "$listing"
}

view_of() { [[ $1 == x64 ]] && echo 64 || echo 32; }
platform_of() { [[ $1 == x64 ]] && echo win64 || echo win32; }

# Keys of one bitness's registration under a classes root (one per view), and the keys both share.
class_keys() {
    local interface
    echo "$1\\CLSID\\$CLSID" "$1\\CLSID\\$CLSID\\InprocServer32"
    for interface in "${INTERFACES[@]}"; do echo "$1\\Interface\\${interface#*=}"; done
}
shared_keys() { echo "$1\\$PROGID" "$1\\$PROGID\\CLSID" "$1\\TypeLib\\$LIBID"; }

expect_present() {
    local view=$1 key
    shift
    for key in "$@"; do key_present "$view" "$key" || fail "$key missing from the $view-bit view"; done
}

expect_absent() {
    local view=$1 key
    shift
    for key in "$@"; do ! key_present "$view" "$key" || fail "$key present in the $view-bit view"; done
}

# Nothing of ours under `root` in either view.
expect_nothing() {
    local root=$1 view
    for view in 32 64; do
        # shellcheck disable=SC2046
        expect_absent "$view" $(class_keys "$root") $(shared_keys "$root")
    done
}

# Whether the listing of KEY (with reg query's further arguments) has a line matching PATTERN;
# with -i first, in any case. Read whole first: a `grep -q` at the end of the pipe could stop
# the writer early, which pipefail would report as a failure.
listing_has() {
    local case=() listing
    if [[ $1 == -i ]]; then
        case=(-i)
        shift
    fi
    local view=$1 key=$2 pattern=$3
    shift 3
    reg_query "$view" "$key" "$@" || return 1
    grep -q "${case[@]}" -- "$pattern" <<<"$listing"
}

# The registration of `arch` is complete: its class in its own view, naming `dll`, and its type
# library platform; the other view has no class unless the other bitness is registered too.
expect_registered() {
    local arch=$1 dll=$2 root=${3:-HKLM\\Software\\Classes} view server
    view=$(view_of "$arch")
    # shellcheck disable=SC2046
    expect_present "$view" $(class_keys "$root") $(shared_keys "$root")
    server="$root\\CLSID\\$CLSID\\InprocServer32"
    listing_has "$view" "$server" "ThreadingModel *REG_SZ *Apartment$" || fail "no apartment threading"
    listing_has -i "$view" "$server" "(Default) *REG_SZ *.*\\\\$(basename "$dll")$" ||
        fail "InprocServer32 does not name the DLL"
    listing_has "$view" "$root\\$PROGID\\CLSID" "REG_SZ *$CLSID$" ||
        fail "$PROGID does not lead to the class"
    expect_present "$view" "$root\\TypeLib\\$LIBID\\$VERSION\\409\\$(platform_of "$arch")"
    local interface name iid
    ((${#INTERFACES[@]} > 0)) || fail "TESSARY_INTERFACES names no interface"
    for interface in "${INTERFACES[@]}"; do
        name=${interface%%=*} iid=${interface#*=}
        listing_has "$view" "$root\\Interface\\$iid" "REG_SZ *$name$" /ve ||
            fail "Interface\\$iid does not name $name"
        listing_has "$view" "$root\\Interface\\$iid\\ProxyStubClsid32" \
            "REG_SZ *{00020424-0000-0000-C000-000000000046}$" ||
            fail "$name is not marshalled by the automation marshaler"
        listing_has "$view" "$root\\Interface\\$iid\\TypeLib" "REG_SZ *$VERSION$" /v Version ||
            fail "$name does not name version $VERSION of its type library"
    done
    echo "$arch: ${#INTERFACES[@]} interfaces registered under $root, each marshalled from the library"
}

expect_unregistered() {
    local arch=$1 root=${2:-HKLM\\Software\\Classes}
    # shellcheck disable=SC2046
    expect_absent "$(view_of "$arch")" $(class_keys "$root")
    expect_absent 64 "$root\\TypeLib\\$LIBID\\$VERSION\\409\\$(platform_of "$arch")"
}

# This bitness's script host and C++ client work with its own DLL.
expect_working() {
    local arch=$1 common=$2 suite=$3 client=$4
    make_work
    vbscript_in_work "$arch" "$common" "$suite"
    rm -rf "$work"
    run_client "$arch" "$client"
}

unregister_ok() {
    local arch=$1 dll=$2 what=$3
    regsvr32 "$arch" /u "$dll"
    echo "$arch: unregistering $what succeeds"
}

registration() {
    local template=$1 dll=$2 common=$3 suite=$4 client=$5 other
    other=$(other_arch "$ARCH")
    trap 'remove_run "${run_dir:-}"' EXIT
    clone_template "$template"
    expect_nothing 'HKCR'
    unregister_ok "$ARCH" "$dll" "what was never registered"
    regsvr32 "$ARCH" "$dll"
    expect_registered "$ARCH" "$dll"
    # shellcheck disable=SC2046
    expect_absent "$(view_of "$other")" $(class_keys 'HKLM\Software\Classes')
    expect_absent 64 \
        "HKLM\\Software\\Classes\\TypeLib\\$LIBID\\$VERSION\\409\\$(platform_of "$other")"
    echo "$ARCH registered: its class in the $(view_of "$ARCH")-bit view only, type library $(platform_of "$ARCH")"
    expect_working "$ARCH" "$common" "$suite" "$client"
    regsvr32 "$ARCH" /u "$dll"
    expect_nothing 'HKCR'
    expect_nothing 'HKLM\Software\Classes'
    echo "$ARCH unregistered: nothing left in either view"
    unregister_ok "$ARCH" "$dll" "twice"
    # Over the registration of the first release, whose type library was version 1.0: once this
    # one is unregistered, that version's key goes too.
    local first_release="HKLM\\Software\\Classes\\TypeLib\\$LIBID\\1.0"
    tool "$ARCH" reg add "$first_release\\409\\$(platform_of "$ARCH")" /ve /d 'C:\old\tessary.dll' \
        /f >/dev/null || fail "cannot write the first release's type library key"
    regsvr32 "$ARCH" "$dll"
    expect_registered "$ARCH" "$dll"
    regsvr32 "$ARCH" /u "$dll"
    expect_nothing 'HKCR'
    expect_nothing 'HKLM\Software\Classes'
    echo "$ARCH registered over version 1.0 of the type library and unregistered: nothing left"
}

per_user() {
    local template=$1 dll=$2 user='HKCU\Software\Classes' machine='HKLM\Software\Classes'
    trap 'remove_run "${run_dir:-}"' EXIT
    clone_template "$template"
    regsvr32 "$ARCH" /n /i:user "$dll"
    expect_registered "$ARCH" "$dll" "$user"
    expect_nothing "$machine"
    echo "$ARCH registered per user: under $user, nothing under $machine"
    regsvr32 "$ARCH" /u /n /i:user "$dll"
    expect_nothing "$user"
    expect_nothing "$machine"
    echo "$ARCH unregistered per user: nothing left"
    # Without "user" DllInstall registers for the machine, as DllRegisterServer does.
    local install
    for install in /i /i:machine; do
        regsvr32 "$ARCH" /n "$install" "$dll"
        expect_registered "$ARCH" "$dll" "$machine"
        expect_nothing "$user"
        regsvr32 "$ARCH" /u /n "$install" "$dll"
        expect_nothing "$machine"
        echo "$ARCH regsvr32 /n $install: registered and removed machine-wide"
    done
}

registration_free() {
    local template=$1 dll=$2 exe=$3 app_manifest=$4 name app
    trap 'remove_run "${run_dir:-}"' EXIT
    clone_template "$template"
    expect_nothing 'HKCR'
    make_work
    name=$(basename "$exe")
    app=$work/app
    mkdir "$app"
    cp "$dll" "$(dirname "$dll")/Tessary.SxS.manifest" "$exe" "$app/"
    cp "$app_manifest" "$app/$name.manifest"
    echo "with the application manifest:"
    run_client "$ARCH" "$app/$name"
    echo "without it:"
    rm "$app/$name.manifest"
    local status=0 out
    out=$(run_exe "$ARCH" "$app/$name" --unregistered 2>&1 | tr -d '\r') || status=$?
    echo "$out"
    [[ $status -eq 0 && $(tail -n 1 <<<"$out") =~ ^[1-9][0-9]*\ passed,\ 0\ failed$ ]] ||
        fail "the client without its manifest did not get REGDB_E_CLASSNOTREG"
    # Nothing registered the class. Wine's marshaler, loading the type library named in the
    # manifest for the cross-apartment call, does register that library by itself.
    local view
    for view in 32 64; do
        # shellcheck disable=SC2046
        expect_absent "$view" "HKCR\\CLSID\\$CLSID" "HKCR\\$PROGID"
    done
    echo "no class or ProgID registered; type library keys Wine's marshaler wrote:"
    query 64 "HKCR\\TypeLib\\$LIBID" /s || true
    local interface
    for interface in "${INTERFACES[@]}"; do
        query 64 "HKCR\\Interface\\${interface#*=}" /s || true
    done
}

side_by_side() {
    local first=$1 template=$2 x86_dll=$3 x64_dll=$4 common=$5 suite=$6 x86_client=$7
    local x64_client=$8 second arch
    trap 'remove_run "${run_dir:-}"' EXIT
    declare -A dll=([x86]=$x86_dll [x64]=$x64_dll) client=([x86]=$x86_client [x64]=$x64_client)
    second=$(other_arch "$first")
    clone_template "$template"
    for arch in x86 x64; do regsvr32 "$arch" "${dll[$arch]}"; done
    for arch in x86 x64; do
        expect_registered "$arch" "${dll[$arch]}"
        expect_working "$arch" "$common" "$suite" "${client[$arch]}"
    done
    echo "both registered: each bitness works with its own DLL"
    regsvr32 "$first" /u "${dll[$first]}"
    expect_unregistered "$first"
    expect_registered "$second" "${dll[$second]}"
    expect_working "$second" "$common" "$suite" "${client[$second]}"
    echo "$first unregistered: $second still registered and working"
    unregister_ok "$first" "${dll[$first]}" "again"
    regsvr32 "$second" /u "${dll[$second]}"
    expect_nothing 'HKCR'
    expect_nothing 'HKLM\Software\Classes'
    echo "$second unregistered too: nothing left in either view"
}

image() {
    local dll=$1 objdump=$2 header=$3 listing imports exports expected
    listing=$("$objdump" -p "$dll")
    imports=$(sed -n 's/^\tDLL Name: //p' <<<"$listing" | tr '[:upper:]' '[:lower:]' | sort | xargs)
    [[ $imports == "advapi32.dll kernel32.dll msvcrt.dll oleaut32.dll" ]] ||
        fail "unexpected imports: $imports"
    exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *[0-9]*\] //p' <<<"$listing" |
        sort | xargs)
    # Every function the C interface's header declares, found independently of the build.
    expected=$({
        printf '%s\n' DllCanUnloadNow DllGetClassObject DllInstall DllRegisterServer \
            DllUnregisterServer
        grep -o '[ *]tessary_[a-z0-9_]*(' "$header" | tr -d ' *('
    } | sort | xargs)
    [[ $exports == "$expected" ]] || fail "exports: $exports; expected: $expected"
    echo "imports: $imports"
    echo "exports: $exports"
}

# Sourced (by the installer packages' tests), the script only defines its functions.
[[ ${BASH_SOURCE[0]} == "$0" ]] || return 0

mode=${1:-}
shift || true
case $mode in
    template-create) template_create "$@" ;;
    run-remove) run_remove "$@" ;;
    prefix-create) prefix_create "$@" ;;
    vbscript) vbscript "$@" ;;
    jscript) jscript "$@" ;;
    client) client "$@" ;;
    registration) registration "$@" ;;
    per-user) per_user "$@" ;;
    registration-free) registration_free "$@" ;;
    side-by-side) side_by_side "$@" ;;
    image) image "$@" ;;
    *) fail "unknown mode '$mode'" ;;
esac
