# vorta_add_library(NAME SOURCES ... DEPENDS ... PUBLIC_DEPENDS ...)
# One static library per source folder. DEPENDS are private, PUBLIC_DEPENDS are
# part of the library's interface (their headers appear in ours).
function(vorta_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PUBLIC_DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} PUBLIC ${ARG_PUBLIC_DEPENDS})
endfunction()

# vorta_add_test(NAME SOURCES ... DEPENDS ...)
# One test executable per source folder; every test case is registered with CTest.
function(vorta_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} vorta_test_support GTest::gtest)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
