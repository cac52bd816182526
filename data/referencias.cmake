# The reference databases, built from the SQL scripts beside this file into
# the supplied files: the empty working-copy, template and exchange-file
# references in dbrefer/ (with the templates of the two exchange databases),
# the templates in plantillas/ (the shipped one filled) and the department
# exchange file in Departamentos/. The program folder gets a copy of them at
# first start.

add_executable(zarvis_crearbd ${CMAKE_CURRENT_SOURCE_DIR}/crearbd.cpp)
target_link_libraries(zarvis_crearbd PRIVATE SQLite::SQLite3)

# scripts (joined by "+") -> supplied file, relative to the program folder
set(ZARVIS_REFERENCIAS
    zarvis.sql dbrefer/zarvis.db
    zarvistemp.sql dbrefer/zarvistemp.db
    zarvispl.sql plantillas/zarvispl.db
    zarvispl.sql dbrefer/ZarvisPl.db
    zarvispl.sql+plantillaeso.sql plantillas/ZarvisPlSecundaria.db
    zarvisdep.sql Departamentos/ZarvisDep.db
    zarvisdep.sql dbrefer/ZarvisDep.db
    zarvisexim.sql dbrefer/zarvisexim.db
    zarviseximt.sql dbrefer/Zarviseximt.db)

set(ZARVIS_REFERENCIAS_DB)
while(ZARVIS_REFERENCIAS)
    list(POP_FRONT ZARVIS_REFERENCIAS guiones base)
    set(salida ${ZARVIS_DATA_BUILD_DIR}/${base})
    get_filename_component(carpeta ${salida} DIRECTORY)
    file(MAKE_DIRECTORY ${carpeta})
    string(REPLACE "+" ";" guiones ${guiones})
    list(TRANSFORM guiones PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    add_custom_command(OUTPUT ${salida}
        COMMAND zarvis_crearbd ${salida} ${guiones}
        DEPENDS zarvis_crearbd ${guiones}
        COMMENT "Base de referencia ${base}"
        VERBATIM)
    list(APPEND ZARVIS_REFERENCIAS_DB ${salida})
    get_filename_component(sub ${base} DIRECTORY)
    install(FILES ${salida} DESTINATION share/zarviwin/${sub})
endwhile()

add_custom_target(zarvis_referencias DEPENDS ${ZARVIS_REFERENCIAS_DB})
add_dependencies(zarvis_data zarvis_referencias)
