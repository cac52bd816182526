// Dragging sessions on the solution window of the sample school: the drop
// with its change review, undo and redo from the main window's buttons, a
// refused drop, the drop mark, the arrow keys and F9.

#include "engine/cambios.h"
#include "engine/ganchos.h"
#include "engine/generacion.h"
#include "engine/gui/generar.h"
#include "engine/gui/vercambios.h"
#include "engine/motor_prueba.h"
#include "engine/parametros.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/comandosedicion.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/estados.h"
#include "mainwindow/gui/mainform.h"
#include "model/cadenas.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "solution/comandos.h"
#include "solution/edicion.h"
#include "solution/gui/edicionmarco.h"
#include "solution/gui/infosesion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "solution/gui/ventana_solucion_prueba.h"
#include "solution/localizar.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/esperar_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/guion_ventanas_prueba.h"
#include "support/kit_ventanas_prueba.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

class Arrastre : public VentanaSolucionPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaSolucionPrueba::SetUp());
        ASSERT_NO_FATAL_FAILURE(Generar());
    }
    void Raton(QEvent::Type tipo, QPointF punto, Qt::MouseButton boton = Qt::LeftButton) {
        QMouseEvent e(tipo, punto, rejilla_->viewport()->mapToGlobal(punto), boton,
                      tipo == QEvent::MouseButtonRelease ? Qt::NoButton : boton, Qt::NoModifier);
        QApplication::sendEvent(rejilla_->viewport(), &e);
    }
    void Arrastrar(int desde, int hasta) {
        Raton(QEvent::MouseButtonPress, Punto(desde));
        Raton(QEvent::MouseMove, Punto(hasta), Qt::NoButton);
        Raton(QEvent::MouseButtonRelease, Punto(hasta));
    }
    // A placed session of the current teacher and a slot where the same teacher teaches another ring, both shown.
    bool Eleccion(int& sesion, int& destino) {
        const int t = marco_->IndiceEntidad;
        const int* oc = ListaProfesores[t].ocupacion;
        const int semana = nDias * 2 * nHoras;
        sesion = destino = -1;
        for (int x = 0; x < semana && sesion < 0; x += 2)
            if (oc[x] >= 0 && Mostrada(x) && ListaSesiones[oc[x]].posicion == x && ListaSesiones[oc[x]].parte == 0 &&
                ListaSesiones[oc[x]].duracion == 2 && !(ListaSesiones[oc[x]].estado & ESTADO_FIJA))
                sesion = oc[x];
        for (int x = 0; x < semana && sesion >= 0 && destino < 0; x += 2)
            if (oc[x] >= 0 && Mostrada(x) && !EnMismaCadena(oc[x], sesion) && ListaSesiones[oc[x]].posicion == x &&
                !(ListaSesiones[oc[x]].estado & ESTADO_FIJA))
                destino = x;
        return sesion >= 0 && destino >= 0;
    }
    // Answers with `boton` the change review that `orden` opens.
    static void Revisar(const char* boton, const std::function<void()>& orden) {
        GuionVentanas g(SegundosEspera);
        g.Cuando(
            "the change review", [] { return FormVerCambios && FormVerCambios->isVisible(); },
            [boton] {
                auto* b = FormVerCambios->findChild<QPushButton*>(boton);
                ASSERT_NE(b, nullptr);
                b->click();
            });
        orden();
        ASSERT_TRUE(g.Terminado()) << "the change review did not open";
    }
};

TEST_F(Arrastre, SoltarRevisarDeshacerYRehacer) {
    int s = 0, destino = 0;
    ASSERT_TRUE(Eleccion(s, destino));
    const int origen = ListaSesiones[s].posicion;
    const int ocupante = ListaProfesores[marco_->IndiceEntidad].ocupacion[destino];
    Revisar("BPoner", [&] { Arrastrar(origen, destino); });
    EXPECT_EQ(ListaSesiones[s].posicion, destino);
    EXPECT_NE(ListaSesiones[ocupante].posicion, destino);
    EXPECT_EQ(SolucionModificada, 1);

    auto* deshacer = ventana_->findChild<QToolButton*>("SpeedButtonUndo");
    auto* rehacer = ventana_->findChild<QToolButton*>("SpeedButtonRedo");
    ASSERT_TRUE(deshacer->isEnabled());
    EXPECT_FALSE(rehacer->isEnabled());
    deshacer->click();
    EXPECT_EQ(ListaSesiones[s].posicion, origen);
    EXPECT_EQ(ListaSesiones[ocupante].posicion, destino);
    EXPECT_FALSE(deshacer->isEnabled());
    ASSERT_TRUE(rehacer->isEnabled());
    rehacer->click();
    EXPECT_EQ(ListaSesiones[s].posicion, destino);
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
}

