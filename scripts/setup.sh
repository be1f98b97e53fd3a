# Installs the Debian packages the program, its tests, benchmarks and its own
# Debian package need, when any is missing; configures and builds the trees.
# Sourced by every script here.
set -euo pipefail

ONDRAVA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# To build and run the program, also on a machine without a display
# (xvfb-run -a ./scripts/run).
ONDRAVA_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config dpkg-dev
  qt6-base-dev qt6-translations-l10n fonts-dejavu-core
  xvfb xauth
)
# To make the Debian package and check it.
ONDRAVA_PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream curl mosquitto stunnel4)
# To test and measure it: bare and framed X servers (their OpenGL on Mesa's
# rasteriser in software), a Wayland compositor.
ONDRAVA_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libgif-dev zlib1g-dev dbus-daemon
  xvfb libgl1-mesa-dri xserver-xephyr xauth xdotool x11-utils imagemagick openbox weston
  qt6-wayland valgrind
)

# The native tree (build/), whose program, tools and icon the Windows and
# web trees use too: the program with its tests and benchmarks.
ONDRAVA_NATIVE_PACKAGES=("${ONDRAVA_BUILD_PACKAGES[@]}" "${ONDRAVA_TEST_PACKAGES[@]}")

# To cross-build the Windows program, test it under Wine in Xvfb under
# openbox (its OpenGL on Mesa's rasteriser in software), and package it as
# a zip and an installer.
ONDRAVA_WINDOWS_PACKAGES=(
  cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine wine64 nsis zip
  xvfb xauth openbox xdotool x11-utils x11-xserver-utils imagemagick locales
  "${ONDRAVA_NATIVE_PACKAGES[@]}"
)

# To build the web page with Emscripten and test it in Chromium, Firefox
# ESR and WebKitGTK (its MiniBrowser and WebKitWebDriver, in Xvfb); npm (the
# machine's own, with node) installs the pinned esbuild, fflate, playwright-core,
# puppeteer-core and selenium-webdriver (package-lock.json). The page's
# frames are compared with the native build's, so that is built too.
ONDRAVA_WEB_PACKAGES=(
  cmake ninja-build emscripten mosquitto chromium firefox-esr webkit2gtk-driver xvfb xauth
  googletest
  "${ONDRAVA_NATIVE_PACKAGES[@]}"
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
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

# ondrava_configure DIR [CMAKE ARGS...]: configures DIR with the arguments
# given (again each time, so that a tree configured otherwise before, say
# without its tests, gets them). A configure that fails says why in one line.
ondrava_configure() {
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
}

# ondrava_build DIR [CMAKE ARGS...]: configures DIR, then builds what changed.
ondrava_build() {
  ondrava_configure "$@"
  cmake --build "$1"
}

# The three trees that the scripts share, each configured one way, so that
# the tests run what the packages ship and nothing is built twice:
#   build/          the Linux program (Release, with Debian's hardening flags),
#                   its tests and benchmarks; the Debian package is made from it
#   build-windows/  the Windows program and its tests; its zip and installer
#   build-web/      the web page and its tests
ONDRAVA_NATIVE="$ONDRAVA_ROOT/build"
ONDRAVA_WINDOWS="$ONDRAVA_ROOT/build-windows"
ONDRAVA_WEB="$ONDRAVA_ROOT/build-web"

# ondrava_configure_native [CMAKE ARGS...]: build/, with warnings as errors
# and the tests and benchmarks required. The flags are Debian's hardening
# flags without debug information (the package's binary is stripped), given
# as the tree's own so that every configure keeps them.
ondrava_configure_native() {
  local compiler linker
  compiler="$(cd "$ONDRAVA_ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g \
    dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  linker="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
  ondrava_configure "$ONDRAVA_NATIVE" -DCMAKE_BUILD_TYPE=Release -DONDRAVA_WERROR=ON \
    -DONDRAVA_REQUIRE_TESTS=ON -DBUILD_TESTING=ON -DONDRAVA_BENCHMARKS=ON -DCMAKE_INSTALL_PREFIX=/usr \
    "-DCMAKE_CXX_FLAGS=$compiler" "-DCMAKE_EXE_LINKER_FLAGS=$linker" \
    -DONDRAVA_HALL_PAGE="$ONDRAVA_WEB/panel/OndravaN.html" "$@"
}

# What the other trees take from the native one: its program (the frames
# the others must equal), frame_dump and the spiral icon it draws.
ondrava_native_tools() {
  [ -f "$ONDRAVA_NATIVE/CMakeCache.txt" ] || ondrava_configure_native
  cmake --build "$ONDRAVA_NATIVE" --target OndravaN frame_dump ondrava_icons
}

# ondrava_configure_windows: build-windows/, cross-built with MinGW-w64,
# the exe with the native tree's icon, its saved frames compared with the
# native program's.
ondrava_configure_windows() {
  ondrava_configure "$ONDRAVA_WINDOWS" -DCMAKE_TOOLCHAIN_FILE="$ONDRAVA_ROOT/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DONDRAVA_WERROR=ON -DONDRAVA_REQUIRE_TESTS=ON -DBUILD_TESTING=ON \
    -DONDRAVA_LINUX_REFERENCE="$ONDRAVA_NATIVE/panel/OndravaN" \
    -DONDRAVA_WINDOWS_ICON="$ONDRAVA_NATIVE/packaging/icons/ondrava.ico"
}

# ondrava_install_npm: the npm packages of package-lock.json, when they are
# not installed as pinned.
ondrava_install_npm() {
  if ! (cd "$ONDRAVA_ROOT" && npm ls --depth=0 >/dev/null 2>&1); then
    (cd "$ONDRAVA_ROOT" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
}

# ondrava_configure_web: build-web/, with Emscripten (Debian's emcc finds its
# acorn through NODE_PATH), the page with the native tree's icon, its frames
# compared with the native frame_dump's.
ondrava_configure_web() {
  ondrava_install_npm
  NODE_PATH=/usr/share/nodejs ondrava_configure "$ONDRAVA_WEB" \
    -DCMAKE_TOOLCHAIN_FILE="$ONDRAVA_ROOT/cmake/emscripten.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DONDRAVA_WERROR=ON -DONDRAVA_REQUIRE_TESTS=ON -DBUILD_TESTING=ON \
    -DONDRAVA_NATIVE_FRAME_DUMP="$ONDRAVA_NATIVE/tests/frame_dump" \
    -DONDRAVA_WEB_ICON="$ONDRAVA_NATIVE/packaging/icons/32/ondrava.png"
}

# ondrava_build_web_targets [TARGET...]: builds build-web/ (or only the targets named).
ondrava_build_web_targets() {
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  NODE_PATH=/usr/share/nodejs cmake --build "$ONDRAVA_WEB" "${targets[@]}"
}
