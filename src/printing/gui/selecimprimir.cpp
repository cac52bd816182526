/*
 * Runs the print set-up dialog of one timetable view and carries its values to and from that
 * view's RegConfCelda, which ConfCelda points to. The constructor builds the widgets, hides or
 * disables what the view does not offer, and loads the record into them. GuardarConfPagina goes
 * the other way: it checks the numeric fields first and only then writes options, paper, fonts and
 * header layout. OK, a font choice and a font change in the header's designer all pass through it.
 * The header layout is held in superficie_ between loading and saving, and the chosen fonts are
 * held by the font buttons themselves.
 */
#include "printing/gui/selecimprimir.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/gui/controles.h"
#include "platform/gui/medidorqt.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "printing/gui/superficie.h"
#include "printing/impresion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression. Ownership is untouched: the widget gets its parent when it is placed in a layout
// or given one.
template <class T> T* Nombrado(T* w, const char* nombre) {
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

// Whole values lose their decimals and the others get two: 21 gives "21", and 29.7 gives "29.70"
// with the locale's decimal sign. The tolerance lets a value a hair off a whole number, as float
// storage can leave it, count as whole.
QString TextoDeMedida(double v) {
    return QLocale().toString(v, 'f', std::fabs(v - std::round(v)) < 1e-6 ? 0 : 2);
}

QFont FuenteBoton(const RegConfCelda& reg, int ranura) {
    return FuenteQt(FuenteDeRanura(reg, ranura));
}

} // namespace

// Reads the number by the user's locale first, then by the C locale with commas turned into
// points, so "2.5" and "2,5" both give 2.5 whichever sign the locale uses. Qt also accepts "inf"
// and "nan" as numbers, hence the finite check. valor is overwritten even when the result is
// false.
bool LeerDecimal(const QString& texto, double& valor) {
    const QString t = texto.trimmed();
    bool bien = false;
    valor = QLocale().toDouble(t, &bien);
    if (!bien) valor = QLocale::c().toDouble(QString(t).replace(',', '.'), &bien);
    return bien && std::isfinite(valor);
}

// Takes the integer at the start of the text and ignores the rest: "12abc" gives 12, "-7" gives
// -7, and an empty text or one starting with a letter gives 0.
int EnteroInicial(const QString& texto) {
    const QByteArray t = texto.trimmed().toLatin1();
    int i = 0, signo = 1, valor = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) signo = t[i++] == '-' ? -1 : 1;
    // The limit is tested before each digit is added, so at most nine significant digits enter and
    // the value cannot overflow an int: "12345678901" stops at 123456789.
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9' && valor < 100000000; ++i)
        valor = valor * 10 + (t[i] - '0');
    return signo * valor;
}

