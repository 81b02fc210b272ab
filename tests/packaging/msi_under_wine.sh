#!/usr/bin/env bash
# The installer packages under Wine, each installed by the msiexec of its bitness (/qn: no user
# interface) in a copy of a pristine prefix:
#
#   msi_under_wine.sh install ARCH TEMPLATE MSI COMMON SUITE
#       installs, checks the files and the registration, runs SUITE from the script host of that
#       bitness, compares the registry with that of regsvr32 in a fresh prefix (the same keys and
#       values), removes with msiexec /x and finds nothing left
#   msi_under_wine.sh upgrade ARCH TEMPLATE MSI NEXT_MSI COMMON SUITE
#       installs MSI, then NEXT_MSI (a later version): one product is left, the later one, and
#       it works; MSI is refused then; removing NEXT_MSI leaves nothing
#   msi_under_wine.sh side-by-side FIRST TEMPLATE X86_MSI X64_MSI COMMON SUITE
#       installs both; removing FIRST leaves the other working and its registry as if installed
#       alone; removing the other leaves nothing
#
# TEMPLATE is the state file of a prefix made with run_under_wine.sh template-create; the
# environment is that of run_under_wine.sh (loaders, GUIDs, ProgID) and REGISTRY_DIFF, the
# comparing script.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=../com/run_under_wine.sh
source "$(dirname "$0")/../com/run_under_wine.sh"

readonly classes='HKLM\Software\Classes'
product_name() { [[ $1 == x64 ]] && echo "Tessary (64-bit)" || echo "Tessary (32-bit)"; }
program_files() { [[ $1 == x64 ]] && echo "Program Files" || echo "Program Files (x86)"; }
install_dir() { echo "$WINEPREFIX/drive_c/$(program_files "$1")/Tessary"; }

# Wine maps drive Z: to the root of the file system; msiexec takes a leading "/" for a switch.
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

msiexec() {
    local arch=$1 status=0
    shift
    tool "$arch" msiexec "$@" /qn || status=$?
    [[ $status -eq 0 ]] || fail "$arch msiexec $* /qn exited with $status"
}

install_msi() { msiexec "$1" /i "$(windows_path "$2")"; echo "$1: installed $(basename "$2")"; }
remove_msi() { msiexec "$1" /x "$(windows_path "$2")"; echo "$1: removed $(basename "$2")"; }

# Every run folder this script makes goes when it ends, whatever the outcome.
runs=()
trap 'for run in "${runs[@]}"; do remove_run "$run"; done' EXIT

# Registry exports and comparisons live in $exports, a folder of their own (remove_run takes it
# away with the runs).
new_exports() {
    exports=$(mktemp -d "$base_tmp/tessary-wine.exports.XXXXXX")
    runs+=("$exports")
}

# The machine's registry, both views, as the wineserver writes it when it stops: system.reg,
# copied to $exports/NAME.reg. Then the run has a server of its own again.
export_registry() {
    wineserver -k 2>/dev/null || true
    cp "$WINEPREFIX/system.reg" "$exports/$1.reg"
    keep_server
}

# The registries NAME and OTHER agree below HKLM\Software; ARGS go to registry_diff.py.
expect_same_registry() {
    local name=$1 other=$2 what=$3
    shift 3
    /usr/bin/python3 "$REGISTRY_DIFF" "$exports/$name.reg" "$exports/$other.reg" "$@" ||
        fail "$what: the registries differ (- $name, + $other)"
    echo "$what: both registry views agree"
}

# Windows Installer's own records of installed products, which regsvr32 has no part in, and the
# folders it keeps them in, which stay when the last product goes.
readonly installer_records=(
    --ignore 'Software\Classes\Installer'
    --ignore 'Software\Microsoft\Windows\CurrentVersion\Installer'
    --ignore 'Software\Microsoft\Windows\CurrentVersion\Uninstall'
    --ignore 'Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
)
readonly installer_folders=(
    --allow-empty 'Software\Classes\Installer'
    --allow-empty 'Software\Microsoft\Windows\CurrentVersion\Installer'
)

expect_files() {
    local arch=$1 dir file
    dir=$(install_dir "$arch")
    for file in tessary.dll Tessary.SxS.manifest tessary.tlb README.txt include/tessary_com.h \
        include/tessary_i.c include/tessary/tessary.h; do
        [[ -f $dir/$file ]] || fail "$arch: $file not installed in $(program_files "$arch")\\Tessary"
    done
    echo "$arch: files in $(program_files "$arch")\\Tessary"
}

expect_no_files() {
    [[ ! -e $(install_dir "$1") ]] || fail "$1: $(program_files "$1")\\Tessary is left behind"
    echo "$1: no files left"
}

# The products Windows Installer knows by the given name.
product_count() {
    query 64 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null |
        grep -c "ProductName *REG_SZ *$1\$" || true
}

