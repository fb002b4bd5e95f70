# The WebAssembly build's libraries, under the names the desktop build finds them by, so
# that the targets below stand on them unchanged. SDL2, Bullet, Dear ImGui, stb and
# GoogleTest come from scripts/web-deps (built from Debian's sources, cached outside the
# clone); OpenAL and WebGL 2 are emscripten's own; the header-only libraries are Debian's
# as installed, each by its own folder (never /usr/include whole: the host's C library
# headers must not stand in for emscripten's).
set(MOWFIELD_WEB_DEPS "$ENV{MOWFIELD_WEB_DEPS}" CACHE PATH "prefix that scripts/web-deps printed")
if(NOT MOWFIELD_WEB_DEPS OR NOT EXISTS "${MOWFIELD_WEB_DEPS}/.complete")
  message(FATAL_ERROR "the web build needs the libraries of scripts/web-deps: run "
    "`MOWFIELD_WEB_DEPS=$(scripts/web-deps) cmake --preset web` (or use scripts/web)")
endif()
set(web_deps "${MOWFIELD_WEB_DEPS}")
set(web_host_include "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${web_host_include}")
foreach(dir nlohmann CLI fmt stb)
  if(EXISTS "/usr/include/${dir}" AND NOT EXISTS "${web_host_include}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${web_host_include}/${dir}" SYMBOLIC)
  endif()
endforeach()

# Exceptions are thrown and caught across the code (JSON parsing above all); emscripten
# turns catching off unless asked. Floating-point results must match the desktop build's.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The web toolchain's clang 14 warns at every coroutine that std::experimental's coroutine
# traits go in LLVM 15; its libc++ 13 has no others (platform/core/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_host_include}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${web_host_include}")
if(NOT TARGET fmt::fmt-header-only)
  add_library(fmt::fmt-header-only INTERFACE IMPORTED)
  target_include_directories(fmt::fmt-header-only SYSTEM INTERFACE "${web_host_include}")
  target_compile_definitions(fmt::fmt-header-only INTERFACE FMT_HEADER_ONLY=1)
endif()

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE "${web_deps}/include/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${web_deps}/lib/libSDL2.a")
# The desktop build's GL loader: on the web the WebGL 2 context's entry points are
# emscripten's, under the OpenGL ES 3 header (src/platform/web/gl/epoxy/gl.h).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE "${CMAKE_SOURCE_DIR}/src/platform/web/gl")
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_libraries(OpenAL::OpenAL INTERFACE openal)
add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
target_include_directories(PkgConfig::IMGUI SYSTEM INTERFACE "${web_deps}/include/imgui" "${web_host_include}/stb")
target_link_libraries(PkgConfig::IMGUI INTERFACE "${web_deps}/lib/libimgui.a" "${web_deps}/lib/libstb.a")
set(BULLET_INCLUDE_DIRS "${web_deps}/include/bullet")
set(BULLET_LIBRARIES "${web_deps}/lib/libBulletDynamics.a" "${web_deps}/lib/libBulletCollision.a"
  "${web_deps}/lib/libLinearMath.a")
if(MOWFIELD_TESTS)
  add_library(GTest::gtest STATIC IMPORTED)
  set_target_properties(GTest::gtest PROPERTIES IMPORTED_LOCATION "${web_deps}/lib/libgtest.a")
  target_include_directories(GTest::gtest SYSTEM INTERFACE "${web_deps}/include")
  add_library(GTest::gtest_main STATIC IMPORTED)
  set_target_properties(GTest::gtest_main PROPERTIES IMPORTED_LOCATION "${web_deps}/lib/libgtest_main.a")
  target_link_libraries(GTest::gtest_main INTERFACE GTest::gtest)
  add_library(GTest::gmock STATIC IMPORTED)
  set_target_properties(GTest::gmock PROPERTIES IMPORTED_LOCATION "${web_deps}/lib/libgmock.a")
  target_link_libraries(GTest::gmock INTERFACE GTest::gtest)
  # The tests read and write real files: node's file system, not a page's memory.
  add_link_options(-sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
endif()

# The page: index.html/.js/.wasm/.data in the build folder. The assets are preloaded
# under /assets (the page's loading bar follows their download); the data directory is
# IndexedDB, mounted and loaded before main by src/platform/web/pre.js.
function(mowfield_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/page")
  set(shell "${CMAKE_SOURCE_DIR}/web/shell.html")
  set(page_options
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sUSE_SDL=0 -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','addRunDependency','removeRunDependency']"
    --pre-js "${CMAKE_SOURCE_DIR}/src/platform/web/pre.js"
    --preload-file "${CMAKE_SOURCE_DIR}/assets@/assets")
  if(EXISTS "${shell}")
    list(APPEND page_options --shell-file "${shell}")
  endif()
  target_link_options(${target} PRIVATE ${page_options})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/platform/web/pre.js")
  # The page's other files (manifest, icons, the service worker stamped with this build's
  # files) beside the build, after every link.
  if(EXISTS "${CMAKE_SOURCE_DIR}/scripts/web-page")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND "${CMAKE_SOURCE_DIR}/scripts/web-page" "${CMAKE_BINARY_DIR}/page")
  endif()
endfunction()
