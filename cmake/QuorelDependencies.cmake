# Found once for the whole tree; folders link the imported targets they need.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets PrintSupport Svg Test)
# Qt's test library gives every target that links it the target's own build and source
# folders as macros, for QFINDTESTDATA and QTEST_MAIN, which the tests here do not use.
# Compiled in, they would make one clone's objects differ from another's, and every test
# target's flags differ from those of the shared precompiled header.
get_target_property(quorel_qt_test_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER quorel_qt_test_defs EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${quorel_qt_test_defs}")
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(GLEW REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)
if(QUOREL_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QUOREL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Open CASCADE leaks compile definitions and old -std flags into the directory that
# finds it; keep it behind an interface target of our own.
find_package(OpenCASCADE REQUIRED CONFIG)
add_library(quorel_occt INTERFACE)
target_include_directories(quorel_occt SYSTEM INTERFACE ${OpenCASCADE_INCLUDE_DIR})
target_link_libraries(quorel_occt INTERFACE TKSTEP TKSTEPBase TKIGES TKXSBase TKMesh TKTopAlgo TKBRep TKMath TKernel)
add_library(quorel_occt_prim INTERFACE)
target_link_libraries(quorel_occt_prim INTERFACE quorel_occt TKPrim TKOffset)
