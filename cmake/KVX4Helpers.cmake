include(GenerateExportHeader)

# kvx4_add_platform_library(<target> SOURCES ... PUBLIC_HEADERS ... DEPENDS ...)
# A platform layer: a shared library whose headers install beside the library's own. Symbols are hidden
# unless marked with <TARGET>_EXPORT from the generated <target>_export.h (build tree, installed with the
# headers).
function(kvx4_add_platform_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_HEADERS;DEPENDS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES} ${ARG_PUBLIC_HEADERS})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  set(export_dir ${CMAKE_CURRENT_BINARY_DIR}/include)
  set(export_header ${export_dir}/${target}_export.h)
  generate_export_header(${target} EXPORT_FILE_NAME ${export_header})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${export_dir}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/kvx4ruletable>)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  install(TARGETS ${target} EXPORT KVX4RuleTableTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${ARG_PUBLIC_HEADERS} ${export_header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kvx4ruletable)
endfunction()

# kvx4_add_test(<name> SOURCES ... LIBS ... [ARGS ...]): one QtTest executable run by CTest offscreen,
# with ARGS on its command line.
function(kvx4_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
  # The suites wait for nothing by the clock; a suite that hangs ends here (QtTest's own five-minute watchdog
  # per test function is lifted to the same time, so a slow, busy machine does not fail a working suite).
  set_tests_properties(${name} PROPERTIES TIMEOUT 1500)
  # intercept_tls_get_addr=0: the leak checker of this toolchain misreads glibc's dynamic TLS blocks
  # and can crash at exit after a test has passed; heap leaks are still reported.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;KVX4_X_WINDOWS_OFF=1;QTEST_FUNCTION_TIMEOUT=1500000;ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
