# The runner's working folder: made private under TMPDIR and gone however the
# run ends (a missing document, a file that is not one, a path too long, a
# normal end), and a path too long is refused instead of cut; nothing is
# written beside the document read.
file(REMOVE_RECURSE ${TEMPORAL})
file(MAKE_DIRECTORY ${TEMPORAL})
set(ENV{TMPDIR} ${TEMPORAL})
file(WRITE ${TEMPORAL}-basura.dat "no soy un horario")
string(REPEAT "carpeta-larga/" 20 larga)
set(casos "no-existe.dat" "${TEMPORAL}-basura.dat" "${TEMPORAL}-${larga}horario.dat")
foreach(doc IN LISTS casos)
    execute_process(COMMAND ${GENERAR} ${doc} --operacion PonerNoColocadas RESULT_VARIABLE r ERROR_VARIABLE err
                    TIMEOUT 60)
    if(NOT r EQUAL 2)
        message(FATAL_ERROR "${doc}: estado ${r}, se esperaba 2\n${err}")
    endif()
    file(GLOB quedan ${TEMPORAL}/*)
    if(quedan)
        message(FATAL_ERROR "${doc}: quedan archivos temporales: ${quedan}")
    endif()
endforeach()
# The document read sits in a folder of its own with a damaged settings
# file: nothing (".CFG", ".BAK", the damaged file set aside) may appear
# beside it, and the settings file stays as it was.
file(REMOVE_RECURSE ${TEMPORAL}-doc)
file(MAKE_DIRECTORY ${TEMPORAL}-doc)
file(COPY ${MUESTRA} DESTINATION ${TEMPORAL}-doc)
get_filename_component(nombre ${MUESTRA} NAME)
get_filename_component(base ${MUESTRA} NAME_WE)
file(WRITE ${TEMPORAL}-doc/${base}.CFG "no soy un archivo de ajustes")
execute_process(COMMAND ${GENERAR} ${TEMPORAL}-doc/${nombre} --operacion PonerNoColocadas --potencia 1 --tiempo-max 5
                        --salida ${TEMPORAL}-resultado.dat
                RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT r EQUAL 0)
    message(FATAL_ERROR "muestra: estado ${r}\n${out}\n${err}")
endif()
file(GLOB quedan ${TEMPORAL}/*)
if(quedan)
    message(FATAL_ERROR "muestra: quedan archivos temporales: ${quedan}")
endif()
file(GLOB junto RELATIVE ${TEMPORAL}-doc ${TEMPORAL}-doc/*)
if(NOT junto STREQUAL "${base}.CFG;${nombre}")
    message(FATAL_ERROR "muestra: junto al documento hay ${junto}")
endif()
file(READ ${TEMPORAL}-doc/${base}.CFG ajustes)
if(NOT ajustes STREQUAL "no soy un archivo de ajustes")
    message(FATAL_ERROR "muestra: los ajustes del documento han cambiado")
endif()
if(NOT EXISTS ${TEMPORAL}-resultado.dat)
    message(FATAL_ERROR "muestra: no se ha escrito el resultado")
endif()
file(REMOVE_RECURSE ${TEMPORAL}-doc)
