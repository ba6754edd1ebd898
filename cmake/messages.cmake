# The message files the library ships: each source under src/message/sources is
# compiled by the built velnls msgc into the build tree's message directory and
# installed where the location rules find it when VORNEX_HOME names
# <prefix>/share/velmnt23 (VORNEX_DBS left unset: the DBS/ directory).
set(VELMNT23_MESSAGE_HOME ${PROJECT_BINARY_DIR}/share/velmnt23)
set(VELMNT23_MESSAGE_DIR ${VELMNT23_MESSAGE_HOME}/DBS)
file(GLOB message_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/message/sources/*.msg)
set(message_files)
foreach(src IN LISTS message_sources)
  get_filename_component(name ${src} NAME_WE)
  set(out ${VELMNT23_MESSAGE_DIR}/${name}.MSB)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMNT23_MESSAGE_DIR}
    COMMAND velnls msgc ${src} ${out}
    DEPENDS velnls ${src}
    COMMENT "Compiling message file ${name}.MSB" VERBATIM)
  list(APPEND message_files ${out})
endforeach()
add_custom_target(messages ALL DEPENDS ${message_files})
install(FILES ${message_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/velmnt23/DBS)
# velnls looks there when VORNEX_HOME is not set: beside its own installed place first
# (so a relocated installation works), then at the configured prefix, and in the
# build tree when it was never installed.
file(RELATIVE_PATH velnls_to_messages ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/velmnt23)
target_compile_definitions(velnls PRIVATE VELNLS_MESSAGE_HOME="${CMAKE_INSTALL_FULL_DATADIR}/velmnt23"
  VELNLS_RELATIVE_MESSAGE_HOME="${velnls_to_messages}"
  VELNLS_BUILD_MESSAGE_HOME="${VELMNT23_MESSAGE_HOME}")
