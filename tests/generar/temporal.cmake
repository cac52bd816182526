# The runner's working folder: made private under TMPDIR and gone however the
# run ends (a missing document, a file that is not one, a path too long, a
# normal end), and a path too long is refused instead of cut.
file(REMOVE_RECURSE ${TEMPORAL})
file(MAKE_DIRECTORY ${TEMPORAL})
set(ENV{TMPDIR} ${TEMPORAL})
file(WRITE ${TEMPORAL}-basura.dat "no soy un horario")
string(REPEAT "carpeta-larga/" 20 larga)
set(casos "no-existe.dat" "${TEMPORAL}-basura.dat" "${TEMPORAL}-${larga}horario.dat")
foreach(doc IN LISTS casos)
    execute_process(COMMAND ${GENERAR} ${doc} --operacion PonerNoColocadas RESULT_VARIABLE r ERROR_VARIABLE err)
    if(NOT r EQUAL 2)
        message(FATAL_ERROR "${doc}: estado ${r}, se esperaba 2\n${err}")
    endif()
    file(GLOB quedan ${TEMPORAL}/*)
    if(quedan)
        message(FATAL_ERROR "${doc}: quedan archivos temporales: ${quedan}")
    endif()
endforeach()
execute_process(COMMAND ${GENERAR} ${MUESTRA} --operacion PonerNoColocadas --potencia 1 --tiempo-max 5
                        --salida ${TEMPORAL}-resultado.dat
                RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT r EQUAL 0)
    message(FATAL_ERROR "muestra: estado ${r}\n${out}\n${err}")
endif()
file(GLOB quedan ${TEMPORAL}/*)
if(quedan)
    message(FATAL_ERROR "muestra: quedan archivos temporales: ${quedan}")
endif()
