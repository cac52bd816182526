# The shipped Spanish language file: the texts in use (".IDI") and the texts
# as shipped (".INI", which the translation editor restores lines from) start
# out the same. The source is Latin-1, as the program reads it.

set(ZARVIS_IDIOMA_FUENTE ${CMAKE_CURRENT_SOURCE_DIR}/castellano.ini)
set(ZARVIS_IDIOMA_ARCHIVOS ${ZARVIS_DATA_BUILD_DIR}/Castellano.IDI ${ZARVIS_DATA_BUILD_DIR}/Castellano.INI)
add_custom_command(OUTPUT ${ZARVIS_IDIOMA_ARCHIVOS}
    COMMAND ${CMAKE_COMMAND} -E copy ${ZARVIS_IDIOMA_FUENTE} ${ZARVIS_DATA_BUILD_DIR}/Castellano.IDI
    COMMAND ${CMAKE_COMMAND} -E copy ${ZARVIS_IDIOMA_FUENTE} ${ZARVIS_DATA_BUILD_DIR}/Castellano.INI
    DEPENDS ${ZARVIS_IDIOMA_FUENTE}
    COMMENT "Archivo de idioma Castellano"
    VERBATIM)
add_custom_target(zarvis_idioma DEPENDS ${ZARVIS_IDIOMA_ARCHIVOS})
add_dependencies(zarvis_data zarvis_idioma)
install(FILES ${ZARVIS_IDIOMA_ARCHIVOS} DESTINATION share/zarviwin)
