# The empty reference databases, built from the SQL scripts beside this file
# into ${ZARVIS_DATA_BUILD_DIR}/dbrefer. The program folder gets a copy of
# them at first start; the working copies are replaced from them.

add_executable(zarvis_crearbd ${CMAKE_CURRENT_SOURCE_DIR}/crearbd.cpp)
target_link_libraries(zarvis_crearbd PRIVATE SQLite::SQLite3)

set(ZARVIS_DBREFER_DIR ${ZARVIS_DATA_BUILD_DIR}/dbrefer)
file(MAKE_DIRECTORY ${ZARVIS_DBREFER_DIR})

# script -> supplied file name
set(ZARVIS_REFERENCIAS
    zarvis.sql zarvis.db
    zarvistemp.sql zarvistemp.db
    zarvispl.sql ZarvisPl.db
    zarvisdep.sql ZarvisDep.db)

set(ZARVIS_REFERENCIAS_DB)
while(ZARVIS_REFERENCIAS)
    list(POP_FRONT ZARVIS_REFERENCIAS guion base)
    set(salida ${ZARVIS_DBREFER_DIR}/${base})
    add_custom_command(OUTPUT ${salida}
        COMMAND zarvis_crearbd ${salida} ${CMAKE_CURRENT_SOURCE_DIR}/${guion}
        DEPENDS zarvis_crearbd ${CMAKE_CURRENT_SOURCE_DIR}/${guion}
        COMMENT "Base de referencia ${base}"
        VERBATIM)
    list(APPEND ZARVIS_REFERENCIAS_DB ${salida})
endwhile()

add_custom_target(zarvis_referencias DEPENDS ${ZARVIS_REFERENCIAS_DB})
add_dependencies(zarvis_data zarvis_referencias)
install(FILES ${ZARVIS_REFERENCIAS_DB} DESTINATION share/zarviwin/dbrefer)