// Views are numbered from 1, as the index into ModeloCelda shows. The order below matters: the
// widgets must exist before the record is loaded into them, and the visibility rules come after
// the widgets are placed.
TFormSelecImprimir::TFormSelecImprimir(int vista, QWidget* padre) : QDialog(padre), Vista(vista) {
    setObjectName("FormSelecImprimir");
    setWindowTitle(L1("Selecci\xf3n"));
    // Keeps the address of the record itself, not a copy, so whatever the methods write through
    // ConfCelda is in the view's settings at once.
    ConfCelda = &ConfCeldaDe(vista, ModeloCelda[vista - 1]);
    RegConfCelda& reg = *ConfCelda;
    // Relies on the numbering of the views: every one from VistaProfes upwards is treated as
    // printing several timetables together.
    const bool varios = vista >= VistaProfes;

    // Which timetables.
    auto* cajaSel = Nombrado(new QGroupBox(L1("Horarios")), "GBHorarios");
    auto* sel = new QGridLayout(cajaSel);
    EdDesde = Nombrado(new QLineEdit, "EdDesde");
    EdHasta = Nombrado(new QLineEdit, "EdHasta");
    sel->addWidget(Nombrado(new QLabel(L1("Desde horario n\xba")), "LDesde"), 0, 0);
    sel->addWidget(EdDesde, 0, 1);
    sel->addWidget(Nombrado(new QLabel(L1("hasta horario n\xba")), "LHasta"), 0, 2);
    sel->addWidget(EdHasta, 0, 3);
    LabAbrev = Nombrado(new QLabel(L1("Solo los siguientes horarios (abreviaturas separadas por comas)")), "LabAbrev");
    EdAbrevHorarios = Nombrado(new QLineEdit, "EdAbrevHorarios");
    sel->addWidget(LabAbrev, 1, 0, 1, 4);
    sel->addWidget(EdAbrevHorarios, 2, 0, 1, 4);
    LDepart = Nombrado(new QLabel(L1("Departamento:")), "LDepart");
    EdDepart = Nombrado(new QComboBox, "EdDepart");
    EdDepart->setEditable(true);
    // The blank first row means no department. It is the one selected at the start, and the only
    // one when the database is not open.
    EdDepart->addItem(QString());
    if (DataMod && DataMod->FDConnection.Abierta()) {
        // Read off the table: the department tab shows its current row.
        TablaDatos& t = DataMod->TablaDepart;
        if (t.Abierta() || t.Abrir())
            for (const std::string& dep : t.TextosDeCampo("DEP"))
                EdDepart->addItem(QString::fromStdString(dep));
    }
    EdDepart->setCurrentIndex(0);
    sel->addWidget(LDepart, 3, 0);
    sel->addWidget(EdDepart, 3, 1, 1, 3);
    CBHorActual = Nombrado(new QCheckBox(L1("Imprimir solo horario actual")), "CBHorActual");
    sel->addWidget(CBHorActual, 4, 0, 1, 4);

    // Options.
    auto* cajaOpc = Nombrado(new QGroupBox(L1("Opciones")), "GBOpciones");
    auto* opc = new QVBoxLayout(cajaOpc);
    CBLineas = Nombrado(new QCheckBox(L1("Dibujar l\xedneas")), "CBLineas");
    CBBorrador = Nombrado(new QCheckBox(L1("Borrador")), "CBBorrador");
    CBColor = Nombrado(new QCheckBox(L1("Imprimir en color")), "CBColor");
    // The literal is split because a hexadecimal escape takes all the hex digits that follow it:
    // the "ad" of "adir" would become part of the character code.
    CBComentarios = Nombrado(new QCheckBox(L1("A\xf1"
                                              "adir comentarios")),
                             "CBComentarios");
    CBListaProf = Nombrado(new QCheckBox(L1("A\xf1"
                                            "adir lista de asignaturas")),
                           "CBListaProf");
    CBUnoSolo = Nombrado(new QCheckBox(L1("Un solo horario en cada hoja")), "CBUnoSolo");
    CBAjustarCeldas = Nombrado(new QCheckBox(L1("Ajustar celdas en altura")), "CBAjustarCeldas");
    for (QCheckBox* c : {CBLineas, CBBorrador, CBColor, CBComentarios, CBListaProf, CBUnoSolo, CBAjustarCeldas})
        opc->addWidget(c);

    // Paper.
    auto* cajaPapel = Nombrado(new QGroupBox(L1("Papel")), "GBPapel");
    auto* papel = new QFormLayout(cajaPapel);
    CBTamPapel = Nombrado(new QComboBox, "CBTamPapel");
    // An entry of zero width ends the table. The combo's rows keep the table's order, so a row
    // number serves both as index into TablaPapeles and as the value stored in reg.Papel.
    for (int i = 0; i < 100 && TablaPapeles[i].ancho != 0; ++i)
        CBTamPapel->addItem(L1(TablaPapeles[i].nombre));
    EditAncho = Nombrado(new QLineEdit, "EditAncho");
    EditAlto = Nombrado(new QLineEdit, "EditAlto");
    EditColumnas = Nombrado(new QLineEdit, "EditColumnas");
    papel->addRow(L1("Tama\xf1o del papel:"), CBTamPapel);
    papel->addRow(L1("Ancho:"), EditAncho);
    papel->addRow(L1("Alto:"), EditAlto);
    papel->addRow(L1("Columnas:"), EditColumnas);
    auto* orienta = Nombrado(new QGroupBox(L1("Orientaci\xf3n")), "RGOrienta");
    auto* lo = new QHBoxLayout(orienta);
    RBVertical = Nombrado(new QRadioButton(L1("Vertical")), "RBVertical");
    RBApaisado = Nombrado(new QRadioButton(L1("Apaisado")), "RBApaisado");
    lo->addWidget(RBVertical);
    lo->addWidget(RBApaisado);
    papel->addRow(orienta);
    auto* margenes = Nombrado(new QGroupBox(L1("M\xe1rgenes")), "GBMargenes");
    auto* lm = new QFormLayout(margenes);
    EditMargenSup = Nombrado(new QLineEdit, "EditMargenSup");
    EditMargenInf = Nombrado(new QLineEdit, "EditMargenInf");
    EditMargenDer = Nombrado(new QLineEdit, "EditMargenDer");
    EditMargenIzq = Nombrado(new QLineEdit, "EditMargenIzq");
    lm->addRow(L1("Superior:"), EditMargenSup);
    lm->addRow(L1("Inferior:"), EditMargenInf);
    lm->addRow(L1("Derecho:"), EditMargenDer);
    lm->addRow(L1("Izquierdo:"), EditMargenIzq);
    papel->addRow(margenes);

    // Fonts, model, buttons.
    BFuenteFila0 = Nombrado(new QPushButton(L1("Fuente de la fila 0")), "BFuenteFila0");
    BFuenteColum0 = Nombrado(new QPushButton(L1("Fuente de la columna 0")), "BFuenteColum0");
    BFuenteListados = Nombrado(new QPushButton(L1("Fuente de los listados")), "BFuenteListados");
    LModeloCelda = Nombrado(new QLabel(L1("Modelo de celda: 1")), "LModeloCelda");
    BDefecto = Nombrado(new QPushButton(L1("&Volver a valores por defecto")), "BDefecto");
    BOK = Nombrado(new QPushButton(L1("OK")), "BOK");
    BCancelar = Nombrado(new QPushButton(L1("Cancelar")), "BCancelar");
    BOK->setDefault(true);

    auto* izq = new QVBoxLayout;
    izq->addWidget(cajaSel);
    izq->addWidget(cajaOpc);
    auto* fuentes = new QVBoxLayout;
    fuentes->addWidget(LModeloCelda);
    for (QPushButton* b : {BFuenteFila0, BFuenteColum0, BFuenteListados})
        fuentes->addWidget(b);
    fuentes->addStretch();
    izq->addLayout(fuentes);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(izq, 3);
    cuerpo->addWidget(cajaPapel, 2);
    auto* botones = new QHBoxLayout;
    botones->addWidget(BDefecto);
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    // The page header's designer.
    std::vector<BotonTipo> tipos;
    // Types count from 1 and the table from 0, so type 3 takes its button and title from
    // TiposPagina[2].
    for (int t = 3; t <= 15; ++t)
        tipos.push_back({t, TiposPagina[t - 1].boton, TiposPagina[t - 1].titulo});
    auto* cajaCabecera = Nombrado(new QGroupBox(L1("Cabecera de p\xe1gina")), "GBCabecera");
    auto* capaCabecera = new QVBoxLayout(cajaCabecera);
    editor_ = new EditorDisenio(superficie_, tipos, cajaCabecera);
    editor_->Panel()->EsLogo = EsLogoPagina;
    editor_->TextoTipo = [](int tipo) { return std::string(TextoAnadidoPagina(tipo)); };
    // A removal is written at once; a font change writes the whole layout.
    editor_->AlBorrar = [this](int slot) { BorrarCodigo(ConfCelda->CodigoPagina[slot]); };
    editor_->AlCambiarFuente = [this] { GuardarConfPagina(); };
    // Only a Restaurar ending does anything here: the selected element is read again from the
    // record, which still holds its last saved state.
    editor_->Panel()->AlTerminarAjuste = [this](FinAjuste fin) {
        if (fin == FinAjuste::Restaurar) RestaurarElementoPagina(*ConfCelda, superficie_, superficie_.seleccionado);
    };
    QPalette blanco = editor_->Panel()->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    editor_->Panel()->setPalette(blanco);
    capaCabecera->addWidget(editor_);

    // The options and the header's designer scroll on a low screen; the
    // buttons stay in view below them.
    auto* interior = new QWidget;
    interior->setObjectName("PanelOpciones");
    auto* capaInterior = new QVBoxLayout(interior);
    capaInterior->setContentsMargins(0, 0, 0, 0);
    capaInterior->addLayout(cuerpo);
    capaInterior->addWidget(cajaCabecera);
    desplaza_ = new QScrollArea(this);
    desplaza_->setObjectName("DesplazaOpciones");
    desplaza_->setFrameShape(QFrame::NoFrame);
    desplaza_->setWidgetResizable(true);
    desplaza_->setFocusPolicy(Qt::NoFocus);
    desplaza_->setWidget(interior);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(desplaza_, 1);
    todo->addLayout(botones);

    // What each view offers.
    if (varios)
        for (QWidget* w : {static_cast<QWidget*>(CBComentarios), static_cast<QWidget*>(CBListaProf),
                           static_cast<QWidget*>(CBHorActual), static_cast<QWidget*>(CBUnoSolo),
                           static_cast<QWidget*>(CBAjustarCeldas)})
            w->hide();
    const bool departamento = vista == VistaProf || vista == VistaProfes;
    LDepart->setVisible(departamento);
    EdDepart->setVisible(departamento);
    // Comes after the loop that hides this box for the views of several timetables, so this line
    // has the last word on whether it shows.
    CBAjustarCeldas->setVisible(vista <= VistaAula && !usarBandas);
    if (varios) BFuenteListados->setEnabled(false);
    MostrarConfPagina();
    // Elements the view has no text for; nothing enables them again.
    std::vector<int> sinBoton;
    // The numbers are element types, the same ones that made the buttons above, not positions in a
    // list. Their order has no effect.
    if (varios)
        sinBoton = {5, 7, 8, 6, 9, 10};
    else if (vista == VistaGrupo)
        sinBoton = {9};
    else if (vista == VistaProf)
        sinBoton = {10, 8};
    else
        sinBoton = {10, 8, 9};
    for (int t : sinBoton)
        if (QPushButton* b = editor_->Boton(t)) b->setEnabled(false);

    CBLineas->setChecked(reg.DibujarLineas != 0);
    CBBorrador->setChecked(reg.Borrador != 0);
    // Bit 2 of Color is this check box. Bit 1 is not shown here, and GuardarConfPagina carries it
    // over.
    CBColor->setChecked(reg.Color & 2);
    CBComentarios->setChecked(reg.AnadirComentarios != 0);
    CBListaProf->setChecked(reg.AnadirLista != 0);
    CBUnoSolo->setChecked(reg.UnSoloHorario != 0);
    CBAjustarCeldas->setChecked(reg.AjustarCeldas != 0);
    MostrarPapel();
    MostrarFuentes();

    // activated and clicked fire on the user's action only. Loading the record in MostrarPapel
    // therefore does not run CBTamPapelChange, which would replace a saved custom size with the
    // table's.
    connect(CBTamPapel, &QComboBox::activated, this, [this] { CBTamPapelChange(); });
    connect(RBVertical, &QRadioButton::clicked, this, [this] { CBTamPapelChange(); });
    connect(RBApaisado, &QRadioButton::clicked, this, [this] { CBTamPapelChange(); });
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BDefecto, &QPushButton::clicked, this, [this] { BDefectoClick(); });
    for (QPushButton* b : {BFuenteFila0, BFuenteColum0, BFuenteListados})
        connect(b, &QPushButton::clicked, this, [this, b] { ElegirFuente(b); });
    // Opens as large as its contents ask, within the screen it opens on.
    const QSize barra(desplaza_->verticalScrollBar()->sizeHint().width(), 0);
    // The scroll area's own hint would not reflect its contents, so the size is summed by hand:
    // contents, scroll bar, button row, and the outer layout's margins and spacing.
    const QSize deseado =
        desplaza_->widget()->sizeHint() + barra + QSize(0, BOK->sizeHint().height()) +
        QSize(layout()->contentsMargins().left() + layout()->contentsMargins().right(),
              layout()->contentsMargins().top() + layout()->contentsMargins().bottom() + layout()->spacing());
    const QScreen* pantalla = padre ? padre->screen() : QGuiApplication::primaryScreen();
    // Width and height are each capped at nine tenths of the free screen: with 1920 by 1080
    // available, at most 1728 by 972.
    resize(pantalla ? deseado.boundedTo(pantalla->availableGeometry().size() * 9 / 10) : deseado);
}