// What a save said stays in the status bar only while the timetable is as
// saved: a drop, or Ctrl+X on a cell, takes it away.
TEST_F(Arrastre, UnCambioQuitaDeLaBarraLoSalvado) {
    ConectarComandosEstados(*ventana_);
    ActivarVentana(ventana_.get());
    const struct {
        const char *salvar, *dicho;
        bool cortar;
    } casos[] = {
        {"MSalvarDatos", "Horario salvado en ", false},
        {"MSalvarestadoactual", "Estado actual salvado como ", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.salvar);
        int s = 0, destino = 0;
        ASSERT_TRUE(Eleccion(s, destino));
        const int origen = ListaSesiones[s].posicion;
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, c.salvar));
        ASSERT_EQ(InterfazDePrueba().Estados().back().rfind(c.dicho, 0), 0u) << InterfazDePrueba().Estados().back();
        if (c.cortar) {
            ActivarVentana(ventana_.get());
            QTest::mouseClick(rejilla_->viewport(), Qt::LeftButton, {}, Punto(origen).toPoint());
            EsperarA([this] { return marco_->isAncestorOf(QApplication::focusWidget()); },
                     "the focus in the solution window after a click on its cell");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
            ASSERT_EQ(ListaSesiones[s].posicion, -1) << "cut";
        } else {
            Revisar("BPoner", [&] { Arrastrar(origen, destino); });
            ASSERT_EQ(ListaSesiones[s].posicion, destino) << "dropped";
        }
        // Neither shown nor kept to be shown again when the bar is next cleared.
        EXPECT_EQ(InterfazDePrueba().Estados().back().find("salvado"), std::string::npos)
            << InterfazDePrueba().Estados().back();
        EXPECT_EQ(EstadoFijo().find("salvado"), std::string::npos) << EstadoFijo();
    }
}

// The first drop after a generation: when the focus comes back from the
// change review the window rebuilds the sessions (automatic reorganisation),
// which left the undo arrow greyed with the step still recorded. A look at the
// unplaced sessions' report and back must not cost the undo either.
TEST_F(Arrastre, TrasLaRevisionYUnaVisitaAlInformeSeDeshace) {
    int s = 0, destino = 0;
    ASSERT_TRUE(Eleccion(s, destino));
    const int origen = ListaSesiones[s].posicion;
    const int ocupante = ListaProfesores[marco_->IndiceEntidad].ocupacion[destino];
    ReorganizarAutomat = 1;
    QApplication::setActiveWindow(ventana_.get());
    rejilla_->setFocus();
    Revisar("BPoner", [&] { Arrastrar(origen, destino); });
    ASSERT_EQ(ListaSesiones[s].posicion, destino);
    // The window system gives the focus back to the grid once the review closes.
    QApplication::setActiveWindow(ventana_.get());
    rejilla_->setFocus();
    QApplication::processEvents();

    auto* pestanas = marco_->findChild<QTabWidget*>("PageControl");
    for (const char* nombre : {"TabSinColocar", "TabProfe"}) {
        QWidget* tab = marco_->findChild<QWidget*>(nombre);
        ASSERT_NE(tab, nullptr);
        Clic(pestanas->tabBar(), pestanas->tabBar()->tabRect(pestanas->indexOf(tab)).center());
        QApplication::processEvents();
        ASSERT_EQ(pestanas->currentWidget(), tab) << nombre;
    }

    auto* deshacer = ventana_->findChild<QToolButton*>("SpeedButtonUndo");
    ASSERT_TRUE(deshacer->isEnabled());
    Clic(deshacer, deshacer->rect().center());
    EXPECT_EQ(ListaSesiones[s].posicion, origen);
    EXPECT_EQ(ListaSesiones[ocupante].posicion, destino);
    EXPECT_FALSE(deshacer->isEnabled());
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
}

