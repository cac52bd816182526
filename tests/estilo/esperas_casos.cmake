# The rule of the waits on small trees: each case writes one file under DIR
# and says whether the rule lets it through. "{T}" and "{W}" stand for the
# macros' prefix and the wait's name, so that this file does not hold them,
# and "%" for ";", which would split the list.
include(${CMAKE_CURRENT_LIST_DIR}/esperas_reglas.cmake)
string(CONCAT prefijo "QTRY" "_")
string(CONCAT espera "q" "Wait")
set(casos
    # file|text|expected
    "mainwindow/gui/a_test.cpp|    {T}VERIFY(menu->isVisible())|no"
    "mainwindow/gui/a_test.cpp|    {T}COMPARE_WITH_TIMEOUT(n, 3, 30000)|no"
    "entry/gui/a_test.cpp|        QTest::{W}(10)|no"
    "entry/gui/a_test.cpp|        QTest::{W} (10)|no"
    "entry/gui/a_test.cpp|    QTest::{W}For([] { return true% })|no"
    "platform/a_prueba.h|inline void Pausa() { QTest::{W}(5)% }|no"
    "estilo/otra.cmake|# {T}VERIFY|no"
    "x/support/a.h|    {T}VERIFY(x)|no"
    "support/esperar_prueba.h|    QTest::{W}(5)|si"
    "support/otro_prueba.h|    {T}VERIFY(x)|si"
    "mainwindow/gui/a_test.cpp|    EsperarA([] { return true% }, \"the menu open\")|si"
    "mainwindow/gui/a_test.cpp|// {W}ed for nothing|si")
set(fallos "")
foreach(caso ${casos})
    string(REPLACE "|" ";" partes "${caso}")
    list(GET partes 0 archivo)
    list(GET partes 1 texto)
    list(GET partes 2 esperado)
    string(REPLACE "{T}" "${prefijo}" texto "${texto}")
    string(REPLACE "{W}" "${espera}" texto "${texto}")
    string(REPLACE "%" ";" texto "${texto}")
    set(raiz ${DIR}/caso)
    file(REMOVE_RECURSE ${raiz})
    file(WRITE ${raiz}/${archivo} "#include \"support/esperar_prueba.h\"\n\n${texto}\n")
    zarvis_esperas_fijas(${raiz} malos)
    if(malos)
        set(obtenido no)
    else()
        set(obtenido si)
    endif()
    if(NOT obtenido STREQUAL esperado)
        list(APPEND fallos "${archivo} with \"${texto}\": expected ${esperado}, got ${obtenido} (${malos})")
    endif()
endforeach()
file(REMOVE_RECURSE ${DIR}/caso)
if(fallos)
    string(REPLACE ";" "\n" texto "${fallos}")
    message(FATAL_ERROR "${texto}")
endif()
