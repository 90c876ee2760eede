# quorel_headers(<target> <folder>): users of the target reach "<folder>/..." through it and
#   nothing else of the repository; every other folder they include comes from a library they
#   link, so a missing link shows as a missing header instead of passing unnoticed.
function(quorel_headers target folder)
  set(dir ${PROJECT_BINARY_DIR}/include/${folder})
  if(NOT EXISTS ${dir}/${folder})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# quorel_test(<name> SOURCES ... LIBS ... [WIDGETS|GL] [LABELS ...])
#   One GoogleTest binary; every test it holds carries the label of the folder under
#   tests/ it lives in, plus "widgets" (offscreen Qt) or "gl" (the one Xvfb of make test).
function(quorel_test name)
  cmake_parse_arguments(T "WIDGETS;GL" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  add_executable(${name} ${T_SOURCES})
  set(labels ${folder} ${T_LABELS})
  # The repository's folder reaches the tests at run time (testsupport::sourceFolder), never
  # compiled in: an object naming the clone's folder would be compiled again in every clone.
  set(env QUOREL_SOURCE_DIR=${PROJECT_SOURCE_DIR})
  if(T_GL)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/gl_test_main.cpp)
    target_link_libraries(${name} PRIVATE test_support platform_ui Qt6::Widgets Qt6::OpenGLWidgets ${CMAKE_DL_LIBS})
    list(APPEND labels gl)
    list(APPEND env QT_QPA_PLATFORM=xcb)
  elseif(T_WIDGETS)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/widgets_test_main.cpp)
    target_link_libraries(${name} PRIVATE test_support Qt6::Widgets)
    list(APPEND labels widgets)
    list(APPEND env QT_QPA_PLATFORM=offscreen)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # Tests reach into any folder they exercise, including the shared helpers under tests/.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE test_support GTest::gtest GTest::gmock ${T_LIBS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  # gtest_discover_tests splits list values of PROPERTIES, so labels and environment are
  # set by a file that CTest reads after the discovered tests.
  set(props ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${props}
    "if(DEFINED ${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\" ENVIRONMENT \"${env}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props})
  # make tsan builds only these (target tsan_tests), not the whole project.
  if("tsan" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY QUOREL_TSAN_TESTS ${name})
  endif()
endfunction()

# quorel_bench(<folder> [GL] SOURCES ... LIBS ...) builds bench_<folder>; make test runs it
# once at a tiny size (QUOREL_BENCH_TINY=1), make bench at full size in the Release build.
# GL: the benchmark draws, so its smoke run goes to the one Xvfb of make test (label gl)
# instead of the offscreen platform, where no GL context can be made.
function(quorel_bench folder)
  cmake_parse_arguments(B "GL" "" "SOURCES;LIBS" ${ARGN})
  set(name bench_${folder})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE bench_support benchmark::benchmark ${B_LIBS})
  add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0)
  if(B_GL)
    set_tests_properties(${name}_smoke PROPERTIES LABELS "bench;${folder};gl"
      ENVIRONMENT "QUOREL_BENCH_TINY=1;QT_QPA_PLATFORM=xcb;QUOREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT 600)
  else()
    set_tests_properties(${name}_smoke PROPERTIES LABELS "bench;${folder}"
      ENVIRONMENT "QUOREL_BENCH_TINY=1;QT_QPA_PLATFORM=offscreen;QUOREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT 600)
  endif()
endfunction()
