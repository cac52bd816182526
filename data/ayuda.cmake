# The help pages, opened in the desktop's browser from the "Ayuda" menu and with F1.

file(GLOB ZARVIS_AYUDA_FUENTES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ayuda/*.html ${CMAKE_CURRENT_SOURCE_DIR}/ayuda/*.css)
set(ZARVIS_AYUDA_ARCHIVOS)
foreach(fuente ${ZARVIS_AYUDA_FUENTES})
    get_filename_component(nombre ${fuente} NAME)
    set(destino ${ZARVIS_DATA_BUILD_DIR}/ayuda/${nombre})
    add_custom_command(OUTPUT ${destino}
        COMMAND ${CMAKE_COMMAND} -E copy ${fuente} ${destino}
        DEPENDS ${fuente}
        VERBATIM)
    list(APPEND ZARVIS_AYUDA_ARCHIVOS ${destino})
endforeach()
add_custom_target(zarvis_ayuda DEPENDS ${ZARVIS_AYUDA_ARCHIVOS})
add_dependencies(zarvis_data zarvis_ayuda)
install(FILES ${ZARVIS_AYUDA_ARCHIVOS} DESTINATION share/zarviwin/ayuda)
