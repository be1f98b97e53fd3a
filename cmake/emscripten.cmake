# Builds the program as a web page with Debian's emscripten (3.1.6). Its
# compiler finds Debian's acorn only through NODE_PATH (scripts/setup.sh
# sets it). Test programs run under node through CTest; node 20's own fetch
# cannot load a local .wasm, so node runs without it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR node;--no-experimental-fetch)
