# The sample school: a document written at build time by the document builder
# from the description in muestra.cpp. The program folder gets a copy of it.

add_executable(zarvis_muestra ${CMAKE_CURRENT_SOURCE_DIR}/muestra.cpp)
target_link_libraries(zarvis_muestra PRIVATE zarvis_constructor)

set(ZARVIS_MUESTRA ${ZARVIS_DATA_BUILD_DIR}/ejemplos/instituto.dat)
set(ZARVIS_MUESTRA_PLANTILLA ${ZARVIS_DATA_BUILD_DIR}/dbrefer/zarvis.db)
add_custom_command(OUTPUT ${ZARVIS_MUESTRA}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZARVIS_DATA_BUILD_DIR}/ejemplos
    # A tool that runs once and exits: its leaks, if any, do not matter.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:zarvis_muestra> ${ZARVIS_MUESTRA} ${ZARVIS_MUESTRA_PLANTILLA}
    DEPENDS zarvis_muestra ${ZARVIS_MUESTRA_PLANTILLA}
    COMMENT "Instituto de ejemplo"
    VERBATIM)
add_custom_target(zarvis_muestra_dat DEPENDS ${ZARVIS_MUESTRA})
add_dependencies(zarvis_muestra_dat zarvis_referencias)
add_dependencies(zarvis_data zarvis_muestra_dat)
install(FILES ${ZARVIS_MUESTRA} DESTINATION share/zarviwin/ejemplos)
