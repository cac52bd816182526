# The rule of the waits on small trees: each case writes one file under DIR
# and names the kind of fixed wait the rule must find there ("si": it lets
# the file through). Words in braces stand for the names the rule looks for,
# so that this file does not hold them, and "%" for ";", which would split
# the list.
include(${CMAKE_CURRENT_LIST_DIR}/esperas_reglas.cmake)
string(CONCAT palabra_T "QTRY" "_")
string(CONCAT palabra_W "q" "Wait")
string(CONCAT palabra_S "sl" "eep")
string(CONCAT palabra_Q "q" "Sleep")
string(CONCAT palabra_A "wa" "it")
string(CONCAT palabra_K "try_lock" "_for")
string(CONCAT palabra_P "process" "Events")
string(CONCAT palabra_D "QDeadline" "Timer")
string(CONCAT palabra_L "po" "ll")
string(CONCAT palabra_F "wait" "For")
string(CONCAT palabra_C "steady" "_clock")
string(CONCAT palabra_Y "system" "_clock")
string(CONCAT palabra_E "QElapsed" "Timer")
string(CONCAT palabra_X "single" "Shot")
set(casos
    # file|text|kind
    "mainwindow/gui/a_test.cpp|    {T}VERIFY(menu->isVisible())|pausa"
    "mainwindow/gui/a_test.cpp|    {T}COMPARE_WITH_TIMEOUT(n, 3, 30000)|pausa"
    "entry/gui/a_test.cpp|        QTest::{W}(10)|pausa"
    "entry/gui/a_test.cpp|        QTest::{W} (10)|pausa"
    "entry/gui/a_test.cpp|    QTest::{W}For([] { return true% })|pausa"
    "entry/gui/a_test.cpp|    ASSERT_TRUE(QTest::{W}ForWindowExposed(w))%|pausa"
    "platform/a_prueba.h|inline void Pausa() { QTest::{W}(5)% }|pausa"
    "mainwindow/gui/a_test.cpp|    std::this_thread::{S}_for(1s)%|pausa"
    "mainwindow/gui/a_test.cpp|    std::this_thread::{S}_for(std::chrono::milliseconds(200))%|pausa"
    "engine/a_test.cpp|    std::this_thread::{S}_until(fin)%|pausa"
    "engine/a_test.cpp|    u{S}(100000)%|pausa"
    "engine/a_test.cpp|    ::{S}(1)%|pausa"
    "engine/a_test.cpp|    nano{S}(&t, nullptr)%|pausa"
    "mainwindow/gui/a_test.cpp|    QThread::m{S}(50)%|pausa"
    "mainwindow/gui/a_test.cpp|    QThread::{S}(1)%|pausa"
    "mainwindow/gui/a_test.cpp|    QTest::{Q}(100)%|pausa"
    "exchange/gui/a_test.cpp|    ASSERT_TRUE(espia.{A}(5000))%|limite"
    "exchange/gui/a_test.cpp|    ASSERT_TRUE(espia.{A}())%|limite"
    "engine/gui/a_test.cpp|    hilo->{A}()%|limite"
    "engine/a_test.cpp|    aviso.{A}_for(cerrojo, 1s)%|limite"
    "engine/a_test.cpp|    futuro.{A}_until(fin)%|limite"
    "engine/a_test.cpp|    ASSERT_TRUE(m.{K}(1s))%|limite"
    "entry/gui/a_test.cpp|    QApplication::{P}(QEventLoop::AllEvents, 100)%|limite"
    "entry/gui/a_test.cpp|    {D} plazo(500)%|limite"
    "platform/a_test.cpp|    ASSERT_EQ(::{L}(&p, 1, 100), 1)%|limite"
    "platform/a_test.cpp|    ASSERT_EQ(::{L}(&p, 1, SegundosEspera * 1000), 1)%|limite"
    "platform/a_test.cpp|    ::{L}(&p, 1, -1)%|limite"
    "mainwindow/gui/a_test.cpp|    ASSERT_TRUE(p.{F}Finished(30000))%|programa"
    "mainwindow/gui/a_test.cpp|    p.{F}Started()%|programa"
    "exchange/gui/a_test.cpp|    conexion.{F}ReadyRead(100)%|programa"
    "corpus/a_test.cpp|    const auto inicio = std::chrono::{C}::now()%|reloj"
    "corpus/a_test.cpp|    const auto inicio = std::chrono::{Y}::now()%|reloj"
    "mainwindow/gui/a_test.cpp|    {E} reloj%|reloj"
    "exchange/gui/a_test.cpp|    QTimer::{X}(1500, &espera, &Espera::Cancelar)%|temporizador"
    "exchange/gui/a_test.cpp|    QTimer::{X}(std::chrono::seconds(1), cerrar)%|temporizador"
    "entry/gui/a_test.cpp|    for (int k = 0% k < 3% ++k) QApplication::{P}()%|vueltas"
    "entry/gui/a_test.cpp|    for (int k = 0% k < 3% ++k)\n        QApplication::{P}()%\n    Expect()%|vueltas"
    "entry/gui/a_test.cpp|    for (int k = 0% k <= 10% ++k) {\n        QApplication::{P}()%\n    }|vueltas"
    "entry/gui/a_test.cpp|    while (vueltas--)\n        qApp->{P}()%|vueltas"
    # What waits within a bound, or pauses in support/ or a stand-in program.
    "support/esperar_prueba.h|    QTest::{W}(5)|si"
    "support/otro_prueba.h|    {T}VERIFY(x)|si"
    "support/plazo_prueba.h|    std::this_thread::{S}_for(std::chrono::milliseconds(5))%|si"
    "x/support/a.h|    {T}VERIFY(x)|pausa"
    "estilo/otra.cmake|# {T}VERIFY|pausa"
    "exchange/simulados/transformador.cpp|        u{S}(100000)%|si"
    "exchange/simulados_prueba.h|        u{S}(100000)%|pausa"
    "mainwindow/gui/a_test.cpp|    EsperarA([] { return true% }, \"the menu open\")|si"
    "mainwindow/gui/a_test.cpp|// {W}ed for nothing|si"
    "exchange/a_test.cpp|    Escribir(\"lento.sh\", \"exec {S} 600\")%|si"
    "platform/a_test.cpp|    EXPECT_GE(cronometro.Milisegundos(), 1500)%|si"
    "platform/a_test.cpp|    LlegaSinEventos([&p] { return ::{L}(&p, 1, 0) == 1% }, \"the end\")%|si"
    "entry/gui/a_test.cpp|    vista->selectionModel()->select(i, QItemSelectionModel::Select)%|si"
    "entry/gui/a_test.cpp|    QTimer::{X}(0, b, [b] { b->click()% })%|si"
    "entry/gui/a_test.cpp|    QApplication::{P}()%\n    DespacharPendientes()%|si"
    "entry/gui/a_test.cpp|    for (int k = 0% k < 3% ++k) {\n        Pulsar(\"BSuprimir\")%\n        QApplication::{P}()%\n    }|si"
    "entry/gui/a_test.cpp|    for (int k = 0% k < 3% ++k)\n        Pulsar(\"BSuprimir\")%\n    QApplication::{P}()%|si")
set(fallos "")
foreach(caso ${casos})
    string(REPLACE "|" ";" partes "${caso}")
    list(GET partes 0 archivo)
    list(GET partes 1 texto)
    list(GET partes 2 esperado)
    foreach(letra T W S Q A K P D L F C Y E X)
        string(REPLACE "{${letra}}" "${palabra_${letra}}" texto "${texto}")
    endforeach()
    string(REPLACE "%" ";" texto "${texto}")
    set(raiz ${DIR}/caso)
    file(REMOVE_RECURSE ${raiz})
    file(WRITE ${raiz}/${archivo} "#include \"support/esperar_prueba.h\"\n\n${texto}\n")
    zarvis_esperas_fijas(${raiz} malos tipos)
    if(NOT tipos)
        set(tipos si)
    endif()
    if(NOT tipos STREQUAL esperado)
        zarvis_esperas_texto("${malos}" dicho)
        list(APPEND fallos "${archivo} with \"${texto}\": expected ${esperado}, got ${tipos}\n${dicho}")
    endif()
endforeach()
file(REMOVE_RECURSE ${DIR}/caso)
if(fallos)
    string(REPLACE ";" "\n" texto "${fallos}")
    message(FATAL_ERROR "${texto}")
endif()
