# Installs the Debian packages the program, its tests, benchmarks and its own
# Debian package need, when any is missing; configures and builds a tree.
# Sourced by run, test and package.
set -euo pipefail

ONDRAVA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# To build and run the program, also on a machine without a display
# (xvfb-run -a ./scripts/run).
ONDRAVA_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n fonts-dejavu-core
  xvfb xauth
)
# To make the Debian package and check it.
ONDRAVA_PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream)
# To test and measure it: bare and framed X servers, a Wayland compositor.
ONDRAVA_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libgif-dev zlib1g-dev dbus-daemon
  xvfb xserver-xephyr xauth xdotool x11-utils imagemagick openbox weston qt6-wayland
  valgrind
)

# To cross-build the Windows program, test it under Wine in Xvfb under
# openbox, and package it as a zip and an installer.
ONDRAVA_WINDOWS_PACKAGES=(
  cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine wine64 nsis zip
  xvfb xauth openbox xdotool x11-utils x11-xserver-utils imagemagick locales
)

# To build the web page with Emscripten and test it in Chromium, Firefox
# ESR and WebKitGTK (its MiniBrowser and WebKitWebDriver, in Xvfb); npm (the
# machine's own, with node) installs the pinned fflate, playwright-core,
# puppeteer-core and selenium-webdriver (package-lock.json). The page's
# frames are compared with the native build's, so that is built too.
ONDRAVA_WEB_PACKAGES=(
  cmake ninja-build emscripten esbuild mosquitto chromium firefox-esr webkit2gtk-driver xvfb xauth
  googletest
  "${ONDRAVA_BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev libgif-dev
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

# ondrava_build DIR [CMAKE ARGS...]: configures DIR with the arguments given
# (again each time, so that a tree configured otherwise before, say without
# its tests, gets them), then builds what changed. A configure that fails says
# why in one line.
ondrava_build() {
  local dir="$1"
  shift
  local generator=()
  [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
  local log
  if ! log="$(cmake -S "$ONDRAVA_ROOT" -B "$dir" "${generator[@]}" "$@" 2>&1)"; then
    local reason
    reason="$(printf '%s\n' "$log" | sed -n '/^CMake Error/,/^$/{/^  /p}' | tr -s ' \n' ' ' | sed 's/ *$//')"
    echo "Configuring $dir failed:${reason:- $(printf '%s' "$log" | tail -1)}" >&2
    return 1
  fi
  cmake --build "$dir"
}

# ondrava_build_windows DIR [CMAKE ARGS...]: the Windows program and its tests,
# cross-built with MinGW-w64 into DIR.
ondrava_build_windows() {
  local dir="$1"
  shift
  ondrava_build "$dir" -DCMAKE_TOOLCHAIN_FILE="$ONDRAVA_ROOT/cmake/mingw-w64.cmake" "$@"
}

# ondrava_install_npm: the npm packages of package-lock.json, when they are
# not installed as pinned.
ondrava_install_npm() {
  if ! (cd "$ONDRAVA_ROOT" && npm ls --depth=0 >/dev/null 2>&1); then
    (cd "$ONDRAVA_ROOT" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
}

# ondrava_build_web DIR [CMAKE ARGS...]: the web page and its tests, built
# with Emscripten into DIR. Debian's emcc finds its acorn through NODE_PATH.
ondrava_build_web() {
  local dir="$1"
  shift
  ondrava_install_npm
  NODE_PATH=/usr/share/nodejs ondrava_build "$dir" \
    -DCMAKE_TOOLCHAIN_FILE="$ONDRAVA_ROOT/cmake/emscripten.cmake" "$@"
}
