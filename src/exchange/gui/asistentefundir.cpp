/*
 * Leads the user through merging two timetables and opens the result as a new document.
 * CombinarHorarios runs the dialog, and the dialog runs the merge: MostrarPagina shows the page in
 * Pagina and starts its work, Pagina2 fills the two work copies and proposes the start periods,
 * and Pagina3 merges them and closes the dialog. Tag and examen_ carry the outcome back, and the
 * open document is replaced only when both report a usable result. The work copies are deleted
 * when the command returns.
 */
#include "exchange/gui/asistentefundir.h"

#include "checks/paragen.h"
#include "checks/tablasdocumento.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/gui/controles.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

namespace {

QLabel* EtiquetaFusion(const char* nombre, const QString& texto, QWidget* padre, bool ajustar = false) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setWordWrap(ajustar);
    return l;
}

QPushButton* BotonFusion(const char* nombre, const QString& texto, QWidget* padre) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    return b;
}

} // namespace

// Builds the three pages at once in one column; hidden widgets take no room in a layout, so
// MostrarPagina only has to switch their visibility.
TFormAsistenteFundirHorarios::TFormAsistenteFundirHorarios(QWidget* padre) : QDialog(padre) {
    setObjectName("FormAsistenteFundirHorarios");
    setWindowTitle("Asistente para combinar horarios");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setStyleSheet("QDialog#FormAsistenteFundirHorarios { border: 2px solid #40607f; background: #f0f0f0; }");
    setMinimumSize(530, 249);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(14, 12, 14, 12);

    // Page 1: the two documents.
    panel1_ = new QWidget(this);
    panel1_->setObjectName("Panel1");
    auto* p1 = new QGridLayout(panel1_);
    p1->addWidget(EtiquetaFusion("LTexto11", "Seleccione los horarios que quiere combinar", panel1_), 0, 0, 1, 2);
    p1->addWidget(
        EtiquetaFusion("LTexto12",
                       "Los horarios deben haber sido confeccionados con Zarviwin M6 o versiones posteriores. Si "
                       "han sido realizados con alguna versi\u00f3n anterior,  pueden ser cargados y salvados de  "
                       "nuevo con esta vesi\u00f3n.",
                       panel1_, true),
        1, 0, 1, 2);
    auto* bHorario1 = BotonFusion("BHorario1", "&Horario &1", panel1_);
    auto* bHorario2 = BotonFusion("BHorario2", "&Horario &2", panel1_);
    // These two labels start empty on purpose: an empty text means "not chosen yet", and both
    // BHorarioClick and MostrarPagina test it before letting the user go on.
    lHorario11_ = EtiquetaFusion("LHorario11", "", panel1_);
    lHorario12_ = EtiquetaFusion("LHorario12", "", panel1_);
    p1->addWidget(bHorario1, 2, 0);
    p1->addWidget(lHorario11_, 2, 1);
    p1->addWidget(bHorario2, 3, 0);
    p1->addWidget(lHorario12_, 3, 1);
    p1->setColumnStretch(1, 1);
    p1->setRowStretch(4, 1);
    raiz->addWidget(panel1_, 1);

    // Page 2: periods per day and start periods.
    panel2_ = new QWidget(this);
    panel2_->setObjectName("Panel2");
    auto* p2 = new QGridLayout(panel2_);
    p2->addWidget(
        EtiquetaFusion("LTexto21",
                       "Compruebe o modifique las horas de comienzo. Tenga en cuenta que se perder\u00e1n  las "
                       "horas por encima de la n\u00ba 20.",
                       panel2_, true),
        0, 0, 1, 4);
    p2->addWidget(
        EtiquetaFusion("LTexto22",
                       "Si coinciden conexiones en los dos horarios, se cambiar\u00e1n los n\u00fameros de las del "
                       "segundo .",
                       panel2_, true),
        1, 0, 1, 4);
    p2->addWidget(EtiquetaFusion("LHorario", "Horario", panel2_), 2, 0);
    p2->addWidget(EtiquetaFusion("LHoras", "Horas", panel2_), 2, 1);
    p2->addWidget(EtiquetaFusion("LComienzo", "Comienzo", panel2_), 2, 2);
    lHorario21_ = EtiquetaFusion("LHorario21", "----", panel2_);
    lHorario22_ = EtiquetaFusion("LHorario22", "----", panel2_);
    lnHoras1_ = EtiquetaFusion("LnHoras1", "----", panel2_);
    lnHoras2_ = EtiquetaFusion("LnHoras2", "----", panel2_);
    edCom1_ = new QLineEdit(panel2_);
    edCom1_->setObjectName("EdCom1");
    edCom2_ = new QLineEdit(panel2_);
    edCom2_->setObjectName("EdCom2");
    for (QLineEdit* e : {edCom1_, edCom2_})
        e->setMaximumWidth(60);
    p2->addWidget(lHorario21_, 3, 0);
    p2->addWidget(lnHoras1_, 3, 1);
    p2->addWidget(edCom1_, 3, 2);
    p2->addWidget(lHorario22_, 4, 0);
    p2->addWidget(lnHoras2_, 4, 1);
    p2->addWidget(edCom2_, 4, 2);
    p2->addWidget(EtiquetaFusion("LHorComb", "Horario combinado", panel2_), 5, 0);
    auto* combinado = new QHBoxLayout;
    lComHor_ = EtiquetaFusion("LComHor", "----", panel2_);
    lFinHor_ = EtiquetaFusion("LFinHor", "----", panel2_);
    combinado->addWidget(EtiquetaFusion("LComienzoHorComb", "Comienzo", panel2_));
    combinado->addWidget(lComHor_);
    combinado->addSpacing(20);
    combinado->addWidget(EtiquetaFusion("LFinalHorComb", "Final", panel2_));
    combinado->addWidget(lFinHor_);
    combinado->addStretch(1);
    p2->addLayout(combinado, 5, 1, 1, 3);
    p2->setColumnStretch(0, 1);
    p2->setRowStretch(6, 1);
    raiz->addWidget(panel2_, 1);

    // Page 3: the merge running.
    panel3_ = new QWidget(this);
    panel3_->setObjectName("Panel3");
    auto* p3 = new QVBoxLayout(panel3_);
    lTexto3_ = EtiquetaFusion("LTexto3", "Combinando horarios", panel3_);
    lTexto3_->setAlignment(Qt::AlignCenter);
    p3->addWidget(lTexto3_);
    raiz->addWidget(panel3_, 1);

    // The bottom bar of every page.
    auto* panel4 = new QWidget(this);
    panel4->setObjectName("Panel4");
    panel4->setFixedHeight(45);
    auto* p4 = new QHBoxLayout(panel4);
    p4->setContentsMargins(0, 0, 0, 0);
    auto* titulo = EtiquetaFusion("LTitulo", "Asistente para combinar horarios", panel4);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    p4->addWidget(titulo);
    p4->addStretch(1);
    bAnterior_ = BotonFusion("BAnterior", "&Anterior", panel4);
    bSiguiente_ = BotonFusion("BSiguiente", "&Siguiente", panel4);
    // No help pages exist: the button stays, switched off.
    auto* bAyuda = BotonFusion("BAyuda", "A&yuda", panel4);
    ConectarAyuda(bAyuda);
    auto* bCerrar = BotonFusion("BCerrar", "&Cerrar", panel4);
    for (QPushButton* b : {bAnterior_, bSiguiente_, bAyuda, bCerrar})
        p4->addWidget(b);
    raiz->addWidget(panel4);

    connect(bHorario1, &QPushButton::clicked, this, [this] { BHorarioClick(1); });
    connect(bHorario2, &QPushButton::clicked, this, [this] { BHorarioClick(2); });
    connect(bAnterior_, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BAnteriorClick);
    connect(bSiguiente_, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BSiguienteClick);
    connect(bCerrar, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BCerrarClick);
    // textChanged also fires when the program itself calls setText, which is why the code that
    // fills these fields raises cambiando_ first.
    for (QLineEdit* e : {edCom1_, edCom2_})
        connect(e, &QLineEdit::textChanged, this, &TFormAsistenteFundirHorarios::EdComChange);
    // Comes last, since it touches the widgets of every page and the buttons of the bar.
    MostrarPagina();
}

