# The waits of the tests: outside RAIZ/support/, no file of RAIZ (tests/) may
# pause for a fixed time, or give a wait a fixed limit of its own; a test
# waits through the harness of support/, whose every wait has a generous
# bound and names what did not come. The stand-ins of outside programs
# (folders simulados/) are left out: they pause as the slow programs they
# stand in for, apart from any test. The patterns are written so that this
# file does not hold them itself.

# Each kind of fixed wait: what finds it, and the wait that fits in its place.
set(ZARVIS_ESPERAS_TIPOS pausa limite programa reloj temporizador vueltas)

string(CONCAT ZARVIS_ESPERAS_PATRON_pausa
    "slee[p]_(for|until)[ \t]*[(<]|(^|[^A-Za-z0-9_])(u|m|nano)?slee[p][ \t]*[(]|"
    "qSlee[p][ \t]*[(]|qWai[t][A-Za-z]*[ \t]*[(]|QTRY[_]")
set(ZARVIS_ESPERAS_CONSEJO_pausa
    "a pause for a fixed time: wait for the condition the step needs with EsperarA (support/esperar_prueba.h), \
or without an event loop EsperarSinEventos (support/plazo_prueba.h)")

string(CONCAT ZARVIS_ESPERAS_PATRON_limite
    "[.>]wai[t][ \t]*[(]|wai[t]_(for|until)[ \t]*[(]|try_lock_(for|until)[ \t]*[(]|"
    "processEvent[s][ \t]*[(][^)]*,|QDeadlineTime[r]|"
    "(^|[^A-Za-z0-9_.>])(e?pol[l]|ppol[l]|p?selec[t]|epoll_wai[t])[ \t]*[(][^)]*,[ \t]*([1-9]|[A-Za-z_&-])[^,)]*[)]")
set(ZARVIS_ESPERAS_CONSEJO_limite
    "a wait with a fixed limit: wait for the condition with EsperarA (support/esperar_prueba.h), or without an \
event loop EsperarSinEventos (support/plazo_prueba.h), both bounded and naming what did not come")

set(ZARVIS_ESPERAS_PATRON_programa "waitFo[r][A-Z][A-Za-z]*[ \t]*[(]")
set(ZARVIS_ESPERAS_CONSEJO_programa
    "a program waited for with a fixed limit: run it apart with SalidaDePrograma (support/esperar_prueba.h), \
ProcesoApartado, or EjecutarCopia for a copy of the test program (support/programa_aparte_prueba.h)")

string(CONCAT ZARVIS_ESPERAS_PATRON_reloj
    "steady_cloc[k]|system_cloc[k]|high_resolution_cloc[k]|QElapsedTime[r]|clock_gettim[e][ \t]*[(]|"
    "gettimeofda[y][ \t]*[(]")
set(ZARVIS_ESPERAS_CONSEJO_reloj
    "a clock of the test's own, which makes a fixed limit or pause: wait for the condition with EsperarA \
(support/esperar_prueba.h) or bound a poll with Plazo (support/plazo_prueba.h), and check how long the \
program took with Cronometro (support/plazo_prueba.h)")

set(ZARVIS_ESPERAS_PATRON_temporizador "singleSho[t][ \t]*[(][ \t]*([1-9]|std::chrono)")
set(ZARVIS_ESPERAS_CONSEJO_temporizador
    "a step at a fixed time: a modal window is worked in a step of GuionVentanas \
(support/guion_ventanas_prueba.h), taken once its condition holds, and any other step waits for its condition \
with EsperarA (support/esperar_prueba.h)")

# A loop of a counted number of rounds whose body only runs the event loop.
set(ZARVIS_ESPERAS_PATRON_vueltas "processEvent[s]")
set(ZARVIS_ESPERAS_CABECERA_vueltas "(^|[^A-Za-z0-9_])(for[ \t]*[(][^)]*<=?[ \t]*[0-9]|while[ \t]*[(][^)]*--)")
set(ZARVIS_ESPERAS_CONSEJO_vueltas
    "a counted number of rounds of the event loop: wait for the condition with EsperarA, or for the queued \
calls to have run with DespacharPendientes (support/esperar_prueba.h)")