# A copy of the template in which both script hosts have run once: each registers its own type
# library on its first run, which must not count as a difference between two registries.
fresh_prefix() {
    local arch
    clone_template "$1"
    runs+=("$run_dir")
    make_work
    echo 'WScript.Echo "END ready"' >"$work/ready.vbs"
    for arch in x86 x64; do run_script "$arch" ready.vbs ready >/dev/null; done
    rm -rf "$work"
}

# The class of this bitness is registered, and its script host creates and uses it.
expect_installed() {
    local arch=$1 common=$2 suite=$3
    expect_files "$arch"
    expect_registered "$arch" "$(install_dir "$arch")/tessary.dll"
    make_work
    vbscript_in_work "$arch" "$common" "$suite"
    rm -rf "$work"
}

install() {
    local arch=$1 template=$2 msi=$3 common=$4 suite=$5
    new_exports
    # The reference: regsvr32 on the package's own DLL, in the folder where the package puts it.
    fresh_prefix "$template"
    mkdir -p "$(install_dir "$arch")"
    msiextract -C "$exports/files" "$msi" >/dev/null
    cp "$(find "$exports/files" -name tessary.dll)" "$(install_dir "$arch")/"
    regsvr32 "$arch" "C:\\$(program_files "$arch")\\Tessary\\tessary.dll"
    export_registry regsvr32

    fresh_prefix "$template"
    export_registry before
    install_msi "$arch" "$msi"
    export_registry installed
    expect_installed "$arch" "$common" "$suite"
    expect_same_registry regsvr32 installed "msiexec /i and regsvr32" "${installer_records[@]}" \
        --helpdir-slash
    remove_msi "$arch" "$msi"
    expect_no_files "$arch"
    expect_nothing "$classes"
    export_registry removed
    expect_same_registry before removed "after msiexec /x" "${installer_folders[@]}"
}

upgrade() {
    local arch=$1 template=$2 msi=$3 next=$4 common=$5 suite=$6 name
    new_exports
    name=$(product_name "$arch")
    fresh_prefix "$template"
    export_registry before
    install_msi "$arch" "$msi"
    install_msi "$arch" "$next"
    [[ $(product_count "$name") -eq 1 ]] || fail "$name is installed more than once"
    # Read whole before matching: grep -q stopping early would fail the pipe (pipefail).
    local versions
    versions=$(query "$(view_of "$arch")" \
        'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /v DisplayVersion)
    grep -q "DisplayVersion *REG_SZ *${NEXT_VERSION}\$" <<<"$versions" ||
        fail "the installed version is not ${NEXT_VERSION}"
    echo "$arch: ${NEXT_VERSION} replaced the earlier version; one product installed"
    local status=0
    tool "$arch" msiexec /i "$(windows_path "$msi")" /qn || status=$?
    [[ $status -ne 0 ]] || fail "the earlier version installed over ${NEXT_VERSION}"
    [[ $(product_count "$name") -eq 1 ]] || fail "the refused downgrade left a second product"
    echo "$arch: installing the earlier version again is refused (msiexec exit status $status)"
    expect_installed "$arch" "$common" "$suite"
    remove_msi "$arch" "$next"
    expect_no_files "$arch"
    [[ $(product_count "$name") -eq 0 ]] || fail "$name is still recorded as installed"
    export_registry removed
    expect_same_registry before removed "after the upgrade and msiexec /x" \
        "${installer_folders[@]}"
}

side_by_side() {
    local first=$1 template=$2 common=$5 suite=$6 second arch
    declare -A msi=([x86]=$3 [x64]=$4)
    new_exports
    second=$(other_arch "$first")
    # The registry of the second package installed alone, for comparison.
    fresh_prefix "$template"
    install_msi "$second" "${msi[$second]}"
    export_registry alone

    fresh_prefix "$template"
    export_registry before
    for arch in x86 x64; do install_msi "$arch" "${msi[$arch]}"; done
    for arch in x86 x64; do expect_installed "$arch" "$common" "$suite"; done
    echo "both installed: each bitness works with its own DLL"
    remove_msi "$first" "${msi[$first]}"
    expect_no_files "$first"
    expect_unregistered "$first"
    expect_installed "$second" "$common" "$suite"
    export_registry left
    expect_same_registry alone left "$first removed: $second as if installed alone" \
        "${installer_records[@]}" --helpdir-any
    remove_msi "$second" "${msi[$second]}"
    expect_no_files "$second"
    expect_nothing "$classes"
    export_registry removed
    expect_same_registry before removed "both removed" "${installer_folders[@]}"
}

mode=${1:-}
shift || true
case $mode in
    install) install "$@" ;;
    upgrade) upgrade "$@" ;;
    side-by-side) side_by_side "$@" ;;
    *) fail "unknown mode '$mode'" ;;
esac