// `n` is 1 or 2 and picks both the slot in rutas_ and the label. Cancelling the file choice
// returns an empty path and leaves the earlier choice in place.
void TFormAsistenteFundirHorarios::BHorarioClick(int n) {
    EleccionArchivo e;
    e.titulo = "Seleccionar archivo";
    e.carpeta = CarpetaDeDatos();
    e.filtro = "Archivos Zarvis (*.dat)|*.dat";
    const std::string ruta = Interfaz().ElegirArchivo(e);
    if (ruta.empty()) return;
    rutas_[n - 1] = ruta;
    (n == 1 ? lHorario11_ : lHorario12_)->setText(QStringDeRuta(ruta));
    // Page 2 needs both documents.
    bSiguiente_->setEnabled(!lHorario11_->text().isEmpty() && !lHorario12_->text().isEmpty());
}

// The widgets are set before the page's work starts, because Pagina2 may close the dialog and
// Pagina3 always does. The work runs inside this call, so whoever changes Pagina returns only
// after it is done.
void TFormAsistenteFundirHorarios::MostrarPagina() {
    panel1_->setVisible(Pagina == 1);
    panel2_->setVisible(Pagina == 2);
    panel3_->setVisible(Pagina == 3);
    bAnterior_->setEnabled(Pagina == 2);
    // The merge page has no next page.
    bSiguiente_->setEnabled(Pagina == 2 ||
                            (Pagina == 1 && !lHorario11_->text().isEmpty() && !lHorario12_->text().isEmpty()));
    if (Pagina == 2) Pagina2();
    if (Pagina == 3) Pagina3();
}

