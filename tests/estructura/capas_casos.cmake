# The include rule on small trees: each case is one file with one include,
# and whether the rule lets it through. The header is written in quotes,
# unless it starts with "<" (written as it is) or "!" (the rest is written
# bare, as a macro would be).
include(${CMAKE_CURRENT_LIST_DIR}/capas_reglas.cmake)
set(capas platform model checks engine shell solution entry entrydialogs printing exchange mainwindow)
set(casos
    "model/a.cpp|platform/texto.h|si"
    "model/a.cpp|model/modelo.h|si"
    "model/a.cpp|checks/error.h|no"
    "checks/a.h|shell/documento.h|no"
    "engine/a.cpp|platform/gui/interfazqt.h|no"
    "engine/a.cpp|a.h|si"
    "solution/gui/a.cpp|engine/gui/b.h|si"
    "solution/gui/a.cpp|shell/documento.h|si"
    "solution/gui/a.cpp|mainwindow/gui/mainform.h|no"
    "exchange/gui/a.cpp|mainwindow/gui/mainform.h|no"
    "engine/gui/a.cpp|solution/gui/b.h|no"
    "engine/gui/a.cpp|solution/b.h|no"
    "mainwindow/gui/a.cpp|exchange/gui/b.h|si"
    "mainwindow/gui/a.cpp|shell/documento.h|si"
    "shell/a.cpp|solution/b.h|no"
    "nueva/a.cpp|model/modelo.h|no"
    "app/main.cpp|mainwindow/gui/arranque.h|si"
    # Written so as to slip past a reader of the plain form.
    "model/a.cpp|<checks/error.h>|no"
    "model/a.cpp|../checks/error.h|no"
    "model/a.cpp|model/../checks/error.h|no"
    "model/a.hpp|checks/error.h|no"
    "model/a.inl|checks/error.h|no"
    "model/gui/a.cpp|../../checks/gui/b.h|no"
    "engine/a.cpp|gui/b.h|no"
    "engine/a.cpp|./gui/b.h|no"
    "model/a.cpp|!CABECERA_ERROR|no"
    "engine/gui/a.cpp|b.h|si"
    "model/a.cpp|./modelo.h|si"
    "model/a.cpp|<platform/texto.h>|si"
    "model/a.cpp|<sys/stat.h>|si"
    "model/a.cpp|<cstring>|si")
set(fallos "")
foreach(caso ${casos})
    string(REPLACE "|" ";" partes "${caso}")
    list(GET partes 0 archivo)
    list(GET partes 1 cabecera)
    list(GET partes 2 esperado)
    set(raiz ${DIR}/caso)
    file(REMOVE_RECURSE ${raiz})
    if(cabecera MATCHES "^<")
        set(escrita "${cabecera}")
    elseif(cabecera MATCHES "^!(.*)")
        set(escrita "${CMAKE_MATCH_1}")
    else()
        set(escrita "\"${cabecera}\"")
    endif()
    file(WRITE ${raiz}/${archivo} "#include ${escrita}\n")
    zarvis_includes_prohibidos(${raiz} "${capas}" malos)
    if(malos)
        set(obtenido no)
    else()
        set(obtenido si)
    endif()
    if(NOT obtenido STREQUAL esperado)
        list(APPEND fallos "${archivo} including ${cabecera}: expected ${esperado}, got ${obtenido}")
    endif()
endforeach()
file(REMOVE_RECURSE ${DIR}/caso)
if(fallos)
    string(REPLACE ";" "\n" texto "${fallos}")
    message(FATAL_ERROR "${texto}")
endif()