// The timetable as a user sees it: every session record, the teachers' and
// groups' grids, and which sessions each room holds at each slot. The layer a
// session takes inside a room of several places is the grids' own business
// (a regeneration may hand out the layers in another order), and so is which
// member of a ring names a teacher's or group's cell that several members
// take at once (it depends on the member a placement starts from): a cell
// counts by the ring that holds it.
struct Horario {
    std::vector<RegSesion> sesiones;
    std::vector<int> profesoresYGrupos;
    std::vector<std::vector<int>> aulas;
    bool operator==(const Horario& o) const {
        return profesoresYGrupos == o.profesoresYGrupos && aulas == o.aulas && sesiones.size() == o.sesiones.size() &&
               std::memcmp(sesiones.data(), o.sesiones.data(), sesiones.size() * sizeof(RegSesion)) == 0;
    }
};

Horario TomarHorario() {
    const Instantanea i = Tomar();
    Horario h;
    h.sesiones = i.sesiones;
    const std::size_t celdas = static_cast<std::size_t>(NumProfesores + NumGrupos) * NumMarcos * FranjasPorMarco;
    h.profesoresYGrupos.assign(i.ocupacion.begin(), i.ocupacion.begin() + celdas);
    for (int& v : h.profesoresYGrupos)
        if (v >= 0) {
            int menor = v;
            RecorrerCadena(v, [&](int m) { menor = std::min(menor, m); });
            v = menor;
        }
    for (int r = 0; r < NumAulas; ++r)
        for (int x = 0; x < FranjasPorMarco; ++x) {
            std::vector<int> celda;
            for (int capa = 0; capa < CapasAula; ++capa)
                if (ListaAulas[r].ocupacion[capa * FranjasPorMarco + x] >= 0)
                    celda.push_back(ListaAulas[r].ocupacion[capa * FranjasPorMarco + x]);
            std::sort(celda.begin(), celda.end());
            h.aulas.push_back(std::move(celda));
        }
    return h;
}

TEST_F(Arrastre, UnaSoltadaRechazadaLoDejaTodoComoEstaba) {
    int s = 0, destino = 0;
    ASSERT_TRUE(Eleccion(s, destino));
    const Horario antes = TomarHorario();
    Revisar("BNoPoner", [&] { Arrastrar(ListaSesiones[s].posicion, destino); });
    EXPECT_TRUE(TomarHorario() == antes);
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
    EXPECT_FALSE(ventana_->findChild<QToolButton*>("SpeedButtonUndo")->isEnabled());
}

TEST_F(Arrastre, MarcaFlechasYF9) {
    auto* marca = rejilla_->viewport()->findChild<QWidget*>("MarcaArrastre");
    ASSERT_NE(marca, nullptr);
    Raton(QEvent::MouseMove, Punto(2), Qt::NoButton);
    EXPECT_TRUE(marca->isVisible());
    const QRect donde = marca->geometry();
    Raton(QEvent::MouseMove, Punto(2 * nHoras + 2), Qt::NoButton);
    EXPECT_NE(marca->geometry(), donde) << "one mark, moved";

    // A press and a release on the same cell select it and change nothing.
    const Horario antes = TomarHorario();
    Raton(QEvent::MouseButtonPress, Punto(2));
    Raton(QEvent::MouseButtonRelease, Punto(2));
    EXPECT_TRUE(TomarHorario() == antes);
    EXPECT_EQ(marco_->ConfCelda->CeldaDia, 0);
    EXPECT_EQ(marco_->ConfCelda->CeldaFranja, 2);

    struct Caso {
        int tecla, dia, franja;
    } const casos[] = {{Qt::Key_F9, 0, 2}, {Qt::Key_Right, 1, 2}, {Qt::Key_Down, 1, 4}, {Qt::Key_Up, 1, 2}};
    for (const Caso& c : casos) {
        QKeyEvent e(QEvent::KeyPress, c.tecla, Qt::NoModifier);
        QApplication::sendEvent(rejilla_, &e);
        EXPECT_EQ(marco_->ConfCelda->CeldaDia, c.dia) << c.tecla;
        EXPECT_EQ(marco_->ConfCelda->CeldaFranja, c.franja) << c.tecla;
    }
    EXPECT_TRUE(TomarHorario() == antes);
}

