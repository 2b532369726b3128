# What the web build needs beyond Debian's emscripten toolchain file.
set(BUNSTACK_DESKTOP OFF CACHE BOOL "" FORCE)
set(BUNSTACK_BENCH OFF CACHE BOOL "" FORCE)

# The C++20 headers its library lacks (<coroutine>, float to_chars/from_chars), ahead of its own.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/platform/web/shims)
# A bad data file is an error line, not "exiting due to exception". The exceptions are
# WebAssembly's own (Debian's emscripten ships its C++ libraries built for them): the default,
# emulated in JavaScript, sent every call that might throw out to JavaScript and back, which
# cost a third of a bot game under node.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# nlohmann/json from Debian, through a folder that holds only its headers: /usr/include itself
# would bring glibc's headers in.
set(json_root ${CMAKE_BINARY_DIR}/json-only)
file(MAKE_DIRECTORY ${json_root})
file(CREATE_LINK /usr/include/nlohmann ${json_root}/nlohmann SYMBOLIC)
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${json_root})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_headers)

# GoogleTest from Debian's sources, built for the web.
if(BUNSTACK_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
endif()

# Programs run under node see the real file system and end when main returns.
set(BUNSTACK_NODE_LINK -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