int TFormSelecImprimir::Orientacion() const {
    return RBApaisado->isChecked() ? 1 : 0;
}

// The measures come from the record and not from the paper table, so a size typed by hand is shown
// again as it was saved.
void TFormSelecImprimir::MostrarPapel() {
    const RegConfCelda& reg = *ConfCelda;
    // An index outside the list leaves the combo with nothing selected; it then reads as -1, which
    // is what GuardarConfPagina stores.
    CBTamPapel->setCurrentIndex(reg.Papel >= 0 && reg.Papel < CBTamPapel->count() ? reg.Papel : -1);
    (reg.Orientacion == 1 ? RBApaisado : RBVertical)->setChecked(true);
    EditAncho->setText(TextoDeMedida(reg.AnchoPapel));
    EditAlto->setText(TextoDeMedida(reg.AltoPapel));
    EditColumnas->setText(QString::number(reg.Columnas));
    EditMargenSup->setText(TextoDeMedida(reg.MargenSup));
    EditMargenIzq->setText(TextoDeMedida(reg.MargenIzq));
    EditMargenInf->setText(TextoDeMedida(reg.MargenInf));
    EditMargenDer->setText(TextoDeMedida(reg.MargenDer));
}

// Each button wears the font it stands for. That is also where the choice is kept: ElegirFuente
// changes the button's font and GuardarConfPagina reads it back.
void TFormSelecImprimir::MostrarFuentes() {
    BFuenteFila0->setFont(FuenteBoton(*ConfCelda, RanuraFila0));
    BFuenteColum0->setFont(FuenteBoton(*ConfCelda, RanuraColumna0));
    BFuenteListados->setFont(FuenteBoton(*ConfCelda, RanuraListados));
}

