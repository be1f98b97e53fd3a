# Installs the Debian packages the program, its tests, benchmarks and its own
# Debian package need, when any is missing; configures and builds a tree.
# Sourced by run, test and package.
set -euo pipefail

ONDRAVA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# To build and run the program.
ONDRAVA_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n fonts-dejavu-core
)
# To make the Debian package and check it.
ONDRAVA_PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream)
# To test and measure it: bare and framed X servers, a Wayland compositor.
ONDRAVA_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xserver-xephyr xauth xdotool x11-utils imagemagick openbox weston qt6-wayland
  valgrind
)

# ondrava_install_packages PACKAGE...: installs those of them that are missing.
ondrava_install_packages() {
  local missing=()
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

# ondrava_build DIR [CMAKE ARGS...]: configures DIR once, then builds what changed.
ondrava_build() {
  local dir="$1"
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ONDRAVA_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir"
}
