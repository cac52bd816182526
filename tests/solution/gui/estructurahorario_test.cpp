// The week's structure changed on the solved sample as a user does it:
// "Datos > Parámetros generales", "Cambiar la estructura del horario", a
// period or a day picked and "Insertar" or "Eliminar" clicked. Every day keeps
// its column and header, the frame stays one the general parameters accept,
// and the placed sessions stay placed, in the model and in the saved file.

#include "engine/estadogeneracion.h"
#include "model/modelo.h"
#include "platform/conexion.h"
#include "platform/texto.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "solution/gui/ventana_solucion_prueba.h"
#include "support/combo_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/ventanas_generacion_prueba.h"

#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

bool Cruzan(const RectPuntos& a, const RectPuntos& b) {
    return a.izq < b.der && b.izq < a.der && a.arriba < b.abajo && b.arriba < a.abajo;
}

// What a box covers once painted, whichever way its corners were given.
RectPuntos Cubierto(const RectPuntos& r) {
    return {std::min(r.izq, r.der), std::min(r.arriba, r.abajo), std::max(r.izq, r.der), std::max(r.arriba, r.abajo)};
}

// The placed session records, every part of a block counted, as the saved file holds them.
int PartesColocadas() {
    int n = 0;
    for (int i = 0; i <= UltimaSesion; ++i)
        n += ListaSesiones[i].posicion >= 0;
    return n;
}

class EstructuraHorario : public VentanaSolucionPrueba {
protected:
    // The structure dialog of the general parameters: `numero` picked in
    // `combo` and `boton` clicked.
    void Cambiar(const char* combo, const char* numero, const char* boton) {
        GuionVentanas g;
        g.Cuando([] { return Visible("FormParaGen"); }, [] { ClicEn("FormParaGen", "BEstructHor"); });
        g.Cuando([] { return Visible("FormModifEstructHorario"); },
                 [=] {
                     ASSERT_NO_FATAL_FAILURE(ElegirEnCombo(Visible<QComboBox>(combo), numero));
                     ClicEn("FormModifEstructHorario", boton);
                 });
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MParametrosGenerales"));
        ASSERT_TRUE(g.Terminado());
    }
    // The general parameters opened and closed with OK: an overlapping
    // frame would bring a message the test double refuses, and the dialog back.
    void AceptarParametros() {
        GuionVentanas g;
        g.Cuando([] { return Visible("FormParaGen"); }, [] { ClicEn("FormParaGen", "BOK"); });
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MParametrosGenerales"));
        ASSERT_TRUE(g.Terminado());
        ASSERT_EQ(Visible("FormParaGen"), nullptr);
    }
    TMarcoSoluc* Marco() { return qobject_cast<TMarcoSoluc*>(ventana_->MarcoSolucActual()); }
    // A click on the header of the solution window's tab `tab`; its grid.
    RejillaSolucion* PulsarPestana(const char* tab, int vista) {
        auto* pestanas = Marco()->findChild<QTabWidget*>("PageControl");
        QWidget* pagina = Marco()->findChild<QWidget*>(tab);
        EXPECT_TRUE(pestanas && pagina) << tab;
        if (!pestanas || !pagina) return nullptr;
        QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {},
                          pestanas->tabBar()->tabRect(pestanas->indexOf(pagina)).center());
        EXPECT_EQ(pestanas->currentWidget(), pagina) << tab;
        QApplication::processEvents();
        return Marco()->Rejilla(vista);
    }
    static std::set<std::string> NombresDeDias() {
        std::set<std::string> n;
        for (int d = 0; d < nDias; ++d)
            n.insert(TextoFijo(NombresDias[d], sizeof NombresDias[0]));
        return n;
    }
    // Every teacher's timetable, walked with the navigator: each day's header
    // is written and nothing drawn after it covers it, and every box stands upright.
    void ComprobarHorarios() {
        RejillaSolucion* rejilla = PulsarPestana("TabProfe", VISTA_PROF);
        ASSERT_NE(rejilla, nullptr);
        QTest::mouseClick(Marco()->findChild<QToolButton*>("wwDBNavigatorProfFirstButton"), Qt::LeftButton);
        const std::set<std::string> dias = NombresDeDias();
        ASSERT_EQ(dias.size(), static_cast<std::size_t>(nDias));
        for (int vistos = 0; vistos <= NumProfesores; ++vistos) {
            const int profesor = Marco()->IndiceEntidad;
            SCOPED_TRACE(ListaProfesores[profesor].ABREV);
            rejilla->ConstruirLista();
            const std::vector<ElementoDibujo>& l = rejilla->UltimaLista().elementos;
            std::set<std::string> aLaVista;
            for (std::size_t i = 0; i < l.size(); ++i) {
                const ElementoDibujo& e = l[i];
                if (e.tipo == TipoElemento::Caja) {
                    EXPECT_GE(e.rect.Alto(), 0);
                    EXPECT_GE(e.rect.Ancho(), 0);
                }
                if (e.tipo != TipoElemento::Texto || !dias.count(e.texto)) continue;
                bool tapado = false;
                for (std::size_t j = i + 1; j < l.size() && !tapado; ++j)
                    tapado = l[j].tipo == TipoElemento::Caja && l[j].conRelleno && Cruzan(Cubierto(l[j].rect), e.rect);
                if (!tapado) aLaVista.insert(e.texto);
            }
            EXPECT_EQ(aLaVista, dias);
            QTest::mouseClick(Marco()->findChild<QToolButton*>("wwDBNavigatorProfNextButton"), Qt::LeftButton);
            if (Marco()->IndiceEntidad == profesor) return;
        }
        ADD_FAILURE() << "the navigator did not reach the last teacher";
    }
    // The overview of all teachers: the labels of its header stand apart.
    void ComprobarCuadro() {
        RejillaSolucion* rejilla = PulsarPestana("TabProfes", VISTA_PROFES);
        ASSERT_NE(rejilla, nullptr);
        rejilla->ConstruirLista();
        const double cabecera = Marco()->Geometria().altos[0] * PuntosPorPixel;
        std::vector<RectPuntos> etiquetas;
        for (const ElementoDibujo& e : rejilla->UltimaLista().elementos)
            if (e.tipo == TipoElemento::Texto && e.rect.abajo <= cabecera + 1) etiquetas.push_back(e.rect);
        ASSERT_GT(etiquetas.size(), static_cast<std::size_t>(2 * nDias));
        for (std::size_t i = 0; i < etiquetas.size(); ++i)
            for (std::size_t j = i + 1; j < etiquetas.size(); ++j)
                EXPECT_FALSE(Cruzan(etiquetas[i], etiquetas[j])) << i << " " << j;
    }
};

