# The browser build, included by the root CMakeLists.txt under emcmake: the
# game's own sources, the browser's platform layer, libxmp built for wasm by
# tools/web/build.sh, and the page's files beside varlox.js.
set(VARLOX_XMP_PREFIX "" CACHE PATH "libxmp built for the browser (include/, lib/)")
if(NOT EXISTS "${VARLOX_XMP_PREFIX}/lib/libxmp.a")
    message(FATAL_ERROR "No libxmp for the browser in '${VARLOX_XMP_PREFIX}': "
                        "build with tools/web/build.sh")
endif()

file(GLOB VARLOX_GAME_SOURCES CONFIGURE_DEPENDS
     shell/*.cpp gfx/*.cpp race/*.cpp render/*.cpp menu/*.cpp save/*.cpp audio/*.cpp)
# The platform files every backend shares, the headless harness (the test
# mode runs its clock and script) and the browser's own.
set(VARLOX_WEB_PLATFORM_SOURCES
    platform/device.cpp platform/files.cpp platform/headless.cpp platform/pacing.cpp
    platform/desktop_keys.cpp platform/pad.cpp platform/screenshot.cpp platform/replay.cpp
    platform/replay_format.cpp
    platform/web.cpp platform/web_files.cpp platform/web_main.cpp)

add_executable(varlox ${VARLOX_GAME_SOURCES} ${VARLOX_WEB_PLATFORM_SOURCES})
target_include_directories(varlox PRIVATE ${CMAKE_SOURCE_DIR} ${VARLOX_XMP_PREFIX}/include)
target_compile_definitions(varlox PRIVATE VARLOX_VERSION="${PROJECT_VERSION}")
# libc++ (unlike libstdc++) brings no <initializer_list> along with the
# game's other headers, and libxmp's header includes <emscripten.h> inside
# its extern "C" block: both come first, so the game's sources stay as they are.
target_compile_options(varlox PRIVATE -O2 "SHELL:-include initializer_list"
                       "SHELL:-include emscripten.h")
target_link_libraries(varlox PRIVATE ${VARLOX_XMP_PREFIX}/lib/libxmp.a)

set(assets ${CMAKE_SOURCE_DIR}/assets)
file(GLOB_RECURSE VARLOX_WEB_PACKAGED CONFIGURE_DEPENDS
     ${assets}/bitmaps/*.bmp ${assets}/embedded/*.wav ${assets}/Sounds/* ${assets}/Musics/*)
target_link_options(varlox PRIVATE
    -O2
    # The game's message loop blocks; Asyncify lets it wait for the page.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_webMix,_webState
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
    "SHELL:--preload-file ${assets}/bitmaps@/res/bitmaps"
    "SHELL:--preload-file ${assets}/embedded@/res/embedded"
    "SHELL:--preload-file ${assets}/Sounds@/game/Sounds"
    "SHELL:--preload-file ${assets}/Musics@/res/Musics")
set_target_properties(varlox PROPERTIES LINK_DEPENDS "${VARLOX_WEB_PACKAGED}")

# The page: copied beside varlox.js, varlox.wasm and varlox.data.
set(VARLOX_WEB_PAGE index.html page.js sw.js manifest.webmanifest icon.svg)
foreach(file IN LISTS VARLOX_WEB_PAGE)
    configure_file(${CMAKE_SOURCE_DIR}/tools/web/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
# The app icons some phones want as PNGs before they offer to install the page.
foreach(size 192 512)
    configure_file(${assets}/desktop/icons/${size}.png ${CMAKE_BINARY_DIR}/icon-${size}.png COPYONLY)
endforeach()
