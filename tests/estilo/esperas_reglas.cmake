# The waits of the tests: outside RAIZ/support/, no file of RAIZ (tests/) may
# use the Qt test library's retrying macros or its waits for a fixed time;
# a test waits through support/esperar_prueba.h, whose every wait has a
# generous bound and names what did not come. The patterns are written so
# that this file does not hold them itself.
function(zarvis_esperas_fijas raiz resultado)
    file(GLOB_RECURSE archivos LIST_DIRECTORIES false RELATIVE ${raiz} ${raiz}/*)
    set(malos "")
    foreach(archivo ${archivos})
        if(archivo MATCHES "^support/")
            continue()
        endif()
        file(STRINGS ${raiz}/${archivo} lineas REGEX "QTRY[_]|qWai[t](For)?[ \t]*[(]")
        foreach(linea ${lineas})
            # A ";" in the line splits it; only the part with the pattern is kept.
            string(STRIP "${linea}" linea)
            if(linea MATCHES "QTRY[_]|qWai[t](For)?[ \t]*[(]")
                list(APPEND malos "${archivo}: ${linea}")
            endif()
        endforeach()
    endforeach()
    set(${resultado} "${malos}" PARENT_SCOPE)
endfunction()