// Runs on every entry to page 2, so going back to page 1 and forward again copies the documents
// afresh and replaces edited start periods with the proposed ones. Any failure sets Tag to 0 and
// rejects the dialog.
void TFormAsistenteFundirHorarios::Pagina2() {
    lHorario21_->setText(QStringDeRuta(NombreDeRuta(rutas_[0])));
    lHorario22_->setText(QStringDeRuta(NombreDeRuta(rutas_[1])));
    NHoras1 = NHoras2 = Comienzo1 = Comienzo2 = 0;
    // A document that would not open cannot be merged either: said with its name before anything is copied.
    for (const std::string& ruta : rutas_) {
        if (const ExamenArchivo examen = ExaminarArchivo(ruta); !examen.motivo.empty()) {
            MensajeIdioma("SFusionArchivoMal", "No se pueden combinar los horarios: %s no se puede abrir.\n%s",
                          TituloAtencion, MB_OK | MB_ICONSTOP, {TextoDeRuta(ruta), examen.motivo});
            Tag = 0;
            reject();
            return;
        }
    }
    bool bien = true;
    // Both documents are tried even when the first fails, so the user hears about each one that
    // cannot be used. NHorasLeidas is shared by the two calls and has to be saved before the
    // second.
    if (AbrirHorarioFusion(rutas_[0], 1, NHorasLeidas)) {
        NHoras1 = NHorasLeidas;
        Comienzo1 = 1;
    } else
        bien = false;
    if (AbrirHorarioFusion(rutas_[1], 2, NHorasLeidas)) {
        NHoras2 = NHorasLeidas;
        // The second timetable is proposed right after the first: with 6 periods in the first, it
        // starts at period 7.
        Comienzo2 = NHoras1 + 1;
    } else
        bien = false;
    if (!bien) {
        Tag = 0;
        reject();
        return;
    }
    // Without this guard, writing the first field would run EdComChange while the second still
    // held its old text. If Comienzo2 had just become 9 and the field still said 7, the 7 would be
    // read back over the 9.
    cambiando_ = true;
    lnHoras1_->setText(QString::number(NHoras1));
    lnHoras2_->setText(QString::number(NHoras2));
    edCom1_->setText(QString::number(Comienzo1));
    edCom2_->setText(QString::number(Comienzo2));
    cambiando_ = false;
    EdComChange();
}

// Takes the start periods from the two fields as the user types and recomputes the combined day.
// The members keep the last valid start whatever the fields say.
void TFormAsistenteFundirHorarios::EdComChange() {
    if (cambiando_) return;
    for (auto [edit, comienzo] : {std::pair{edCom1_, &Comienzo1}, std::pair{edCom2_, &Comienzo2}}) {
        bool numero = false;
        const int v = edit->text().trimmed().toInt(&numero);
        // An empty or half-typed field is left alone so that typing can go on; the last valid
        // start stays in force.
        if (!numero) continue;
        if (v >= 1)
            *comienzo = v;
        else {
            // A number below 1 is replaced by the last valid start: typing 0 over a 1 puts the 1
            // back. The guard keeps this setText from calling the method again.
            cambiando_ = true;
            edit->setText(QString::number(*comienzo));
            cambiando_ = false;
        }
    }
    // The final period is passed as 0 because it is what is being worked out here; Pagina3 passes
    // the computed FinalComb.
    const ParametrosFusion p{NHoras1, NHoras2, Comienzo1, Comienzo2, 0};
    ComienzoComb = ComienzoCombinado(p);
    FinalComb = FinalCombinado(p);
    lComHor_->setText(QString::number(ComienzoComb));
    lFinHor_->setText(QString::number(FinalComb));
}

// Does the merge within the call and closes the dialog either way. It relies on the copies made by
// Pagina2 and on the starts last accepted by EdComChange.
void TFormAsistenteFundirHorarios::Pagina3() {
    {
        // Lives only in this block, so it is gone before the message below or the closing of the
        // dialog.
        const RelojEspera reloj;
        // Painted at once: the merge holds this thread, so an ordinary update request would wait
        // until it was over.
        lTexto3_->repaint();
        Tag = 1;
        const ParametrosFusion p{NHoras1, NHoras2, Comienzo1, Comienzo2, FinalComb};
        // A merge that failed has been reported and left nothing to open.
        if (!UnirHorarios(p)) Tag = 0;
        // The merged copy is examined here, and the examination is kept for CombinarHorarios to
        // hand to AbrirDocumento with the path.
        if (Tag) examen_ = ExaminarArchivo(RutaCopiaFusion(1));
    }
    // Nor is a result that would not open.
    if (Tag && !examen_.motivo.empty()) {
        MensajeIdioma("SFusionResultadoMal",
                      "El horario combinado no se puede abrir; el horario abierto queda como estaba.\n%s",
                      TituloAtencion, MB_OK | MB_ICONSTOP, {examen_.motivo});
        // Cleared together with Tag, so that no trace of the refused result reaches the caller.
        examen_ = {};
        Tag = 0;
    }
    if (Tag)
        accept();
    else
        reject();
}

