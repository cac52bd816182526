# The printed lists' runner: more rows than the model holds lines or
# sessions are refused at once (status 1), naming the bound, before any list
# is made. The repetitions' own refusal comes after, so a count let through
# would be named wrongly.
foreach(caso "--lineas|10001|10000" "--sesiones|30001|30000" "--lineas|200000|10000")
    string(REPLACE "|" ";" partes "${caso}")
    list(GET partes 0 opcion)
    list(GET partes 1 valor)
    list(GET partes 2 maximo)
    execute_process(COMMAND ${LISTAS} ${opcion} ${valor} --repeticiones 0 TIMEOUT 60
                    RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT r EQUAL 1)
        message(FATAL_ERROR "${opcion} ${valor}: estado ${r}, se esperaba 1\n${out}${err}")
    endif()
    string(FIND "${err}" "${opcion} ${valor}: se espera un número de 1 a ${maximo}" donde)
    if(donde EQUAL -1)
        message(FATAL_ERROR "${opcion} ${valor}: el rechazo no nombra el límite: ${err}")
    endif()
endforeach()
