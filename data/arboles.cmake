# The condition trees of the conditions dialog, shipped as written (Latin-1).
set(ZARVIS_ARBOLES ${ZARVIS_DATA_BUILD_DIR}/nodos1.tvw ${ZARVIS_DATA_BUILD_DIR}/nodos2.tvw)
add_custom_command(OUTPUT ${ZARVIS_ARBOLES}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/nodos1.tvw ${ZARVIS_DATA_BUILD_DIR}/nodos1.tvw
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/nodos2.tvw ${ZARVIS_DATA_BUILD_DIR}/nodos2.tvw
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/nodos1.tvw ${CMAKE_CURRENT_SOURCE_DIR}/nodos2.tvw
    COMMENT "Arboles de condiciones"
    VERBATIM)
add_custom_target(zarvis_arboles DEPENDS ${ZARVIS_ARBOLES})
add_dependencies(zarvis_data zarvis_arboles)
install(FILES ${ZARVIS_ARBOLES} DESTINATION share/zarviwin)
