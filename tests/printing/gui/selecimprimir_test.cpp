// The print selection dialog and the print command of the timetable views,
// driven by their widgets' names.

#include "fixtures/impresion_prueba.h"
#include "model/modelo.h"
#include "model/confcelda.h"
#include "printing/gui/imprimirhorarios.h"
#include "printing/gui/selecasig.h"
#include "printing/gui/selecimprimir.h"
#include "printing/impresion.h"
#include "support/esperar_prueba.h"
#include "support/guion_ventanas_prueba.h"
#include "support/interfaz_prueba.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The pages of a preview once it has laid them out.
int PaginasDeVista(QPrintPreviewDialog* vista) {
    // Page count stays at zero until the preview widget has laid the report out, so the count is
    // read only after waiting for it to become positive.
    auto* w = vista->findChild<QPrintPreviewWidget*>();
    EsperarA([w] { return w && w->pageCount() > 0; }, "the preview's pages");
    return w->pageCount();
}

// Fixture for all the tests below: it opens the placed school and puts the global cell
// configurations back to their defaults, since the dialogs write their choices into those globals
// and one test would otherwise see another's.
class SelecImprimir : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs against a school
        // that did not open.
        ASSERT_TRUE(escuela_.Abierto());
        // Views count from 1 to NumVistas in this call, whereas ModeloCelda below is indexed from
        // 0.
        for (int m = 0; m < NumModelos; ++m)
            for (int v = 1; v <= NumVistas; ++v)
                PonerConfCeldaDefecto(v, m, 0);
        // Every view uses model 0, the one the tests read back through ConfCeldaDe(..., 0).
        for (int v = 0; v < NumVistas; ++v)
            ModeloCelda[v] = 0;
    }
    void TearDown() override { LiberarFuentesConfCeldas(); }

    // The teacher view on AGU.
    static EstadoVistaImpresion VistaProfesor() {
        EstadoVistaImpresion e;
        e.vista = VistaProf;
        e.abrevActual[0] = "AGU";
        return e;
    }

    // Runs `accion` on every modal window that opens while `orden` runs.
    static void ConVentanas(const std::function<void(QWidget*)>& accion, const std::function<void()>& orden) {
        // Remembers the last window handled. QPointer turns null when that window is destroyed, so
        // a later window allocated at the same address still counts as new.
        QPointer<QWidget> ultima;
        GuionVentanas g(SegundosEspera);
        // The condition holds once per change of modal window: a window that stays open is not
        // handled again, but one that becomes modal again after another had its turn is.
        g.Siempre([&] { return Modal() && Modal() != ultima; },
                  [&] {
                      // Recorded before the action runs, because the action may click a button
                      // that opens a further modal window, and that one must be compared with this
                      // one.
                      ultima = Modal();
                      accion(ultima);
                  });
        // The script has to be in place first: the command blocks in its modal windows and returns
        // only when the script has closed them.
        orden();
    }

    InstitutoColocado escuela_;
};

// Finds a descendant at any depth by type and object name. A miss is recorded under the widget's
// name without stopping the test, and null is returned.
template <class T> T* Hijo(QWidget* w, const char* nombre) {
    T* h = w->findChild<T*>(nombre);
    EXPECT_NE(h, nullptr) << nombre;
    return h;
}