# The fixed waits in the files of `raiz`: in `resultado` one entry for each
# (zarvis_esperas_texto makes a text of them), in `tipos` its kind.
function(zarvis_esperas_fijas raiz resultado tipos)
    # The lines are kept whole: ";" and the brackets, which the lists of
    # CMake would take as their own, stand in for themselves meanwhile.
    string(ASCII 1 pc)
    string(ASCII 2 ca)
    string(ASCII 3 cc)
    set(fijas ${ZARVIS_ESPERAS_TIPOS})
    list(REMOVE_ITEM fijas vueltas)
    file(GLOB_RECURSE archivos LIST_DIRECTORIES false RELATIVE ${raiz} ${raiz}/*)
    set(malos "")
    set(vistos "")
    foreach(archivo ${archivos})
        if(archivo MATCHES "^support/|(^|/)simulados/")
            continue()
        endif()
        # Read line by line only the files with a line that may hold a fixed
        # wait, and those with both the head of a counted loop and a round
        # of the event loop.
        set(buscar "")
        foreach(tipo ${fijas})
            file(STRINGS ${raiz}/${archivo} sospechosas REGEX "${ZARVIS_ESPERAS_PATRON_${tipo}}")
            if(sospechosas)
                list(APPEND buscar ${tipo})
            endif()
        endforeach()
        file(STRINGS ${raiz}/${archivo} cabezas REGEX "${ZARVIS_ESPERAS_CABECERA_vueltas}")
        file(STRINGS ${raiz}/${archivo} rondas REGEX "${ZARVIS_ESPERAS_PATRON_vueltas}")
        set(vueltas FALSE)
        if(cabezas AND rondas)
            set(vueltas TRUE)
        endif()
        if(NOT buscar AND NOT vueltas)
            continue()
        endif()
        file(READ ${raiz}/${archivo} texto)
        string(REPLACE ";" "${pc}" texto "${texto}")
        string(REPLACE "[" "${ca}" texto "${texto}")
        string(REPLACE "]" "${cc}" texto "${texto}")
        string(REPLACE "\n" ";" lineas "${texto}")
        set(n 0)
        # 1: after a counted loop's head, 2: after one that ends in "{",
        # 3: inside that one, after a round of the event loop.
        set(cuenta 0)
        foreach(linea IN LISTS lineas)
            math(EXPR n "${n} + 1")
            string(REPLACE "${ca}" "[" linea "${linea}")
            string(REPLACE "${cc}" "]" linea "${linea}")
            string(STRIP "${linea}" limpia)
            set(hallados "")
            foreach(tipo ${buscar})
                if(linea MATCHES "${ZARVIS_ESPERAS_PATRON_${tipo}}")
                    list(APPEND hallados "${tipo}|${n}|${limpia}")
                endif()
            endforeach()
            if(vueltas)
                # A counted loop whose body only runs the event loop, on one
                # line or on two or three.
                set(eventos FALSE)
                if(linea MATCHES "${ZARVIS_ESPERAS_PATRON_vueltas}")
                    set(eventos TRUE)
                endif()
                if(cuenta EQUAL 3 AND linea MATCHES "^[ \t]*}")
                    list(APPEND hallados "vueltas|${cabeza}|${lineaCabeza} ... ${cuerpo}")
                    set(cuenta 0)
                elseif(cuenta EQUAL 1 AND eventos)
                    list(APPEND hallados "vueltas|${cabeza}|${lineaCabeza} ... ${limpia}")
                    set(cuenta 0)
                elseif(cuenta EQUAL 2 AND eventos)
                    set(cuerpo "${limpia}")
                    set(cuenta 3)
                elseif(linea MATCHES "${ZARVIS_ESPERAS_CABECERA_vueltas}")
                    set(cabeza ${n})
                    set(lineaCabeza "${limpia}")
                    if(eventos)
                        list(APPEND hallados "vueltas|${n}|${limpia}")
                        set(cuenta 0)
                    elseif(linea MATCHES "{[ \t]*$")
                        set(cuenta 2)
                    else()
                        set(cuenta 1)
                    endif()
                elseif(NOT linea MATCHES "^[ \t]*$")
                    set(cuenta 0)
                endif()
            endif()
            foreach(hallado ${hallados})
                string(REPLACE "[" "${ca}" hallado "${hallado}")
                string(REPLACE "]" "${cc}" hallado "${hallado}")
                string(REGEX MATCH "^([a-z]+)[|]([0-9]+)[|](.*)$" partes "${hallado}")
                set(tipo ${CMAKE_MATCH_1})
                list(APPEND malos "${archivo}:${CMAKE_MATCH_2}: ${CMAKE_MATCH_3}\n    -> ${ZARVIS_ESPERAS_CONSEJO_${tipo}}")
                list(APPEND vistos ${tipo})
            endforeach()
        endforeach()
    endforeach()
    set(${resultado} "${malos}" PARENT_SCOPE)
    set(${tipos} "${vistos}" PARENT_SCOPE)
endfunction()

# The entries of zarvis_esperas_fijas as text, one "file:line: text" each,
# followed by the wait that fits in its place.
function(zarvis_esperas_texto malos resultado)
    string(ASCII 1 pc)
    string(ASCII 2 ca)
    string(ASCII 3 cc)
    string(REPLACE ";" "\n" texto "${malos}")
    string(REPLACE "${pc}" ";" texto "${texto}")
    string(REPLACE "${ca}" "[" texto "${texto}")
    string(REPLACE "${cc}" "]" texto "${texto}")
    set(${resultado} "${texto}" PARENT_SCOPE)
endfunction()
