option(QUOREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUOREL_TSAN "Build with ThreadSanitizer" OFF)
option(QUOREL_BUILD_TESTS "Build the tests" ON)
option(QUOREL_BUILD_BENCH "Build the benchmarks" ON)
# The libFuzzer programs of fuzz/ instead of the program (clang only; make fuzz).
option(QUOREL_FUZZ "Build the fuzz targets with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Compiled objects are shared by every clone of the tree: paths under the source root are
# hashed relative to it, the compiler's working folder is not hashed, and the debug
# information names files relative to the root, so a fresh clone in another folder (as CI
# always is) reuses what any other clone compiled.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(quorel_ccache env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${quorel_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${quorel_ccache})
endif()
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

# lld links the sanitizer builds' large executables in a fraction of the default linker's
# time (the largest test, 190 MB with its debug information: 2 s of CPU instead of 5.5, and
# 4 s instead of 27 on a busy machine). scripts/setup.sh installs it; without it the default
# linker is used.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUOREL_HAVE_LLD)
if(QUOREL_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# GCC 12 optimising reports overlapping copies inside std::string's own replace for plain
# "text" + std::string and string = "text" (GCC bug 105329): every one of its -Wrestrict
# warnings in the Release build was that, so the check is off there for that compiler only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<CONFIG:Release>:-Wno-restrict>)
endif()

if(QUOREL_SANITIZE)
  add_compile_options(-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(QUOREL_FUZZ)
  add_compile_options(-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(QUOREL_TSAN)
  # Line tables only (-g1, after the Debug build's -g): a report still names every frame,
  # inlined ones too, with its file and line; nobody steps through this build in a debugger,
  # and it compiles in a fifth less time with objects less than half the size.
  add_compile_options(-O1 -g1 -fno-omit-frame-pointer -fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()