TEST_F(EstructuraHorario, CadaDiaSigueDibujadoYElMarcoValido) {
    ASSERT_NO_FATAL_FAILURE(Generar());
    const int colocadas = PartesColocadas();
    ASSERT_GT(colocadas, 400);
    struct Paso {
        const char* combo;
        const char* numero;
        const char* boton;
        int dias, horas;
    };
    const Paso pasos[] = {
        {"CBHora", "1", "BInsertarHora", 5, 7},
        {"CBHora", "1", "BEliminarHora", 5, 6},
        {"CBDia", "2", "BInsertarDia", 6, 6},
        {"CBDia", "2", "BEliminarDia", 5, 6},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(std::string(p.boton) + " " + p.numero);
        ASSERT_NO_FATAL_FAILURE(Cambiar(p.combo, p.numero, p.boton));
        ASSERT_EQ(nDias, p.dias);
        ASSERT_EQ(nHoras, p.horas);
        // The new period or day is empty: nothing is lifted (a block the new
        // period lands on is placed again in single periods).
        EXPECT_EQ(PartesColocadas(), colocadas);
        ASSERT_NO_FATAL_FAILURE(ComprobarHorarios());
        ASSERT_NO_FATAL_FAILURE(ComprobarCuadro());
        ASSERT_NO_FATAL_FAILURE(AceptarParametros());
        if (p.horas != 7) continue;

        // Saved: the new period follows the sixth (13:35, 55 minutes) in the file, and the solution with it.
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
        EXPECT_EQ(LeerSol(RutaDocumento).colocadas, colocadas);
        ConexionSQLite con(RutaDocumento);
        ASSERT_TRUE(con.Abrir());
        SentenciaSQL horas = con.Preparar("SELECT nHoras FROM CONFIG");
        ASSERT_TRUE(horas.Siguiente());
        EXPECT_EQ(horas.Entero(0), 7);
        SentenciaSQL septima = con.Preparar("SELECT HORA, DURA FROM Horat1 ORDER BY rowid LIMIT 1 OFFSET 6");
        ASSERT_TRUE(septima.Siguiente());
        EXPECT_EQ(septima.Texto(0) + "/" + septima.Texto(1), "14:30/55");
    }
}

} // namespace