TEST_F(Arrastre, EnLaVistaDeTodosLosProfesoresSeSueltaEnElDiaYLaHora) {
    marco_->findChild<QTabWidget*>("PageControl")->setCurrentIndex(3);
    rejilla_ = marco_->Rejilla(4);
    QApplication::processEvents();
    ASSERT_GT(NumFilasCuadro, 0);
    const int t = EntidadDeFila[0];
    const int D = 2 * nHoras;
    auto punto = [&](int slot) {
        QPointF punto;
        PuntoDe(slot, 4, 1, 3, punto);
        return punto;
    };
    int s = -1, libre = -1;
    auto mostrada = [&](int x) { return punto(x).x() < rejilla_->viewport()->width() - 10; };
    for (int x = 0; x < nDias * D && (s < 0 || libre < 0); x += 2) {
        const int v = ListaProfesores[t].ocupacion[x];
        if (s < 0 && v >= 0 && mostrada(x) && ListaSesiones[v].posicion == x && ListaSesiones[v].duracion == 2 &&
            ListaSesiones[v].parte == 0)
            s = v;
        else if (libre < 0 && v < 0 && mostrada(x))
            libre = x;
    }
    ASSERT_GE(s, 0);
    ASSERT_GE(libre, 0);
    const int origen = ListaSesiones[s].posicion;
    // Whatever the move displaces is accepted.
    GanchosDeMotor().DialogoVerCambios = [](DatosVerCambios& d) { return d.Imposible ? 2 : 1; };
    Raton(QEvent::MouseButtonPress, punto(origen));
    EXPECT_EQ(marco_->IndiceEntidad, t);
    Raton(QEvent::MouseButtonRelease, punto(libre));
    EXPECT_EQ(ListaSesiones[s].posicion, libre);
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
}

} // namespace

// After a drop the panel shows the session under the selected cell, on its session tab, as a press there would.
TEST_F(Arrastre, TrasSoltarElPanelMuestraLaSesionDeLaCelda) {
    for (const char* boton : {"BPoner", "BNoPoner"}) {
        SCOPED_TRACE(boton);
        int s = 0, destino = 0;
        ASSERT_TRUE(Eleccion(s, destino));
        const int ocupante = ListaProfesores[marco_->IndiceEntidad].ocupacion[destino];
        Revisar(boton, [&] { Arrastrar(ListaSesiones[s].posicion, destino); });
        const int esperada = std::string(boton) == "BPoner" ? s : ocupante;
        EXPECT_EQ(SesionActual, esperada);
        ASSERT_NE(FormInfoSesion, nullptr);
        auto* pc = FormInfoSesion->findChild<QTabWidget*>("PageControl");
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->currentWidget()->objectName(), "TabSesion");
        const int D = 2 * nHoras;
        const QString dh = QString::fromLatin1("D\xed"
                                               "a: %1, Hora: %2.0")
                               .arg(destino / D + 1)
                               .arg(destino % D / 2 + 1);
        EXPECT_EQ(FormInfoSesion->findChild<QLabel*>("labdh")->text(), dh);
    }
}

