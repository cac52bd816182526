# The school generator refuses what it cannot write as asked: status 1, the
# reason named, and a file already at the output left as it was. A size the
# model cannot hold; a count past what a number holds (read as another count
# once), or with trailing text; the locked variant or the hidden timetable on
# the output's own file (one would silently replace the other).
set(salida ${TEMPORAL}-escuela.dat)
get_filename_component(carpeta ${salida} DIRECTORY)
get_filename_component(nombre ${salida} NAME)
set(otraGrafia ${carpeta}/./${nombre})
set(casos
    "--profesores!700!--perfil!ajustado!--salida!${salida}|nombres de asignatura"
    "--profesores!2000!--perfil!ajustado!--salida!${salida}|profesores como mucho"
    "--profesores!4294967316!--salida!${salida}|4294967316"
    "--profesores!99999999999!--salida!${salida}|99999999999"
    "--profesores!20x!--salida!${salida}|20x"
    "--profesores!20!--salida!${salida}!--bloqueada!${salida}|mismo archivo"
    "--profesores!20!--salida!${salida}!--bloqueada!${otraGrafia}|mismo archivo"
    "--profesores!20!--perfil!ajustado!--salida!${salida}!--horario!${otraGrafia}|mismo archivo")
foreach(caso IN LISTS casos)
    string(REPLACE "|" ";" partes "${caso}")
    list(POP_BACK partes mensaje)
    string(REPLACE "!" ";" partes "${partes}")
    file(WRITE ${salida} "previo")
    execute_process(COMMAND ${ESCUELA} ${partes} RESULT_VARIABLE r ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 60)
    if(NOT r EQUAL 1)
        message(FATAL_ERROR "${partes}: estado ${r}, se esperaba 1\n${out}\n${err}")
    endif()
    string(FIND "${err}${out}" "${mensaje}" donde)
    if(donde EQUAL -1)
        message(FATAL_ERROR "${partes}: el aviso no dice '${mensaje}': ${err}${out}")
    endif()
    file(READ ${salida} queda)
    if(NOT queda STREQUAL "previo")
        message(FATAL_ERROR "${partes}: la salida ha cambiado")
    endif()
endforeach()
file(REMOVE ${salida})