// Delivers the event synchronously, so its effects can be checked on the next line. On release the
// left button is the one that changed but is no longer held, hence the empty button set.
void Raton(QWidget* w, QEvent::Type tipo, QPoint p) {
    const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(tipo, p, w->mapToGlobal(p), Qt::LeftButton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The page header's designer: an element placed with the mouse is stored
// by OK; the product label returns to its place after a drag.
TEST_F(SelecImprimir, CabeceraColocaUnElementoYDevuelveLosFijos) {
    TFormSelecImprimir d(VistaProf);
    d.show();
    // A reference to the stored configuration, not a copy: the same variable shows the state
    // before OK and what OK wrote.
    RegConfCelda& reg = ConfCeldaDe(VistaProf, 0);
    // Walking downwards without stopping leaves the lowest free slot, marked by the code ".". With
    // slots 5 and 9 free, libre is first 9 and ends as 5.
    int libre = -1;
    for (int i = NumElementosPagina - 1; i >= 0; --i)
        if (std::strcmp(reg.CodigoPagina[i], ".") == 0) libre = i;
    ASSERT_GE(libre, 0);
    QWidget* panel = Hijo<QWidget>(&d, "PanelCelda");
    // The button picks the element and the click on the panel then places it; the position 402, 13
    // is expected back unchanged in the free slot.
    Hijo<QPushButton>(&d, "BLogo2")->click();
    Raton(panel, QEvent::MouseButtonPress, QPoint(402, 13));
    Raton(panel, QEvent::MouseButtonRelease, QPoint(402, 13));
    // The tutor has no text in the teacher view.
    EXPECT_FALSE(Hijo<QPushButton>(&d, "BTutor")->isEnabled());

    int zvr = -1;
    for (int i = 0; i < NumElementosPagina; ++i)
        if (std::strcmp(reg.CodigoPagina[i], "ZVR") == 0) zvr = i;
    ASSERT_GE(zvr, 0);
    // Copied by value, so the comparisons after the drag use the original position.
    const RectElemento antes = reg.RectPagina[zvr];
    // Three pixels in from the corner, so that the press lands on the element itself.
    const QPoint dentro(antes.Izq + 3, antes.Arriba + 3);
    Raton(panel, QEvent::MouseButtonPress, dentro);
    Raton(panel, QEvent::MouseMove, dentro + QPoint(40, 20));
    Raton(panel, QEvent::MouseButtonRelease, dentro + QPoint(40, 20));
    // Checked on the dialog's own surface before OK; the stored rectangle is checked separately
    // after it.
    EXPECT_EQ(d.Superficie().elementos[static_cast<std::size_t>(zvr)].rect.x, antes.Izq);

    Hijo<QPushButton>(&d, "BOK")->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_STREQ(reg.CodigoPagina[libre], "Log2");
    EXPECT_EQ(reg.RectPagina[libre].Izq, 402);
    EXPECT_EQ(reg.RectPagina[libre].Arriba, 13);
    EXPECT_EQ(reg.RectPagina[zvr].Izq, antes.Izq);
}

TEST_F(SelecImprimir, OKGuardaOpcionesYMedidas) {
    TFormSelecImprimir d(VistaProf);
    Hijo<QCheckBox>(&d, "CBUnoSolo")->setChecked(true);
    Hijo<QCheckBox>(&d, "CBColor")->setChecked(true);
    // The decimal comma must be understood: "7,5" is stored as 7.5.
    Hijo<QLineEdit>(&d, "EditMargenIzq")->setText("7,5");
    Hijo<QLineEdit>(&d, "EditColumnas")->setText("2");
    Hijo<QPushButton>(&d, "BOK")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const RegConfCelda& reg = ConfCeldaDe(VistaProf, 0);
    EXPECT_EQ(reg.UnSoloHorario, 1);
    // Only this bit is tested, as Color may carry others.
    EXPECT_EQ(reg.Color & 2, 2);
    EXPECT_FLOAT_EQ(reg.MargenIzq, 7.5f);
    EXPECT_EQ(reg.Columnas, 2);
}

TEST_F(SelecImprimir, MargenNoNumericoNoEscribeNada) {
    TFormSelecImprimir d(VistaProf);
    Hijo<QCheckBox>(&d, "CBBorrador")->setChecked(true);
    Hijo<QLineEdit>(&d, "EditMargenInf")->setText("diez");
    // Announced before the click, since the click is what brings up the message containing the
    // rejected text.
    InterfazDePrueba().Esperar("diez");
    Hijo<QPushButton>(&d, "BOK")->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    const RegConfCelda& reg = ConfCeldaDe(VistaProf, 0);
    // A rejected margin holds back the whole form: the ticked box was valid, yet it is not stored
    // either.
    EXPECT_EQ(reg.Borrador, 0);
    // This 10 is the default set in SetUp, not a reading of the typed word.
    EXPECT_FLOAT_EQ(reg.MargenInf, 10.0f);
}

TEST_F(SelecImprimir, PapelApaisadoCambiaAnchoYAlto) {
    TFormSelecImprimir d(VistaGrupo);
    Hijo<QAbstractButton>(&d, "RBApaisado")->click();
    // Landscape A4: the longer side, 297, becomes the width.
    EXPECT_EQ(Hijo<QLineEdit>(&d, "EditAncho")->text(), "297");
    EXPECT_EQ(Hijo<QLineEdit>(&d, "EditAlto")->text(), "210");
    EXPECT_TRUE(Hijo<QWidget>(&d, "EdDepart")->isHidden());
}

TEST_F(SelecImprimir, CancelarNoImprime) {
    int previas = 0;
    // The preview branch is there so that an unexpected preview is counted and closed rather than
    // left blocking the test.
    ConVentanas(
        [&](QWidget* w) {
            if (qobject_cast<QPrintPreviewDialog*>(w)) {
                ++previas;
                w->close();
            } else if (auto* b = w->findChild<QPushButton*>("BCancelar")) {
                b->click();
            }
        },
        [] { ImprimirHorarios(VistaProfesor()); });
    EXPECT_EQ(previas, 0);
}

TEST_F(SelecImprimir, LaVistaPreviaMuestraLasPaginasElegidas) {
    struct Caso {
        const char* abrev;
        bool unoSolo;
        int paginas;
    };
    // With one timetable per page, three teachers give 3 pages. Without it two share a page, so
    // two teachers give 1 page and three give 2.
    for (const Caso& c : {Caso{"AGU,ALB,ALV", true, 3}, Caso{"AGU,ALB", false, 1}, Caso{"AGU,ALB,ALV", false, 2}}) {
        // Stays at -1 if no preview ever opens, which no expected count matches.
        int paginas = -1;
        ConVentanas(
            [&](QWidget* w) {
                if (auto* vista = qobject_cast<QPrintPreviewDialog*>(w)) {
                    // Deferred to the preview's event loop, so the wait for its pages does not run
                    // inside the script's callback. Capturing paginas by reference works because
                    // the print command does not return before the preview closes.
                    QTimer::singleShot(0, vista, [vista, &paginas] {
                        paginas = PaginasDeVista(vista);
                        vista->reject();
                    });
                } else if (w->findChild<QPushButton*>("BOK")) {
                    // Replaces the abbreviation that came with the view's state, so each case
                    // prints its own list.
                    w->findChild<QLineEdit*>("EdAbrevHorarios")->setText(c.abrev);
                    w->findChild<QCheckBox*>("CBUnoSolo")->setChecked(c.unoSolo);
                    w->findChild<QPushButton*>("BOK")->click();
                }
            },
            [] { ImprimirHorarios(VistaProfesor()); });
        EXPECT_EQ(paginas, c.paginas) << c.abrev;
    }
}

// Choices that leave no timetable to print are told; no empty preview opens.
TEST_F(SelecImprimir, SinHorariosQueImprimirNoHayVistaPrevia) {
    // Both print commands share a signature, so one loop covers the single timetables and the
    // sheet of all teachers.
    const struct {
        int vista;
        void (*orden)(const EstadoVistaImpresion&, QWidget*);
    } casos[] = {{VistaProf, ImprimirHorarios}, {VistaProfes, ImprimirCuadroHorarios}};
    for (const auto& c : casos) {
        EstadoVistaImpresion estado;
        estado.vista = c.vista;
        int previas = 0;
        // Announced in each round, as each command is expected to give its own message.
        InterfazDePrueba().Esperar("imprimir con las opciones");
        ConVentanas(
            [&](QWidget* w) {
                if (qobject_cast<QPrintPreviewDialog*>(w)) {
                    ++previas;
                    w->close();
                } else if (auto* ok = w->findChild<QPushButton*>("BOK")) {
                    w->findChild<QLineEdit*>("EdAbrevHorarios")->setText("ZZZ");
                    ok->click();
                }
            },
            [&] { c.orden(estado, nullptr); });
        EXPECT_EQ(previas, 0) << c.vista;
    }
}

// The preview offers printing but no page set-up or orientation of its own:
// the report's paper was chosen in the selection dialog.
TEST_F(SelecImprimir, LaVistaPreviaNoOfreceOtroPapel) {
    QStringList visibles, ocultas;
    ConVentanas(
        [&](QWidget* w) {
            if (auto* vista = qobject_cast<QPrintPreviewDialog*>(w)) {
                QTimer::singleShot(0, vista, [vista, &visibles, &ocultas] {
                    // Sorts the texts of all the preview's actions by visibility, taken while the
                    // window is still open.
                    for (QAction* a : vista->findChildren<QAction*>())
                        (a->isVisible() ? visibles : ocultas) << a->text();
                    vista->reject();
                });
            } else if (auto* ok = w->findChild<QPushButton*>("BOK")) {
                ok->click();
            }
        },
        [] { ImprimirHorarios(VistaProfesor()); });
    // The texts are looked up in Qt's own translation context, so the comparison also holds when
    // the interface is translated.
    EXPECT_TRUE(visibles.contains(QCoreApplication::translate("QPrintPreviewDialog", "Print")));
    for (const char* t : {"Portrait", "Landscape", "Page setup"}) {
        const QString texto = QCoreApplication::translate("QPrintPreviewDialog", t);
        EXPECT_FALSE(visibles.contains(texto)) << t;
        // Requiring the text among the hidden actions proves that it names a real action; the
        // check above alone would also pass if the text matched nothing.
        EXPECT_TRUE(ocultas.contains(texto)) << t;
    }
}

} // namespace

namespace {

TEST_F(SelecImprimir, HojaDeTodosLosProfesoresEnVistaPrevia) {
    EstadoVistaImpresion estado;
    estado.vista = VistaProfes;
    // A global that SetUp does not assign directly, so the test sets its own starting value.
    NumFilasCuadro = 0;
    int paginas = -1;
    ConVentanas(
        [&](QWidget* w) {
            if (auto* vista = qobject_cast<QPrintPreviewDialog*>(w)) {
                QTimer::singleShot(0, vista, [vista, &paginas] {
                    paginas = PaginasDeVista(vista);
                    vista->reject();
                });
            } else if (w->findChild<QPushButton*>("BOK")) {
                // The one-per-page choice is not offered for the sheet of all teachers.
                EXPECT_TRUE(w->findChild<QWidget*>("CBUnoSolo")->isHidden());
                w->findChild<QPushButton*>("BOK")->click();
            }
        },
        [&] { ImprimirCuadroHorarios(estado); });
    EXPECT_GE(paginas, 5); // a page per day at least: the week is wider than A4
}

} // namespace

namespace {

TEST_F(SelecImprimir, HorarioDeAsignaturaEnVistaPrevia) {
    // Any subject of the loaded school will do, so the first is taken; its abbreviation is held as
    // Latin-1 bytes.
    const QString abrev = QString::fromLatin1(ListaNombresAsig[0].ABREV);
    int paginas = -1;
    ConVentanas(
        [&](QWidget* w) {
            if (auto* vista = qobject_cast<QPrintPreviewDialog*>(w)) {
                QTimer::singleShot(0, vista, [vista, &paginas] {
                    paginas = PaginasDeVista(vista);
                    vista->reject();
                });
            } else if (auto* combo = w->findChild<QComboBox*>("wwDBLookupComboDlgNomAsg")) {
                combo->setEditText(abrev);
                // The preview opens from the button: click it outside this timer's slot.
                QPushButton* ok = w->findChild<QPushButton*>("BOK");
                QTimer::singleShot(0, ok, [ok] { ok->click(); });
            }
        },
        [] {
            // Created inside the command, so the script is already watching when exec() makes the
            // dialog modal.
            TFormSelecAsig d;
            d.exec();
        });
    EXPECT_EQ(paginas, 1);
}

} // namespace
