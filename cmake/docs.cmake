# Reference documentation of the public headers, built only on request
# (`cmake --build --preset default --target docs`); Doxygen's warnings go to
# docs/warnings.txt in the build tree, which tools/dev/docs.sh checks.
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  set(DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${DOCS_OUTPUT}/Doxyfile @ONLY)
  file(GLOB docs_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/velmnt23/*.h)
  add_custom_command(OUTPUT ${DOCS_OUTPUT}/html/index.html
    COMMAND ${CMAKE_COMMAND} -E remove -f ${DOCS_OUTPUT}/warnings.txt
    COMMAND Doxygen::doxygen ${DOCS_OUTPUT}/Doxyfile
    DEPENDS ${docs_headers} ${DOCS_OUTPUT}/Doxyfile
    WORKING_DIRECTORY ${DOCS_OUTPUT}
    COMMENT "Reference documentation (Doxygen)" VERBATIM)
  add_custom_target(docs DEPENDS ${DOCS_OUTPUT}/html/index.html)
endif()