// Serves the paper list and both orientation buttons. With no paper selected the typed measures
// stay as they are.
void TFormSelecImprimir::CBTamPapelChange() {
    const int i = CBTamPapel->currentIndex();
    if (i < 0) return;
    double ancho = TablaPapeles[i].ancho, alto = TablaPapeles[i].alto;
    // Swaps the table's values, not the fields' contents, so clicking the same orientation twice
    // changes nothing: an entry of 210 by 297 is always 297 by 210 when landscape.
    if (Orientacion() == 1) std::swap(ancho, alto);
    EditAncho->setText(TextoDeMedida(ancho));
    EditAlto->setText(TextoDeMedida(alto));
}

// Checks all seven numbers before it touches the record, so a refused field leaves every setting
// as it was. It then returns false with the message shown and the field selected for retyping.
bool TFormSelecImprimir::GuardarConfPagina() {
    struct Campo {
        QLineEdit* edit;
        const char* nombre;
        double valor;
    };
    // The writes below pick these entries by position, so the order must match: the left margin is
    // 4 and the lower one 5, unlike their order on the form.
    Campo campos[] = {{EditAncho, "Ancho", 0},        {EditAlto, "Alto", 0},           {EditColumnas, "Columnas", 0},
                      {EditMargenSup, "Superior", 0}, {EditMargenIzq, "Izquierdo", 0}, {EditMargenInf, "Inferior", 0},
                      {EditMargenDer, "Derecho", 0}};
    for (Campo& c : campos) {
        const bool entero = c.edit == EditColumnas;
        bool bien = LeerDecimal(c.edit->text(), c.valor);
        // Columns must be a whole number of at least 1: "2,5" passes LeerDecimal but fails toInt,
        // which replaces both the value and the verdict. The other fields take decimals from 0 up
        // to, but not including, 100000.
        if (entero) {
            c.valor = c.edit->text().trimmed().toInt(&bien);
            bien = bien && c.valor >= 1;
        } else {
            bien = bien && c.valor >= 0 && c.valor < 100000;
        }
        if (!bien) {
            const std::string texto = "'" + Latin1DeUtf16(c.edit->text().toStdU16String()) + "' " +
                                      TextoIdioma("SNoEsNumero", "no es un n\xfamero v\xe1lido") + " (" + c.nombre +
                                      ")";
            Mensaje(texto, TituloAtencion, MB_OK | MB_ICONSTOP);
            c.edit->setFocus();
            c.edit->selectAll();
            return false;
        }
    }
    RegConfCelda& reg = *ConfCelda;
    reg.DibujarLineas = CBLineas->isChecked();
    reg.Borrador = CBBorrador->isChecked();
    // Replaces bit 2 and keeps bit 1: from 3, clearing the box gives 1. A draft then sets the
    // whole byte to 0, bit 1 included.
    reg.Color = static_cast<uint8_t>((reg.Color & 1) | (CBColor->isChecked() ? 2 : 0));
    if (reg.Borrador) reg.Color = 0;
    reg.AnadirComentarios = CBComentarios->isChecked();
    reg.AnadirLista = CBListaProf->isChecked();
    reg.UnSoloHorario = CBUnoSolo->isChecked();
    reg.AjustarCeldas = CBAjustarCeldas->isChecked();
    reg.Papel = CBTamPapel->currentIndex();
    reg.Orientacion = Orientacion();
    reg.AnchoPapel = static_cast<float>(campos[0].valor);
    reg.AltoPapel = static_cast<float>(campos[1].valor);
    reg.Columnas = static_cast<int32_t>(campos[2].valor);
    reg.MargenSup = static_cast<float>(campos[3].valor);
    reg.MargenIzq = static_cast<float>(campos[4].valor);
    reg.MargenInf = static_cast<float>(campos[5].valor);
    reg.MargenDer = static_cast<float>(campos[6].valor);
    const struct {
        QPushButton* boton;
        int ranura;
    } fuentes[] = {{BFuenteFila0, RanuraFila0}, {BFuenteColum0, RanuraColumna0}, {BFuenteListados, RanuraListados}};
    for (const auto& f : fuentes) {
        // A QFont has no colour, so the colour is taken from the slot's present font before the
        // new one is stored, or is the window text colour when the slot has none.
        const RegFuente* antes = FuenteCelda(reg, f.ranura);
        CrearFuenteCelda(reg, f.ranura, RegFuenteDe(f.boton->font(), antes ? antes->Color : ColorTextoVentana));
    }
    GuardarPagina(superficie_, reg);
    return true;
}

