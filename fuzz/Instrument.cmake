# With BUNSTACK_FUZZ every library is built for libFuzzer's coverage and under the sanitizers,
# so that a fault anywhere below a fuzz target stops it.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz targets need clang and libFuzzer: configure with CXX=clang++")
endif()
# Clang 14 cannot emit the function check's prologue beside the coverage counters for the
# engine's coroutines ("Cannot represent a difference across sections"), so the fuzz build leaves
# that one check out; every other check of undefined behaviour stays.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                    -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_link_options(-fsanitize=address,undefined)
