// The report tabs of the solution window: filling their tables from the
// model and the commands of their context menus.
#include "engine/generacion.h"
#include "model/modulo.h"
#include "platform/gui/controles.h"
#include "platform/gui/rejilladatos.h"
#include "platform/interfaz.h"
#include "solution/edicion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/selecclip.h"
#include "solution/listados.h"
#include "solution/textocelda.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTabWidget>

#include <cctype>
#include <cstdlib>

namespace {

// The data-module table of report k, in the order of the window's report grids.
TablaDatos* TablaDeInforme(int k) {
    if (!DataMod) return nullptr;
    // Built after the null check because every entry is a member of DataMod. Position k must agree
    // with NombresTabla, numeracionInforme, Claves and the window's informes_.
    TablaDatos* tablas[11] = {&DataMod->TablaSinColocar, &DataMod->TablaColocadas, &DataMod->TablaFijas,
                              &DataMod->TablaMarcadas,   &DataMod->TablaReasig,    &DataMod->TablaNoProhib,
                              &DataMod->TablaNoPref,     &DataMod->TablaNoAlter,   &DataMod->TablaInfoProf,
                              &DataMod->TablaProfDisp,   &DataMod->TablaAulasDisp};
    // A null result doubles as the range check: LlenarInforme returns on it before it indexes
    // Claves, and SesionDeFila turns it into -1.
    return k >= 0 && k < 11 ? tablas[k] : nullptr;
}

// These names are the first half of ClaveOrdenInforme. Sorting report 0 by NUM gives
// TablaSinColocarNUM, which cannot be mistaken for NUM in another report.
const char* const NombresTabla[11] = {"TablaSinColocar", "TablaColocadas", "TablaFijas",    "TablaMarcadas",
                                      "TablaReasig",     "TablaNoProhib",  "TablaNoPref",   "TablaNoAlter",
                                      "TablaInfoProf",   "TablaProfDisp",  "TablaAulasDisp"};

// The numbering of the sessions each report table was last filled under
// (-1: never): its rows name their sessions by those numbers.
int numeracionInforme[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

const char* const Claves[11] = {"sincolocar", "colocadas", "fijas",    "marcadas", "libres",   "noprohib",
                                "nopref",     "noalter",   "infoprof", "profdisp", "aulasdisp"};

// Report k (0 to 7) as the core names it.
InformeSesiones Informe(int k) {
    // There is no range check here, so k must be 0 to 7; LlenarInforme calls this under k < 8. The
    // order follows the first eight tables of TablaDeInforme.
    static const InformeSesiones orden[8] = {
        InformeSesiones::SinColoc, InformeSesiones::Coloc,    InformeSesiones::Fijas,    InformeSesiones::Marcadas,
        InformeSesiones::Reasig,   InformeSesiones::NoProhib, InformeSesiones::NoPrefer, InformeSesiones::NoAlter};
    return orden[k];
}

} // namespace

// Rewrites the data behind report k. The table stays closed while its rows are written on the
// temporary connection and is then opened again in NUM order. The numbering recorded on the way
// lets SesionDeFila tell whether the rows still fit the sessions.
void TMarcoSoluc::LlenarInforme(int k) {
    TablaDatos* t = TablaDeInforme(k);
    if (!t) return;
    std::string error;
    bool ok = true;
    {
        const RelojEspera reloj;
        NombreInforme = Claves[k];
        RellenandoInforme = 1;
        t->DesactivarControles();
        t->Cerrar();
        // Reports 0 to 7 list sessions, 8 holds the teachers' information, and 9 and 10 show
        // availability: k == 9 passes true for TablaProfDisp, while 10 passes false for
        // TablaAulasDisp.
        if (k < 8)
            ok = EscribirInformeSesiones(DataMod->FDConnectionTemp, Informe(k), &error);
        else if (k == 8)
            ok = EscribirInfoProf(DataMod->FDConnectionTemp, &error);
        else
            ok = EscribirDisponibilidad(DataMod->FDConnectionTemp, k == 9, &error);
        numeracionInforme[k] = NumeracionSesiones;
        t->FijarIndice("NUM");
        t->Abrir();
        t->ActivarControles();
        ConfigurarRejillasInformes();
        if (RejillaDatos* r = informes_[k]; r && r->Modelo() && k < 8) {
            // Day names differ in width: the day-and-hour column takes its longest text.
            const int c = r->Modelo()->ColumnaDeCampo("DIAHORA");
            if (c >= 0) r->resizeColumnToContents(c);
        }
        if (k == 8 && pieInfoProf_) {
            // Format 'g' with 15 digits drops trailing zeros and follows the local decimal sign,
            // so 12.5 shows as 12,5 where a comma is used. The gap total goes through
            // QString::number, which ignores the locale.
            const QLocale local;
            // Teachers' hours, not sessions: a session of several teachers or periods counts for each.
            pieInfoProf_->setText(QString::fromLatin1("Horas puestas: %1    Horas sin poner: %2    Horas de hueco: %3")
                                      .arg(local.toString(TotalPuestasProf, 'g', 15),
                                           local.toString(TotalSinPonerProf, 'g', 15),
                                           QString::number(TotalHuecosProf)));
        }
        RellenandoInforme = 0;
    }
    if (!ok) Mensaje(error, TituloAtencion, MB_OK | MB_ICONSTOP);
}

// Maps tabs to report numbers: outer tabs 6 and 7 are reports 0 and 1, and outer tab 8 holds inner
// tabs that start at report 2, so its inner tab 3 is report 5. Other tabs give -1.
int TMarcoSoluc::InformeActivo() const {
    if (!pageControl_) return -1;
    const int i = pageControl_->currentIndex();
    if (i == 6 || i == 7) return i - 6;
    if (i == 8 && pageControlOtros_) return 2 + pageControlOtros_->currentIndex();
    return -1;
}

bool TMarcoSoluc::InformeCaducado(int k) const {
    return k >= 0 && k < 11 && numeracionInforme[k] != NumeracionSesiones;
}

int TMarcoSoluc::SesionDeFila(int k) const {
    // Rows listed before the sessions were built again name other sessions.
    if (InformeCaducado(k)) return -1;
    TablaDatos* t = TablaDeInforme(k);
    if (!t || !t->Abierta() || t->Vacia() || t->Fin()) return -1;
    CampoDatos* f = t->BuscarCampo("POSICION");
    return f ? static_cast<int>(f->Entero()) : -1;
}

void TMarcoSoluc::MCopiar1Click() {
    const int k = InformeActivo();
    if (k < 0 || k > 7) return;
    const int s = SesionDeFila(k);
    if (s < 0) return;
    SesionEditada = s;
    // Storing a session drops the stored free text, so that one of the two at most waits to be
    // placed.
    TextoLibreEditado = -1;
    EstablecerSesionEditada(s);
    if (informes_[k]) informes_[k]->viewport()->update();
}

void TMarcoSoluc::MPonerGenerarClick() {
    // Just report 0, the sessions without a place, can feed this command; HaySesionParaPoner tests
    // the same conditions.
    if (InformeActivo() != 0) return;
    const int s = SesionDeFila(0);
    if (s < 0) return;
    SesionEditada = s;
    EstablecerSesionEditada(s);
    GenerarOperacion(Operacion::PonerEditada);
    RefrescarSolucion();
}

bool TMarcoSoluc::HaySesionParaPoner() const {
    return InformeActivo() == 0 && SesionDeFila(0) >= 0;
}

bool TMarcoSoluc::HaySesionParaMover() {
    const int k = InformeActivo();
    // Report 0 is refused, as its sessions have no place to move from. Outside the reports, one of
    // the first six tabs must have a selected cell and SesionActual must be set.
    if (k >= 1 && k <= 7) return SesionDeFila(k) >= 0;
    int dia = 0, franja = 0, entidad = 0;
    return k < 0 && pageControl_ && pageControl_->currentIndex() < 6 && CeldaSeleccionada(dia, franja, entidad) &&
           SesionActual >= 0;
}

void TMarcoSoluc::MMoverGenerarClick() {
    const int k = InformeActivo();
    if (k >= 1 && k <= 7 && SesionDeFila(k) >= 0) {
        SesionEditada = SesionActual = SesionDeFila(k);
    } else {
        int dia = 0, franja = 0, entidad = 0;
        if (!CeldaSeleccionada(dia, franja, entidad)) return;
        if (TipoDeVista(Vista) == TIPO_AULA) {
            // The first of the room's places at the slot that holds a session of this frame.
            SesionEditada = -1;
            const RegEntidad* e = EntidadEnUso(ListaAulas, MaxAulas, entidad);
            for (int l = 0; e && e->ocupacion && l < CapasAula && SesionEditada < 0; ++l) {
                // A room's places are stored layer after layer, each FranjasPorMarco long. With
                // nHoras = 10, layer 1, day 2 and slot 3 give FranjasPorMarco + 2 * 20 + 3, that
                // is FranjasPorMarco + 43.
                const int v = e->ocupacion[l * FranjasPorMarco + dia * nHoras * 2 + franja];
                if (v >= 0 && ListaSesiones[v].marco == MarcoActual) SesionEditada = v;
            }
        }
    }
    if (SesionActual < 0) return;
    EstablecerSesionEditada(SesionActual);
    GenerarOperacion(Operacion::MoverActual);
    RefrescarSolucion();
}

void TMarcoSoluc::DBGridSinColocarTitleButtonClick(int k, const std::string& campo) {
    if (k < 0 || k > 9 || campo.empty()) return;
    if (k == 9) {
        // Saturday, Sunday and periods 9 to 20 of the free-period columns do not sort.
        const char dia = campo[0];
        // A period column is a day letter followed by a number: L3 sorts, while L9 and S2 return
        // on the next line. A name whose second character is not a digit is no period, even if it
        // begins with S or D.
        const bool periodo = campo.size() > 1 && std::isdigit(static_cast<unsigned char>(campo[1]));
        if (periodo && (dia == 'S' || dia == 'D' || std::atoi(campo.c_str() + 1) >= 9)) return;
    }
    TablaDatos* t = TablaDeInforme(k);
    if (!t || !t->BuscarCampo(campo)) return;
    t->FijarIndice(campo);
    ClaveOrdenInforme = std::string(NombresTabla[k]) + campo;
    // The red title moves in every report grid, since the key is shared.
    for (RejillaDatos* r : informes_)
        if (r) r->horizontalHeader()->viewport()->update();
}

bool TMarcoSoluc::DBGridSinColocarCalcTitleAttributes(int k, const std::string& campo) const {
    if (k < 0 || k >= 11 || ClaveOrdenInforme.empty()) return false;
    auto mayusculas = [](std::string s) {
        // toupper is undefined for negative values, and accented Latin-1 letters are negative
        // where char is signed, hence the cast through unsigned char.
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    return mayusculas(std::string(NombresTabla[k]) + campo) == mayusculas(ClaveOrdenInforme);
}

std::string TMarcoSoluc::TextoPortapapeles(const OpcionesPortapapeles& o) {
    ContextoPortapapeles c;
    c.vista = Vista;
    c.conf = ConfCelda ? ConfCelda : &ConfCeldaDe(Vista, ModeloCelda[Vista - 1]);
    c.entidad = IndiceEntidad;
    const int tipo = TipoDeVista(Vista);
    // The rows of the view's table in its sort order, read through a cursor of its own.
    if (TablaDatos* propia = TablaDeTipo(tipo); propia && DataMod) {
        TablaDatos t(DataMod->FDConnection, propia->Nombre(), propia->Indice());
        if (t.Abrir())
            for (bool hay = t.Primero() || !t.Vacia(); hay && !t.Fin(); hay = t.Siguiente())
                c.ids.push_back(static_cast<int>(t.Campo("ID").Entero()));
    } else {
        // Without a table for this type the ids follow the order of the list in memory; a null
        // list leaves them empty.
        RegEntidad* lista = ListaDeTipo(tipo);
        for (int i = 0; lista && i < NumEntidadesDeTipo(tipo); ++i)
            c.ids.push_back(lista[i].id);
    }
    return Vista <= 3 ? TextoHorariosPortapapeles(c, o) : TextoCuadroPortapapeles(c, o);
}

void TMarcoSoluc::CopiarHorariosPortapapeles() {
    static const char* const pestanas[6] = {"Prof.", "Grupo", "Aula", "Profes.", "Grupos", "Aulas"};
    // Vista counts from 1, so view 1 takes the first title and view 6 the last; the remainder
    // makes view 7 start again at the first.
    TFormSelecClip dialogo(QString::fromLatin1(pestanas[(Vista - 1) % 6]), this);
    // The global points to a dialog on the stack. It is valid just for the modal run and must be
    // null again before this function returns.
    FormSelecClip = &dialogo;
    const bool ok = dialogo.exec() == QDialog::Accepted;
    const OpcionesPortapapeles o = dialogo.Opciones();
    FormSelecClip = nullptr;
    if (!ok) return;
    QApplication::clipboard()->clear();
    const std::string t = TextoPortapapeles(o);
    QApplication::clipboard()->setText(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
}

void TMarcoSoluc::CopiarCuadroPortapapeles() {
    CopiarHorariosPortapapeles();
}
