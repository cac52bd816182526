// A timetable merged from two solved copies of the sample school, driven as a
// user does: "Combinar horarios" from the menu, its wizard's buttons and the
// general parameters pressed, then a click into the timetable, which
// rebuilds the sessions (automatic reorganisation), a save and a reopen.

#include "engine/estadogeneracion.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "solution/gui/ventana_solucion_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/kit_ventanas_prueba.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// Merges a solved timetable with a copy of itself through the wizard and follows the session
// counts through the merge, the first click, a save and a reopen. The numbers of the single
// timetable are taken first, from memory and from its file, and each later stage must show exactly
// twice as many. Comprobar counts the sessions in memory, and PulsarHorario makes the click that
// rebuilds them. PulsarHorario needs a document whose sessions are still waiting for that rebuild,
// so it is called once after the merge and once after the reopen.
class HorarioCombinado : public VentanaSolucionPrueba {
protected:
    // A click on the teacher tab's header, then on the first teacher's Monday, period 1.
    void PulsarHorario() {
        ASSERT_EQ(SesionesAlDia, 0) << "the opened document's sessions wait for their rebuild";
        // Merging and opening both load another document, so the window and its grid are fetched
        // again instead of relying on the pointers set earlier.
        marco_ = qobject_cast<TMarcoSoluc*>(ventana_->MarcoSolucActual());
        ASSERT_NE(marco_, nullptr);
        auto* pestanas = marco_->findChild<QTabWidget*>("PageControl");
        QWidget* profes = marco_->findChild<QWidget*>("TabProfe");
        ASSERT_TRUE(pestanas && profes);
        QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {},
                          pestanas->tabBar()->tabRect(pestanas->indexOf(profes)).center());
        ASSERT_EQ(pestanas->currentWidget(), profes) << "the teachers' tab";
        rejilla_ = marco_->Rejilla(1);
        ASSERT_NE(rejilla_, nullptr);
        // The grid is assigned and its tab is in front before this click, which must land on a
        // visible cell.
        QTest::mouseClick(rejilla_->viewport(), Qt::LeftButton, {}, Punto(0).toPoint());
        QApplication::processEvents();
        ASSERT_EQ(SesionesAlDia, 1) << "the click rebuilt the sessions";
    }
    // Every session of both timetables, placed; the second's records (one a
    // period, `registros` in each) in periods 7 to 12.
    void Comprobar(const CuentaSesiones& resuelta, int registros) {
        const CuentaSesiones c = ContarSesiones();
        EXPECT_EQ(c.total, 2 * resuelta.total);
        EXPECT_EQ(c.colocadas, 2 * resuelta.colocadas);
        int tarde = 0;
        // The remainder is the offset within the day, at two steps per period. With nHoras at 12 a
        // day has 24 steps and period 7 begins at step 12, so an offset of nHoras or more lies in
        // the second timetable's half.
        for (int k = 0; k <= UltimaSesion; ++k)
            if (ListaSesiones[k].posicion >= 0 && ListaSesiones[k].posicion % (2 * nHoras) >= nHoras) ++tarde;
        EXPECT_EQ(tarde, registros);
    }
};

TEST_F(HorarioCombinado, UnClicEnElHorarioConservaLasSesionesDeAmbos) {
    ASSERT_NO_FATAL_FAILURE(Generar());
    // The rebuild on the first click depends on this setting, so the test makes sure of it before
    // doing anything else.
    ASSERT_EQ(ReorganizarAutomat, 1);
    const CuentaSesiones resuelta = ContarSesiones();
    ASSERT_GT(resuelta.colocadas, 400);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    const std::string uno = RutaDocumento;
    const CuentaSesiones solUno = LeerSol(uno);
    // With no unplaced record in the file, `colocadas` is also the number of records the second
    // timetable must bring to the late periods.
    ASSERT_EQ(solUno.colocadas, solUno.total);
    // The copy gets a folder and a name of its own, so the wizard is given two distinct documents.
    const std::string dos = UnirRuta(NuevaCarpetaPrueba("copia"), "instituto2.dat");
    std::filesystem::copy_file(uno, dos);

    // The file answers are queued in the order in which the wizard asks: the first goes to
    // BHorario1 and the second to BHorario2.
    InterfazDePrueba().ResponderArchivo(uno);
    InterfazDePrueba().ResponderArchivo(dos);
    {
        GuionVentanas g;
        // The menu command opens windows that wait for input, so the three steps are registered
        // beforehand, each with the condition that tells when its page or window has appeared.
        g.Cuando([] { return Visible("FormAsistenteFundirHorarios"); },
                 [] {
                     ClicEn("FormAsistenteFundirHorarios", "BHorario1");
                     ClicEn("FormAsistenteFundirHorarios", "BHorario2");
                     ClicEn("FormAsistenteFundirHorarios", "BSiguiente");
                 });
        g.Cuando([] { return Visible("Panel2"); }, [] { ClicEn("FormAsistenteFundirHorarios", "BSiguiente"); });
        g.Cuando([] { return Visible("FormParaGen"); }, [] { ClicEn("FormParaGen", "BOK"); });
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAsistenteCombinarHorarios"));
        ASSERT_TRUE(g.Terminado());
    }
    ASSERT_TRUE(DatosCargados);
    // The periods of the two timetables are laid one after the other: six from each give a day of
    // twelve.
    ASSERT_EQ(nHoras, 12);
    {
        SCOPED_TRACE("combinado");
        // The counts are checked both before and after the click, so a failure tells whether the
        // merge or the rebuild lost the sessions.
        Comprobar(resuelta, solUno.colocadas);
    }
    ASSERT_NO_FATAL_FAILURE(PulsarHorario());
    {
        SCOPED_TRACE("tras el primer clic");
        Comprobar(resuelta, solUno.colocadas);
    }

    // "Salvar horario" asks a name for the new document.
    const std::string combinado = UnirRuta(NuevaCarpetaPrueba("combinado"), "combinado.dat");
    InterfazDePrueba().ResponderArchivo(combinado);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    // The file is compared with the file of the single timetable, since its records need not be
    // counted the same way as the sessions in memory.
    const CuentaSesiones salvada = LeerSol(combinado);
    EXPECT_EQ(salvada.total, 2 * solUno.total);
    EXPECT_EQ(salvada.colocadas, 2 * solUno.colocadas);

    // Saving used up the earlier answer, so the same path is queued again for opening.
    InterfazDePrueba().ResponderArchivo(combinado);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
    ASSERT_TRUE(DatosCargados);
    ASSERT_NO_FATAL_FAILURE(PulsarHorario());
    SCOPED_TRACE("abierto de nuevo y pulsado");
    Comprobar(resuelta, solUno.colocadas);
}

} // namespace
