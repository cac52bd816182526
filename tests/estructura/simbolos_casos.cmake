# The symbol rule on small libraries: each case is a library whose one
# function calls a function of a second library, and whether the rule lets
# the call through.
include(${CMAKE_CURRENT_LIST_DIR}/simbolos_reglas.cmake)
set(capas platform model checks engine shell solution entry entrydialogs printing exchange mainwindow)
set(casos
    "checks@core|model@core|si"
    "model@core|checks@core|no"
    "model@core|model@gui|no"
    "model@gui|model@core|si"
    "solution@gui|engine@gui|si"
    "engine@gui|solution@core|no"
    "engine@gui|solution@gui|no"
    "exchange@core|mainwindow@gui|no")
# Builds the library archivo from one source, codigo.
function(biblioteca archivo codigo)
    get_filename_component(dir ${archivo} DIRECTORY)
    file(WRITE ${dir}/fuente.cpp "${codigo}\n")
    execute_process(COMMAND ${CXX} -c fuente.cpp -o fuente.o WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${CXX} failed in ${dir}")
    endif()
    execute_process(COMMAND ${AR} qc ${archivo} fuente.o WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${AR} failed in ${dir}")
    endif()
endfunction()
set(raiz ${DIR}/caso)
file(REMOVE_RECURSE ${raiz})
biblioteca(${raiz}/llama/libllama.a "int Llamada();\nint Llama() { return Llamada(); }")
biblioteca(${raiz}/llamada/libllamada.a "int Llamada() { return 1; }")
set(fallos "")
foreach(caso ${casos})
    string(REPLACE "|" ";" partes "${caso}")
    list(GET partes 0 llama)
    list(GET partes 1 llamada)
    list(GET partes 2 esperado)
    set(bibliotecas "${llama}@${raiz}/llama/libllama.a" "${llamada}@${raiz}/llamada/libllamada.a")
    zarvis_simbolos_hacia_arriba(${NM} "${capas}" "${bibliotecas}" malos)
    if(malos)
        set(obtenido no)
    else()
        set(obtenido si)
    endif()
    if(NOT obtenido STREQUAL esperado)
        list(APPEND fallos "${llama} calling ${llamada}: expected ${esperado}, got ${obtenido}")
    endif()
endforeach()
file(REMOVE_RECURSE ${raiz})
if(fallos)
    string(REPLACE ";" "\n" texto "${fallos}")
    message(FATAL_ERROR "${texto}")
endif()
