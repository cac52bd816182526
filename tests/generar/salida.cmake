# The bench tools on bad input: the runner's result goes through a temporary
# file beside its target and only onto a regular file or a new name (the
# output on the input included), a time limit that would overflow the clock
# is refused before anything is made, the school writer's output is refused
# as the runner's is (what takes its name while it is written included), the
# hidden timetable is written only
# to a file and read only from one, and the checker refuses a FIFO at once.
file(REMOVE_RECURSE ${TEMPORAL})
file(MAKE_DIRECTORY ${TEMPORAL}/tmp)
set(ENV{TMPDIR} ${TEMPORAL}/tmp)
set(doc ${TEMPORAL}/escuela.dat)
file(COPY_FILE ${MUESTRA} ${doc})

function(ejecutar esperado nombre)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
    if(NOT r STREQUAL "${esperado}")
        message(FATAL_ERROR "${nombre}: estado ${r}, se esperaba ${esperado}\n${out}\n${err}")
    endif()
    file(GLOB quedan ${TEMPORAL}/tmp/*)
    if(quedan)
        message(FATAL_ERROR "${nombre}: quedan archivos temporales: ${quedan}")
    endif()
    set(salida_texto "${out}${err}" PARENT_SCOPE)
endfunction()

# Not a regular file nor a new name: refused, and left as it was.
file(MAKE_DIRECTORY ${TEMPORAL}/carpeta)
execute_process(COMMAND mkfifo ${TEMPORAL}/fifo)
file(CREATE_LINK ${TEMPORAL}/no-existe ${TEMPORAL}/colgado SYMBOLIC)
foreach(destino carpeta fifo colgado)
    ejecutar(1 "--salida ${destino}" ${GENERAR} ${doc} --operacion PonerNoColocadas --potencia 1 --tiempo-max 5
             --salida ${TEMPORAL}/${destino})
    string(FIND "${salida_texto}" "no es un archivo normal" donde)
    if(donde EQUAL -1)
        message(FATAL_ERROR "--salida ${destino}: el aviso no lo dice: ${salida_texto}")
    endif()
endforeach()
# The school writer's output takes the same refusals.
foreach(destino carpeta fifo colgado)
    ejecutar(1 "zarvis-escuela --salida ${destino}" ${ESCUELA} --profesores 8 --salida ${TEMPORAL}/${destino})
    string(FIND "${salida_texto}" "no es un archivo normal" donde)
    if(donde EQUAL -1)
        message(FATAL_ERROR "zarvis-escuela --salida ${destino}: el aviso no lo dice: ${salida_texto}")
    endif()
endforeach()
# Something put at the school's name while it is written, right before its
# rename (by a stand-in of another program, preloaded): refused, left as it
# was, and the file a link names untouched.
if(ESTORBO)
    file(WRITE ${TEMPORAL}/ajeno.txt "del usuario")
    set(ENV{ASAN_OPTIONS} "verify_asan_link_order=0")
    set(ENV{ZARVIS_ESTORBO_ENLACE} ${TEMPORAL}/ajeno.txt)
    foreach(tipo fifo carpeta enlace enlace-roto)
        set(destino ${TEMPORAL}/estorbo-${tipo}.dat)
        file(WRITE ${destino} "previo")
        set(ENV{ZARVIS_ESTORBO_DESTINO} ${destino})
        set(ENV{ZARVIS_ESTORBO_TIPO} ${tipo})
        set(ENV{LD_PRELOAD} ${ESTORBO})
        execute_process(COMMAND ${ESCUELA} --profesores 8 --salida ${destino}
                        RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
        unset(ENV{LD_PRELOAD})
        if(NOT r STREQUAL "2")
            message(FATAL_ERROR "zarvis-escuela con ${tipo} en la salida: estado ${r}, se esperaba 2\n${out}\n${err}")
        endif()
        if(tipo STREQUAL "fifo")
            execute_process(COMMAND test -p ${destino} RESULT_VARIABLE quedo)
        elseif(tipo STREQUAL "carpeta")
            execute_process(COMMAND test -d ${destino} RESULT_VARIABLE quedo)
        else()
            execute_process(COMMAND test -L ${destino} RESULT_VARIABLE quedo)
        endif()
        if(NOT quedo EQUAL 0)
            message(FATAL_ERROR "zarvis-escuela con ${tipo} en la salida: lo que se puso se ha sustituido")
        endif()
        file(GLOB quedan ${TEMPORAL}/tmp/* ${destino}.*)
        if(quedan)
            message(FATAL_ERROR "zarvis-escuela con ${tipo} en la salida: quedan archivos temporales: ${quedan}")
        endif()
    endforeach()
    file(READ ${TEMPORAL}/ajeno.txt ajeno)
    if(NOT ajeno STREQUAL "del usuario")
        message(FATAL_ERROR "zarvis-escuela: el archivo al que apunta el enlace ha cambiado")
    endif()
    unset(ENV{ASAN_OPTIONS})
endif()
if(NOT IS_DIRECTORY ${TEMPORAL}/carpeta OR NOT IS_SYMLINK ${TEMPORAL}/colgado)
    message(FATAL_ERROR "--salida: lo que había en la salida ha cambiado")
endif()
execute_process(COMMAND test -p ${TEMPORAL}/fifo RESULT_VARIABLE r)
if(NOT r EQUAL 0)
    message(FATAL_ERROR "--salida: la FIFO ha desaparecido")
endif()

# The output on the input: the result replaces the document, and nothing else stays beside it.
ejecutar(0 "--salida sobre la entrada" ${GENERAR} ${doc} --operacion PonerNoColocadas --potencia 1 --tiempo-max 5
         --salida ${doc})
ejecutar(0 "resultado sobre la entrada" ${VERIFICAR} ${doc})
file(GLOB junto RELATIVE ${TEMPORAL} ${TEMPORAL}/escuela*)
if(NOT junto STREQUAL "escuela.dat")
    message(FATAL_ERROR "--salida sobre la entrada: junto al documento hay ${junto}")
endif()

# A time limit far beyond a year would overflow the deadline.
ejecutar(1 "--tiempo-max enorme" ${GENERAR} ${doc} --tiempo-max 9300000000)

# The hidden timetable: written only to a regular file, read only from one.
# Devices are stood for by the FIFO and a link to it, in this folder: nothing in /dev is touched.
file(CREATE_LINK fifo ${TEMPORAL}/enlace-fifo SYMBOLIC)
ejecutar(1 "--horario en una FIFO" ${ESCUELA} --profesores 8 --salida ${TEMPORAL}/e.dat --horario ${TEMPORAL}/fifo)
ejecutar(2 "--horario de una FIFO" ${GENERAR} ${doc} --operacion PonerNoColocadas --potencia 1 --tiempo-max 5
         --horario ${TEMPORAL}/fifo)
ejecutar(2 "--horario de un enlace a una FIFO" ${GENERAR} ${doc} --operacion PonerNoColocadas --potencia 1
         --tiempo-max 5 --horario ${TEMPORAL}/enlace-fifo)

# The checker: a FIFO, or a FIFO for the document's journal, is refused at once.
ejecutar(2 "verificar una FIFO" ${VERIFICAR} ${TEMPORAL}/fifo)
execute_process(COMMAND mkfifo ${doc}-journal)
ejecutar(2 "verificar con el diario como FIFO" ${VERIFICAR} ${doc})
file(REMOVE_RECURSE ${TEMPORAL})
