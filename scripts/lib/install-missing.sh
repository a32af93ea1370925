# Sourced by the scripts that need Debian packages (scripts/setup, scripts/sanitize,
# scripts/fuzz, scripts/package, tests/e2e/run.sh); not run on its own.

# What building stringsearch and running its test suite need on Debian 12: the
# tools, Qt and its SVG plugins (the window's icon), Qt Charts (the growth
# window's charts; its CMake files need Qt's OpenGL ones, which Debian's
# qt6-charts-dev does not bring) and Qt SVG (the charts saved as SVG), Google
# Benchmark, and the fonts the window's heading falls back on.
stringsearch_packages=(cmake ninja-build g++ qt6-base-dev libqt6svg6 qt6-charts-dev libqt6opengl6-dev
                       qt6-svg-dev libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra)

# install_missing WHO PACKAGE...: installs with apt-get those of the packages
# that this machine lacks, through sudo unless run as root, and says so,
# prefixed by WHO. Does nothing, and needs no network, when all are there.
install_missing() {
    local who=$1 package
    shift
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "$who: installing ${missing[*]}"
    # Another apt run (an upgrade in the background, say) may hold the lock: wait
    # for it. env, as sudo would drop the variable from the command line.
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=600)
    "${apt[@]}" update
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >/dev/null
}