void TFormAsistenteFundirHorarios::BSiguienteClick() {
    if (Pagina == 3) return;
    ++Pagina;
    MostrarPagina();
}

void TFormAsistenteFundirHorarios::BAnteriorClick() {
    if (Pagina == 1) return;
    --Pagina;
    MostrarPagina();
}

void TFormAsistenteFundirHorarios::BCerrarClick() {
    reject();
}

namespace {

// The two work copies go once the command ends, whatever its outcome.
struct BorrarCopias {
    // Removes four names, such as "zarvis1.dat" and "zarvis1.dat-journal". A file that does not
    // exist just makes std::remove fail, and the result is ignored.
    ~BorrarCopias() {
        for (int n : {1, 2}) {
            const std::string copia = RutaCopiaFusion(n);
            for (const char* resto : {"", "-journal"})
                std::remove((copia + resto).c_str());
        }
    }
};

} // namespace

// Runs the whole command: offers to save the open document, shows the wizard, then swaps the
// document for the merged one. `traducir` may be empty; `parametros` asks for the general
// parameters to be shown at the end.
void CombinarHorarios(QWidget* principal, const std::function<void(QWidget*)>& traducir, bool parametros) {
    if (!PreguntarSalvarDocumento(true)) return;
    // Declared ahead of everything that uses the copies, so it is destroyed last, on every return
    // from here on and after AbrirDocumento has finished with copy 1.
    const BorrarCopias borrar;
    int tag = 0;
    ExamenArchivo examen;
    {
        // The dialog lives only in this block: its outcome is copied out, and it is destroyed
        // before the document's windows are closed.
        TFormAsistenteFundirHorarios asistente(principal);
        if (traducir) traducir(&asistente);
        asistente.exec();
        tag = asistente.Tag;
        examen = asistente.Examen();
    }
    // The document open stays as it was until there is a result to replace it.
    if (!tag || !examen.motivo.empty() || examen.leido.empty()) return;
    GanchosDocumento& g = GanchosDeDocumento();
    // Kept at 0 only while the windows close, then given back the value it had.
    const unsigned char activa = ComprobacionActiva;
    ComprobacionActiva = 0;
    if (g.CerrarVentanasDocumento) g.CerrarVentanasDocumento();
    ComprobacionActiva = activa;
    if (!ReiniciarBasesTrabajo()) return;
    {
        // A work copy is no document of the user's: it enters neither the
        // recent files nor the data folder.
        std::function<void()> historia = [] {};
        // No settings file comes with the result: the windows that show it
        // lay out the whole combined day.
        std::function<void()> mostrar = [anterior = g.MostrarDocumento] {
            // Goes before the display hook, so that the windows are drawn with the hours already
            // adjusted.
            AjustarHorasConfCeldas();
            if (anterior)
                anterior();
            else
                ReescribirTablasEntidades(0);
        };
        // Swapping installs the temporary hooks and parks the usual ones in the locals; the second
        // pair of swaps puts them back. `anterior` is a copy taken beforehand, because reading
        // g.MostrarDocumento inside the lambda would by then find the lambda itself and call it
        // without end.
        std::swap(historia, g.ActualizarHistoria);
        std::swap(mostrar, g.MostrarDocumento);
        AbrirDocumento(RutaCopiaFusion(1), examen);
        std::swap(historia, g.ActualizarHistoria);
        std::swap(mostrar, g.MostrarDocumento);
    }
    // A load that did not succeed ends here, before the path, the modified mark and the title are
    // changed.
    if (!DatosCargados) return;
    // The combined timetable is a new document without a name of its own.
    RutaDocumento = UnirRuta(CarpetaPrograma, "anonimo.dat");
    // Has to follow the change of RutaDocumento, whose parts it works out again.
    DividirRutaDocumento();
    // The copy the result was loaded from is deleted on return, so the document counts as having
    // unsaved changes from the start.
    DatosModificados = 1;
    if (g.ActualizarTitulo) g.ActualizarTitulo();
    // The work is in the condition: the parameters are shown again as long as they return
    // PARAGEN_REPETIR.
    if (parametros && g.ParametrosGenerales)
        while (g.ParametrosGenerales() == PARAGEN_REPETIR) {
        }
}
