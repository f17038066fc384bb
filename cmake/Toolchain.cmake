# Compiler settings shared by every target.

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

option(TOVIK_LTO "Optimise across source files at link time" ON)
option(TOVIK_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(TOVIK_WERROR "Treat warnings as errors" OFF)
option(TOVIK_UNITY "Compile each layer's sources in batches, which read the headers that they share once" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Everything ends up in one shared library that shows the host only its entry points.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Sound and palettes must come out the same on every machine: no fused multiply-add.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-ffp-contract=off>")
if(TOVIK_WERROR)
  add_compile_options(-Werror)
endif()

if(TOVIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # A chip's arrays lie inside one object, where the address sanitizer cannot see an index leave them.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(TOVIK_LTO)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT CMAKE_INTERPROCEDURAL_OPTIMIZATION LANGUAGES CXX)
  # Optimising across files pays where the code ships or is measured, but costs a link minutes. g++ can keep
  # each object's ordinary code beside what it hands the linker, so that the tests link without that pass.
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-ffat-lto-objects)
    set(TOVIK_PLAIN_LINKS ON)
  endif()
endif()