// superficie_ has to be filled from the record first, since the editor then displays what it
// holds.
void TFormSelecImprimir::MostrarConfPagina() {
    MostrarPagina(*ConfCelda, superficie_, Vista);
    editor_->Mostrar();
}

// A refused field keeps the dialog open for correction.
void TFormSelecImprimir::BOKClick() {
    if (GuardarConfPagina()) accept();
}

// Works on the record directly, without waiting for OK, and then reloads the font buttons and the
// header's designer from it.
void TFormSelecImprimir::BDefectoClick() {
    IniciarConfCelda(*ConfCelda, 2);
    // Set again after the reset because it depends on the view: teachers for the two teacher
    // views, groups for the two group views, and classrooms for whatever remains.
    ConfCelda->Entidades = Vista == VistaProf || Vista == VistaProfes    ? EntidadesProfesores
                           : Vista == VistaGrupo || Vista == VistaGrupos ? EntidadesGrupos
                                                                         : EntidadesAulas;
    MostrarFuentes();
    MostrarConfPagina();
}

void TFormSelecImprimir::ElegirFuente(QPushButton* boton) {
    bool bien = false;
    const QFont f = QFontDialog::getFont(&bien, boton->font(), this);
    if (bien) boton->setFont(f);
    // A refused number stops this save too. The new font then stays on its button and is stored by
    // the next save that passes.
    GuardarConfPagina();
}