// The toolbar's fix, cut and paste keep their session in the panel (the refresh makes another one current).
TEST_F(Arrastre, FijarCortarYPegarDejanSuSesionEnElPanel) {
    int s = 0, destino = 0;
    ASSERT_TRUE(Eleccion(s, destino));
    const int origen = ListaSesiones[s].posicion;
    Raton(QEvent::MouseButtonPress, Punto(origen));
    Raton(QEvent::MouseButtonRelease, Punto(origen));
    auto pulsar = [&](const char* boton) { ventana_->findChild<QToolButton*>(boton)->click(); };
    const int D = 2 * nHoras;
    auto diaHora = [D](int slot) {
        return QString::fromLatin1("D\xed"
                                   "a: %1, Hora: %2.0")
            .arg(slot / D + 1)
            .arg(slot % D / 2 + 1);
    };
    struct Caso {
        const char* boton;
        int celda;
        QString dh;
    };
    const Caso casos[] = {{"SpeedButtonFijar", origen, diaHora(origen)},
                          {"SpeedButtonQuitar", origen, "Sin colocar"},
                          {"SpeedButtonPoner", destino, diaHora(destino)}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        if (c.celda != origen) {
            // Selecting the target picks up its ring; the paste places the stored one.
            Raton(QEvent::MouseButtonPress, Punto(c.celda));
            Raton(QEvent::MouseButtonRelease, Punto(c.celda));
            Revisar("BPoner", [&] { pulsar(c.boton); });
        } else {
            pulsar(c.boton);
        }
        EXPECT_EQ(SesionActual, s);
        ASSERT_NE(FormInfoSesion, nullptr);
        EXPECT_EQ(FormInfoSesion->findChild<QTabWidget*>("PageControl")->currentWidget()->objectName(), "TabSesion");
        EXPECT_EQ(FormInfoSesion->findChild<QLabel*>("labdh")->text(), c.dh);
    }
    EXPECT_EQ(ListaSesiones[s].posicion, destino);
}

// After a swap the panel shows what the selected cell holds now.
TEST_F(Arrastre, TrasIntercambiarElPanelMuestraLaSesionDeLaCelda) {
    int s = 0, destino = 0;
    ASSERT_TRUE(Eleccion(s, destino));
    const int origen = ListaSesiones[s].posicion;
    const int otra = ListaProfesores[marco_->IndiceEntidad].ocupacion[destino];
    Raton(QEvent::MouseButtonPress, Punto(origen));
    Raton(QEvent::MouseButtonRelease, Punto(origen));
    const int D = 2 * nHoras;
    GuionVentanas g;
    g.Cuando([] { return Visible("FormIntercambiar"); },
             [&] {
                 Visible<QSpinBox>("EdDia1")->setValue(origen / D + 1);
                 Visible<QSpinBox>("EdHora1")->setValue(origen % D / 2 + 1);
                 Visible<QSpinBox>("EdDia2")->setValue(destino / D + 1);
                 Visible<QSpinBox>("EdHora2")->setValue(destino % D / 2 + 1);
                 Pulsar("BOKdh");
             });
    g.Siempre([] { return Visible("FormVerCambios"); }, [] { PulsarEn("FormVerCambios", "BPoner"); });
    ventana_->findChild<QToolButton*>("SpeedButtonIntercambiar")->click();
    ASSERT_TRUE(g.Terminado());
    EXPECT_TRUE(EnMismaCadena(ListaProfesores[marco_->IndiceEntidad].ocupacion[origen], otra));
    EXPECT_EQ(SesionActual, ListaProfesores[marco_->IndiceEntidad].ocupacion[origen]);
    ASSERT_NE(FormInfoSesion, nullptr);
    EXPECT_EQ(FormInfoSesion->findChild<QTabWidget*>("PageControl")->currentWidget()->objectName(), "TabSesion");
}

// Counts the paint events of a widget.
class ContadorPintadas : public QObject {
public:
    int pintadas = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++pintadas;
        return false;
    }
};

// A drop in one window repaints the timetable of another open solution window.
TEST_F(Arrastre, UnCambioRepintaLasDemasVentanas) {
    ventana_->CrearMarcoSoluc();
    auto* flotante = qobject_cast<TMarcoSoluc*>(ventana_->MarcoSoluc(1));
    ASSERT_NE(flotante, nullptr);
    flotante->show();
    QApplication::processEvents();
    ASSERT_NE(flotante->RejillaActual, nullptr);
    marco_->activateWindow();
    int s = 0, destino = 0;
    ASSERT_TRUE(Eleccion(s, destino));
    ContadorPintadas contador;
    flotante->RejillaActual->viewport()->installEventFilter(&contador);
    QApplication::processEvents();
    contador.pintadas = 0;
    Revisar("BPoner", [&] { Arrastrar(ListaSesiones[s].posicion, destino); });
    ASSERT_EQ(ListaSesiones[s].posicion, destino);
    QApplication::processEvents();
    EXPECT_GT(contador.pintadas, 0);
    flotante->RejillaActual->viewport()->removeEventFilter(&contador);
}

