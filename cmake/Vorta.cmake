# vorta_add_library(NAME [SOURCES ...] DEPENDS ... PUBLIC_DEPENDS ...)
# One static library per source folder. Without SOURCES it takes every .cpp and .h of the
# folder (subfolders are libraries of their own). DEPENDS are private, PUBLIC_DEPENDS are
# part of the library's interface (their headers appear in ours).
function(vorta_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PUBLIC_DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  endif()
  list(FILTER ARG_SOURCES EXCLUDE REGEX "/(moc|qrc)_")
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    # A subsystem folder whose code has not been written yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${ARG_PUBLIC_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} PUBLIC ${ARG_PUBLIC_DEPENDS})
endfunction()

# vorta_add_test(NAME [UI] SOURCES ... DEPENDS ...)
# One test executable per source folder; every test case is registered with CTest.
# UI tests get a main() that creates a QApplication on the offscreen platform.
function(vorta_add_test name)
  cmake_parse_arguments(ARG "UI;SERIAL" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_UI)
    set(main vorta_test_main_ui)
  else()
    set(main vorta_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} vorta_test_support ${main} GTest::gtest)
  # SERIAL: tests that drive a whole program through a display run alone, so that the
  # machine's other tests do not starve what they wait for.
  set(serial)
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${serial})
endfunction()