namespace {

// A drop whose review offers "Poner desplazadas (&Generar)": the engine's run
// window opens for the sessions the drop lifted, and they are placed again.
TEST_F(Arrastre, PonerDesplazadasCorreYColocaLasLevantadas) {
    const int t = marco_->IndiceEntidad;
    const int* oc = ListaProfesores[t].ocupacion;
    const int semana = nDias * 2 * nHoras;
    // Search through the analysis alone, refusing every drop.
    const auto instalado = GanchosDeMotor().DialogoVerCambios;
    bool ofrece = false;
    GanchosDeMotor().DialogoVerCambios = [&ofrece](DatosVerCambios& d) {
        ofrece = !d.Imposible && TablaCombinaciones[COMB_APLICAR].numMovimientos > 2;
        return 2;
    };
    int s = -1, destino = -1;
    for (int x = 0; x < semana && destino < 0; x += 2) {
        const int v = oc[x];
        if (v < 0 || !Mostrada(x) || ListaSesiones[v].posicion != x || ListaSesiones[v].parte != 0 ||
            (ListaSesiones[v].estado & ESTADO_FIJA))
            continue;
        for (int y = 0; y < semana && destino < 0; y += 2) {
            if (y == x || !Mostrada(y)) continue;
            ofrece = false;
            EdicionEnCurso = ContextoEdicion{ListaProfesores, t, 0, 1};
            SoltarEnCelda(ListaProfesores, t, x / (2 * nHoras), x % (2 * nHoras), y / (2 * nHoras), y % (2 * nHoras));
            ASSERT_EQ(ListaSesiones[v].posicion, x);
            if (ofrece) s = v, destino = y;
        }
    }
    GanchosDeMotor().DialogoVerCambios = instalado;
    ASSERT_GE(s, 0) << "no drop displaces more than one ring";

    bool ejecucion = false;
    GuionVentanas g;
    g.Cuando([] { return FormVerCambios && Visible("BPonerDesplazadas"); }, [] { Pulsar("BPonerDesplazadas"); });
    g.Cuando([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    g.Siempre([&ejecucion] { return FormGenerar && FormGenerar->isVisible(); }, [&ejecucion] { ejecucion = true; });
    g.Siempre([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    InterfazDePrueba().Esperar("Sesiones desplazadas: ");
    auto sinColocar = [] {
        int n = 0;
        for (int i = 0; i <= UltimaSesion; ++i)
            n += ListaSesiones[i].linea < MaxAsignaturas && ListaSesiones[i].posicion < 0;
        return n;
    };
    const int antes = sinColocar();
    const int linea = ListaSesiones[s].linea;
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    ASSERT_EQ(InterfazDePrueba().Estados().back().rfind("Horario salvado en ", 0), 0u);
    Arrastrar(ListaSesiones[s].posicion, destino);
    EXPECT_TRUE(g.Terminado());
    EXPECT_TRUE(ejecucion);
    EXPECT_EQ(InterfazDePrueba().Estados().back().find("salvado"), std::string::npos)
        << InterfazDePrueba().Estados().back();
    EXPECT_EQ(EstadoFijo().find("salvado"), std::string::npos) << EstadoFijo();
    // The run numbers the sessions anew; the dragged ring stays where it was
    // dropped (fixed for the run only), every session of its line placed, and
    // the displaced ones placed again unless the message says some are not.
    bool enDestino = false;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].linea == linea) {
            EXPECT_GE(ListaSesiones[i].posicion, 0) << i;
            if (ListaSesiones[i].posicion != destino) continue;
            EXPECT_FALSE(ListaSesiones[i].estado & ESTADO_FIJA) << i;
            enDestino = true;
        }
    EXPECT_TRUE(enDestino);
    ASSERT_FALSE(InterfazDePrueba().Mensajes().empty());
    if (InterfazDePrueba().Mensajes().back().texto.find("Sin colocar: 0.") != std::string::npos) {
        EXPECT_EQ(sinColocar(), antes);
    }
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
}

} // namespace
