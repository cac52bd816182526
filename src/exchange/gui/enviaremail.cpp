/*
 * Builds the e-mail dialog and sends timetables as PDF attachments, one message per marked teacher
 * or one to the administration. The controls are filled from ConfigEmail in the constructor; the
 * send handlers read the controls, write the PDFs, gather a TrabajoCorreo and pass it to Enviar,
 * which hands it to the Gmail program or to SMTP. A row of the grid and the entry of profes_ with
 * the same index belong together, which the marks rely on. Closing passes through done, where the
 * controls go back into ConfigEmail.
 */
#include "exchange/gui/enviaremail.h"

#include "exchange/correo.h"
#include "exchange/gui/rejillamarcas.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/gui/controles.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "printing/gui/imprimirhorarios.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

namespace {

// Column indexes of the teachers' grid, in the order of the titles that TraducirColumnas sets.
enum { ColNum, ColCheck, ColNombre, ColDepart, ColEmail, NumColumnas };
constexpr int MaxTextoEmail = 1590;
// One less than the block, which leaves room for the terminator when FormClose copies the text
// back.
constexpr int MaxBloqueEmail = LargoBloqueEmail - 1;

QLineEdit* Campo(QWidget* padre, const char* nombre, int maximo) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setMaxLength(maximo);
    return e;
}

QPlainTextEdit* Memo(QWidget* padre, const char* nombre, const char* guardado) {
    auto* m = new QPlainTextEdit(padre);
    m->setObjectName(nombre);
    // strnlen stops at the field's size, since a full field may have no terminator.
    std::string t(guardado, strnlen(guardado, LargoTextoEmail));
    // The stored text ends with the line break of its last line.
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0)
        t.resize(t.size() - 2);
    else if (!t.empty() && t.back() == '\n')
        t.pop_back();
    m->setPlainText(L1(t));
    return m;
}

// A stored subject or address block, which need not end inside its field.
QString Bloque(const RegConfigEmail& conf, int i) {
    return L1(std::string(conf.bloques[i], strnlen(conf.bloques[i], LargoBloqueEmail)));
}

// A page's Enviar (the default) and Cancelar buttons at its bottom right;
// Cancelar closes the dialog. Returns Enviar.
QPushButton* BotonesEnvio(QDialog& dialogo, QWidget* pagina, QVBoxLayout* columna, const char* enviar,
                          const char* cancelar) {
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    auto* bEnviar = new QPushButton("Enviar", pagina);
    bEnviar->setObjectName(enviar);
    bEnviar->setDefault(true);
    auto* bCancelar = Boton(pagina, cancelar, "Cancelar");
    fila->addWidget(bEnviar);
    fila->addWidget(bCancelar);
    columna->addLayout(fila);
    QObject::connect(bCancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    return bEnviar;
}

// A memo's text as the settings keep it: lines ended by "\r\n", at most 1590 characters.
void GuardarMemo(char* destino, const QPlainTextEdit* m) {
    std::string t;
    // Each line gets its own ending, so "a" and "b" are kept as "a\r\nb\r\n"; Memo takes the last
    // ending off again, or the text would gain an empty line at each opening.
    for (const std::string& l : LineasTexto(Latin1De(m->toPlainText())))
        t += l + "\r\n";
    CopiarTexto(destino, MaxTextoEmail + 1, t);
}

// A PDF of the timetables of kind `tipo` in `lista`: true only when written
// whole. A failure adds a line naming `quien` and why to `fallos`; its file is
// never attached.
bool ExportarPdf(int tipo, const std::string& lista, const std::string& ruta, const EstadoVistaImpresion& vista,
                 const std::string& quien, std::string& fallos) {
    std::string motivo;
    if (ExportarHorariosPdf(tipo, lista.c_str(), ruta.c_str(), vista, &motivo)) return true;
    fallos += "\n" + quien + " (" + motivo + ")";
    return false;
}

void AvisarPdfFallidos(const std::string& fallos) {
    if (fallos.empty()) return;
    // Each entry of fallos starts with its own line break, so the list begins on a new line right
    // after the colon of the message.
    MensajeIdioma("SCorreoPdfFallidos", "No se han podido escribir estos horarios en PDF y no se adjuntan:%s",
                  TituloAtencion, MB_OK | MB_ICONWARNING, {fallos});
}

// "A, B, C" of a list of abbreviations.
std::string Unidos(const std::vector<std::string>& v) {
    std::string r;
    for (const std::string& x : v)
        r += (r.empty() ? "" : ", ") + x;
    return r;
}

// What a teachers' run did: how many e-mails left (or were handed to the
// Gmail sender), to whom and where, and which marked teachers got nothing and why.
std::string ResumenEnvio(bool gmail, const std::vector<std::string>& enviados,
                         const std::vector<std::string>& sinDireccion, const std::vector<std::string>& invalidos,
                         const std::vector<std::string>& sinPdf) {
    const int n = static_cast<int>(enviados.size());
    std::string r = gmail ? TraduceMensaje("SCorreosEntregados",
                                           "Se han entregado %d correos al programa EnviarGmail, que los env\xED"
                                           "a:",
                                           {n})
                          : TraduceMensaje("SCorreosEnviados", "Se han enviado %d correos:", {n});
    constexpr std::size_t MaxLineas = 40;
    // At most 40 recipients are named and the rest are counted: 45 sent give 40 lines and a last
    // one for the other 5.
    for (std::size_t k = 0; k < enviados.size() && k < MaxLineas; ++k)
        r += "\n  " + enviados[k];
    if (enviados.size() > MaxLineas)
        r += std::string("\n  ") +
             TraduceMensaje("SCorreosMas", "... y %d m\xE1s", {static_cast<int>(enviados.size() - MaxLineas)});
    if (sinDireccion.empty() && invalidos.empty() && sinPdf.empty()) return r;
    r += "\n" + TextoIdioma("SCorreoSinNada", "No han recibido nada:");
    const std::pair<const char*, const char*> motivos[] = {
        {"SCorreoSinDireccion", "sin direcci\xF3n de correo"},
        {"SCorreoDireccionMala", "con una direcci\xF3n no v\xE1lida"},
        {"SCorreoSinPdf", "sin su horario en PDF"},
    };
    // In the order of motivos, as the loop pairs them by index.
    const std::vector<std::string>* listas[] = {&sinDireccion, &invalidos, &sinPdf};
    for (int k = 0; k < 3; ++k)
        if (!listas[k]->empty())
            r += "\n  " + TextoIdioma(motivos[k].first, motivos[k].second) + ": " + Unidos(*listas[k]);
    return r;
}

} // namespace

TFormEnviarEmail::TFormEnviarEmail(const EstadoVistaImpresion& vista, QWidget* padre) : QDialog(padre), vista_(vista) {
    setObjectName("FormEnviarEmail");
    setWindowTitle("Enviar emails");
    resize(760, 520);
    // Used when ConfigEmail is null, so the fields below can be filled without testing for it
    // again. conf refers to it, so it has to live until the constructor ends.
    const RegConfigEmail vacia{};
    const RegConfigEmail& conf = ConfigEmail ? *ConfigEmail : vacia;
    const CuentaCorreo cuenta = CuentaDeConfigEmail();
    auto* raiz = new QVBoxLayout(this);
    auto* paginas = new QTabWidget(this);
    paginas->setObjectName("PageControl1");
    raiz->addWidget(paginas);

    // Teachers.
    auto* tsProfes = new QWidget;
    tsProfes->setObjectName("TSEmailProfes");
    paginas->addTab(tsProfes, "Email a profesores");
    auto* cProfes = new QVBoxLayout(tsProfes);
    // Five empty titles only fix the number of columns; TraducirColumnas writes them at the end of
    // the constructor.
    grid_ = new RejillaMarcas(QStringList{"", "", "", "", ""}, tsProfes);
    grid_->setObjectName("wwDBGridProfes");
    grid_->setColumnWidth(ColNombre, 240);
    grid_->setColumnWidth(ColDepart, 160);
    cProfes->addWidget(grid_, 1);
    auto* marcas = new QHBoxLayout;
    auto* bMarca = Boton(tsProfes, "BMarcaTodos", "Marcar todos");
    auto* bDesmarca = Boton(tsProfes, "BDesmarcaTodos", "Desmarcar todos");
    marcas->addWidget(bMarca);
    marcas->addWidget(bDesmarca);
    marcas->addStretch(1);
    cProfes->addLayout(marcas);
    auto* fProfes = new QFormLayout;
    edTituloProfes_ = Campo(tsProfes, "EdTituloEmailProfes", MaxBloqueEmail);
    // The blocks of the settings are 0 for the teachers' subject, 1 for the administration's
    // subject and 2 for its address; FormClose writes them back by the same numbers.
    edTituloProfes_->setText(Bloque(conf, 0));
    fProfes->addRow(Etiqueta(tsProfes, "LTituloEmailProfes", "Asunto:"), edTituloProfes_);
    memoProfes_ = Memo(tsProfes, "MemoTextoEmailProfes", conf.textoProfes);
    memoProfes_->setFixedHeight(110);
    fProfes->addRow(Etiqueta(tsProfes, "LTextoEmailProfes", "Texto"), memoProfes_);
    cProfes->addLayout(fProfes);
    auto* bEnviarProfes = BotonesEnvio(*this, tsProfes, cProfes, "BEnviarProfes", "BCancelarProfes");

    // Administration.
    auto* tsAdmin = new QWidget;
    tsAdmin->setObjectName("TSEmailAdmin");
    paginas->addTab(tsAdmin, "Email a la administraci\u00f3n");
    auto* cAdmin = new QVBoxLayout(tsAdmin);
    auto* fAdmin = new QFormLayout;
    edDireccionAdmin_ = Campo(tsAdmin, "EdDireccionEmailAdmin", MaxBloqueEmail);
    edDireccionAdmin_->setText(Bloque(conf, 2));
    fAdmin->addRow(Etiqueta(tsAdmin, "LDireccionEmailAdmin", "Direcci\u00f3n destinatario:"), edDireccionAdmin_);
    edTituloAdmin_ = Campo(tsAdmin, "EdTituloEmailAdmin", MaxBloqueEmail);
    edTituloAdmin_->setText(Bloque(conf, 1));
    fAdmin->addRow(Etiqueta(tsAdmin, "LTituloEmailAdmin", "Asunto:"), edTituloAdmin_);
    memoAdmin_ = Memo(tsAdmin, "MemoTextoEmailAdmin", conf.textoAdmin);
    fAdmin->addRow(Etiqueta(tsAdmin, "LTextoEmailAdmin", "Texto:"), memoAdmin_);
    cAdmin->addLayout(fAdmin, 1);
    auto* bEnviarAdmin = BotonesEnvio(*this, tsAdmin, cAdmin, "BEnviarAdmin", "BCancelarAdmin");

    // Account.
    auto* tsConfig = new QWidget;
    tsConfig->setObjectName("TSConfigEmail");
    paginas->addTab(tsConfig, "Configuraci\u00f3n");
    auto* cConfig = new QVBoxLayout(tsConfig);
    auto* fConfig = new QFormLayout;
    edDireccionCentro_ = Campo(tsConfig, "EdDireccionEmailCentro", MaxBloqueEmail);
    edDireccionCentro_->setText(L1(cuenta.remitente));
    fConfig->addRow(Etiqueta(tsConfig, "LDireccionEmailCentro", "Direcci\u00f3n remitente:"), edDireccionCentro_);
    edSmtp_ = Campo(tsConfig, "EdSMTPEmailCentro", MaxBloqueEmail);
    edSmtp_->setText(L1(cuenta.smtp));
    fConfig->addRow(Etiqueta(tsConfig, "LSMTPEmailCentro", "SMTP:"), edSmtp_);
    auto* puerto = new QHBoxLayout;
    edPuerto_ = Campo(tsConfig, "EdPuertoSMTPEmailCentro", 8);
    // An account without a port shows 25, and as FormClose saves what the controls hold, that
    // becomes the stored port.
    edPuerto_->setText(cuenta.puerto.empty() ? QString("25") : L1(cuenta.puerto));
    edPuerto_->setMaximumWidth(80);
    puerto->addWidget(edPuerto_);
    puerto->addWidget(Etiqueta(tsConfig, "LPuertoAyuda", "(Normalmente 25, 465, 587 o 110)"));
    puerto->addStretch(1);
    fConfig->addRow(Etiqueta(tsConfig, "LPuertoSMTPEmailCentro", "Puerto SMTP:"), puerto);
    edUsuario_ = Campo(tsConfig, "EdUsuarioEmailCentro", MaxBloqueEmail);
    edUsuario_->setText(L1(cuenta.usuario));
    fConfig->addRow(Etiqueta(tsConfig, "LUsuarioEmailCentro", "Usuario:"), edUsuario_);
    edPassword_ = Campo(tsConfig, "EdPasswordEmailCentro", 79);
    edPassword_->setEchoMode(QLineEdit::Password);
    edPassword_->setText(L1(cuenta.clave));
    fConfig->addRow(Etiqueta(tsConfig, "LPasswordEmailCentro", "Password:"), edPassword_);
    cConfig->addLayout(fConfig);
    cbGMail_ = new QCheckBox("Es un servidor Gmail", tsConfig);
    cbGMail_->setObjectName("CBGMail");
    cbGMail_->setChecked(cuenta.gmail);
    cbAutSegura_ = new QCheckBox("El servidor requiere  autentificaci\u00f3n segura", tsConfig);
    cbAutSegura_->setObjectName("CBAutSegura");
    cbAutSegura_->setChecked(cuenta.autSegura);
    // Hidden, yet still filled and read, so CuentaDeControles passes the stored setting on
    // unchanged.
    cbAutSegura_->hide();
    cConfig->addWidget(cbGMail_);
    cConfig->addWidget(cbAutSegura_);
    cConfig->addStretch(1);

    connect(bMarca, &QPushButton::clicked, this, &TFormEnviarEmail::BMarcaTodosClick);
    connect(bDesmarca, &QPushButton::clicked, this, &TFormEnviarEmail::BDesmarcaTodosClick);
    connect(bEnviarProfes, &QPushButton::clicked, this, &TFormEnviarEmail::BEnviarProfesClick);
    connect(bEnviarAdmin, &QPushButton::clicked, this, &TFormEnviarEmail::BEnviarAdminClick);

    TraducirColumnas();
    LeerProfes();
}

TFormEnviarEmail::~TFormEnviarEmail() = default;

void TFormEnviarEmail::TraducirColumnas() {
    // Pairs each text's identifier with its default, in the order of the column enumeration.
    const char* claves[][2] = {{"SNum", "N\xBA"},
                               {"SMarca", "Marca"},
                               {"SNombre", "Nombre"},
                               {"SDepartamento", "Departamento"},
                               {"SEmail", "Email"}};
    QStringList titulos;
    for (auto& c : claves)
        titulos << L1(TextoIdioma(c[0], c[1]));
    grid_->setHorizontalHeaderLabels(titulos);
}

// The teachers of the working copy, in the order the data-entry window's list shows them.
void TFormEnviarEmail::LeerProfes() {
    profes_.clear();
    // Without the data module, or if the table does not open, profes_ stays empty and the grid is
    // not filled.
    if (!DataMod) return;
    // Reads through a table object of its own that takes only the index from TablaProf, so the
    // order matches without moving TablaProf.
    TablaDatos t(DataMod->FDConnection, "Prof", DataMod->TablaProf.Indice());
    if (!t.Abrir()) return;
    for (bool hay = t.Primero(); hay && !t.Fin(); hay = t.Siguiente())
        profes_.push_back({t.Campo("ABREV").Texto(), t.Campo("NOMBRE").Texto(), t.Campo("DEPART").Texto(),
                           t.Campo("EMAIL").Texto(), static_cast<int>(t.Campo("N").Entero())});
    t.Cerrar();
    std::vector<QStringList> filas;
    // Only the three texts are passed; the number and mark columns are not among them.
    for (const FilaProfe& p : profes_)
        filas.push_back({L1(p.nombre), L1(p.depart), L1(p.email)});
    grid_->Llenar(filas);
}

const std::vector<int>& TFormEnviarEmail::MarcasEmail() const {
    return grid_->Marcas();
}

void TFormEnviarEmail::BMarcaTodosClick() {
    grid_->MarcarTodas(true);
}

void TFormEnviarEmail::BDesmarcaTodosClick() {
    grid_->MarcarTodas(false);
}

// Reads the account as it stands on the screen, so changes typed in the settings tab count for a
// send at once, before FormClose stores them.
CuentaCorreo TFormEnviarEmail::CuentaDeControles() const {
    CuentaCorreo c;
    c.remitente = Latin1De(edDireccionCentro_->text());
    c.smtp = Latin1De(edSmtp_->text());
    c.usuario = Latin1De(edUsuario_->text());
    c.clave = Latin1De(edPassword_->text());
    c.puerto = Latin1De(edPuerto_->text());
    c.gmail = cbGMail_->isChecked();
    c.autSegura = cbAutSegura_->isChecked();
    return c;
}

// Sorts the marked teachers by address, writes their PDFs, sends the job and sums up who got what.
// A marked teacher goes into sinDireccion, invalidos or intentados; one in intentados without an
// entry in t.destinos had no PDF of their own.
void TFormEnviarEmail::BEnviarProfesClick() {
    TrabajoCorreo t;
    t.cuenta = CuentaDeControles();
    t.asunto = Latin1De(edTituloProfes_->text());
    t.lineas = LineasTexto(Latin1De(memoProfes_->toPlainText()));
    std::error_code ec;
    // With ec the call does not throw when the folder cannot be created, and an existing folder is
    // no error.
    std::filesystem::create_directories(UnirRuta(CarpetaPrograma, "ZTEMP"), ec);
    std::string saltados, fallos;
    std::vector<std::string> sinDireccion, invalidos;
    // Each teacher tried, with the path of their own timetable's PDF.
    std::vector<std::pair<std::string, std::string>> intentados;
    // Attachments are named after the records' numbers, which the user may
    // have repeated: no two of a run share a file all the same.
    std::set<std::string> usadas;
    // insert fails for a path already used, and then the last four characters, ".pdf", make way
    // for a counter. For "x.pdf" asked three times the results are "x.pdf", "x-2.pdf" and
    // "x-3.pdf". The path given must therefore end in ".pdf".
    const auto unica = [&usadas](const std::string& ruta) {
        std::string r = ruta;
        for (int k = 2; !usadas.insert(r).second; ++k)
            r = ruta.substr(0, ruta.size() - 4) + "-" + std::to_string(k) + ".pdf";
        return r;
    };
    {
        // The block ends the RelojEspera before the message boxes below appear.
        RelojEspera reloj;
        // Both sizes bound the loop, so it never reads past the marks if the grid holds fewer rows
        // than profes_.
        for (std::size_t f = 0; f < profes_.size() && f < grid_->Marcas().size(); ++f) {
            const FilaProfe& p = profes_[f];
            if (!grid_->Marcas()[f]) continue;
            if (!EsEmailValido(p.email.c_str())) {
                // No address is told with the run's count; a wrong one before the run.
                if (!p.email.empty()) {
                    // Only the first line of a wrong address is shown; with no line break
                    // find_first_of gives npos and substr keeps it whole.
                    saltados += "\n" + p.abrev + ": " + p.email.substr(0, p.email.find_first_of("\r\n"));
                    invalidos.push_back(p.abrev);
                } else
                    sinDireccion.push_back(p.abrev);
                continue;
            }
            // archi2 starts empty and stays so unless the teacher is a group's tutor and that
            // group's PDF is written.
            DestinoCorreo d{p.email, unica(RutaPdfCorreo(HorarioCorreo::Profesor, p.numero, p.abrev)), {}};
            // Noted before the export, so a teacher whose PDF fails is still known to the summary.
            intentados.emplace_back(p.abrev, d.archi1);
            const std::string nadaPara = p.abrev + ": " + TextoIdioma("SCorreoNoRecibeNada", "no recibe nada");
            // The list form puts a comma on both sides of the abbreviation, for the groups below
            // as well. Without the teacher's own timetable there is no e-mail, not even with the
            // group's.
            if (!ExportarPdf(1, "," + p.abrev + ",", d.archi1, vista_, nadaPara, fallos)) continue;
            for (int g = 0; g < NumGrupos; ++g) {
                const RegEntidad* grupo = EntidadEnUso(ListaGrupos, MaxGrupos, g);
                // TUTOR is compared up to its size, as a full field may have no terminator. A null
                // entry is skipped.
                if (!grupo || std::strncmp(grupo->TUTOR, p.abrev.c_str(), sizeof grupo->TUTOR) != 0) continue;
                const std::string pdf = unica(RutaPdfCorreo(HorarioCorreo::Grupo, grupo->N, grupo->ABREV));
                const std::string sinGrupo =
                    FormatearTexto(TextoIdioma("SCorreoSinHorarioGrupo", "%s: se le env\xED"
                                                                         "a sin el horario del grupo %s"),
                                   {p.abrev, std::string(grupo->ABREV, strnlen(grupo->ABREV, sizeof grupo->ABREV))});
                // If the group's PDF fails, archi2 stays empty and the e-mail can still go out
                // with the teacher's own timetable.
                if (ExportarPdf(2, std::string(",") + grupo->ABREV + ",", pdf, vista_, sinGrupo, fallos))
                    d.archi2 = pdf;
                // There is one attachment for a group, so the first group with this tutor ends the
                // search, whether or not its PDF was written.
                break;
            }
            t.destinos.push_back(std::move(d));
        }
    }
    // A marked teacher without a valid address is said, not passed over in silence.
    if (!saltados.empty())
        MensajeIdioma("SCorreoProfesSaltados",
                      "Estos profesores no tienen una direcci\xF3n de correo v\xE1lida y no se les env\xED"
                      "a nada:%s",
                      TituloAtencion, MB_OK | MB_ICONWARNING, {saltados});
    AvisarPdfFallidos(fallos);
    // Ends here only when one of the boxes above has already told why nothing is left to send; the
    // window stays open.
    if (t.destinos.empty() && (!saltados.empty() || !fallos.empty())) return;
    // After a failure the window stays, with what was typed, to correct the settings.
    if (!Enviar(t)) return;
    std::vector<std::string> enviados, sinPdf;
    for (const auto& [abrev, pdf] : intentados) {
        // The PDF path identifies the teacher, since unica made it different for each one tried,
        // while two records could share an abbreviation.
        const auto d =
            std::find_if(t.destinos.begin(), t.destinos.end(), [&](const DestinoCorreo& x) { return x.archi1 == pdf; });
        if (d == t.destinos.end())
            sinPdf.push_back(abrev);
        else
            enviados.push_back(abrev + ": " + d->email);
    }
    // With Gmail the summary speaks of e-mails handed over, since a true from Enviar then says
    // nothing about delivery.
    Mensaje(ResumenEnvio(t.cuenta.gmail, enviados, sinDireccion, invalidos, sinPdf), TituloInformacion,
            MB_OK | MB_ICONINFORMATION);
    accept();
}

// Sends one message with the teachers' and the groups' timetables to the typed address or
// addresses. No PDF is written unless the address passes the check. A refused address, the loss of
// both PDFs or a failed send returns before accept, so the window stays with what was typed.
void TFormEnviarEmail::BEnviarAdminClick() {
    const std::string direccion = Latin1De(edDireccionAdmin_->text());
    if (EsListaEmailValida(direccion)) {
        TrabajoCorreo t;
        t.administracion = true;
        t.cuenta = CuentaDeControles();
        t.asunto = Latin1De(edTituloAdmin_->text());
        t.lineas = LineasTexto(Latin1De(memoAdmin_->toPlainText()));
        std::error_code ec;
        std::filesystem::create_directories(UnirRuta(CarpetaPrograma, "ZTEMP"), ec);
        DestinoCorreo d{direccion, RutaPdfCorreo("Prof"), RutaPdfCorreo("Grup")};
        std::string fallos;
        {
            RelojEspera reloj;
            // A failed export clears its path, which takes that attachment out; the other PDF is
            // still sent alone.
            if (!ExportarPdf(1, "", d.archi1, vista_, TextoIdioma("SProfes", "Profesores"), fallos)) d.archi1.clear();
            if (!ExportarPdf(2, "", d.archi2, vista_, TextoIdioma("SGrupos", "Grupos"), fallos)) d.archi2.clear();
        }
        AvisarPdfFallidos(fallos);
        // Without either timetable there is nothing to send.
        if (d.archi1.empty() && d.archi2.empty()) return;
        t.destinos.push_back(d);
        if (!Enviar(t)) return;
        // One of the two PDFs is missing from the message, so the text must not claim both
        // timetables.
        if (!fallos.empty())
            MensajeIdioma(t.cuenta.gmail ? "SCorreoAdminEntregadoIncompleto" : "SCorreoAdminEnviadoIncompleto",
                          t.cuenta.gmail ? "Se ha entregado al programa EnviarGmail el correo para %s, sin los "
                                           "horarios que no se han podido escribir en PDF."
                                         : "Se ha enviado el correo a %s, sin los horarios que no se han podido "
                                           "escribir en PDF.",
                          TituloInformacion, MB_OK | MB_ICONINFORMATION, {direccion});
        else
            MensajeIdioma(t.cuenta.gmail ? "SCorreoAdminEntregado" : "SCorreoAdminEnviado",
                          t.cuenta.gmail ? "Se ha entregado al programa EnviarGmail el correo para %s, con los "
                                           "horarios de profesores y grupos."
                                         : "Se ha enviado el correo a %s, con los horarios de profesores y grupos.",
                          TituloInformacion, MB_OK | MB_ICONINFORMATION, {direccion});
    } else {
        MensajeIdioma("SCorreoAdminNoValido", "La direcci\xF3n de correo de administraci\xF3n no es v\xE1lida: %s",
                      TituloAtencion, MB_OK | MB_ICONWARNING, {direccion});
        return;
    }
    accept();
}

// Sends or hands over the job and reports every failure itself, so its callers only have to stop
// on false. True means that the SMTP sender succeeded or, with Gmail, that the job was written and
// handed to the program.
bool TFormEnviarEmail::Enviar(const TrabajoCorreo& t) {
    // A line break in a value would add lines to the job file or to the SMTP dialogue.
    if (const std::string malo = ValorNoValidoTrabajo(t); !malo.empty()) {
        MensajeIdioma("SCorreoValorNoValido",
                      "No se env\xED"
                      "a el correo: el valor de %s no es v\xE1lido.",
                      TituloAtencion, MB_OK | MB_ICONSTOP, {malo});
        return false;
    }
    if (t.cuenta.gmail) {
        std::string motivo;
        // The job file has to be written first; if that fails the program is not run. motivo
        // carries the reason from whichever of the two steps failed.
        if (EscribirTrabajoCorreo(t, &motivo) && EjecutarEnviarGmail("EnviarGmail.exe", this, motivo)) return true;
        MensajeIdioma("SNoProgramaExterno", "No se puede ejecutar el programa %s de la carpeta del programa (%s): %s.",
                      TituloAtencion, MB_OK | MB_ICONSTOP, {"EnviarGmail", TextoDeRuta(CarpetaPrograma), motivo});
        return false;
    }
    const std::vector<MensajeCorreo> mensajes = MensajesTrabajo(t);
    int enviados = 0;
    FalloRed error;
    bool ok;
    {
        RelojEspera reloj;
        // enviados is filled by the sender and is used on failure too: with 3 of 10 gone the box
        // says "enviados: 3 de 10".
        ok = EnviarCorreosSmtp(ServidorSmtp(t.cuenta), t.cuenta.remitente, mensajes, enviados, error);
    }
    if (!ok)
        Mensaje(
            FormatearTexto(TextoIdioma("SCorreoNoEnviado", "No se han podido enviar los correos (enviados: %d de %d)."),
                           {enviados, static_cast<int>(mensajes.size())}) +
                "\n" + error.texto,
            "SMTP Error", MB_OK | MB_ICONSTOP);
    return ok;
}

// accept and reject both end here, as does closing the window, so the settings are saved on
// Cancelar as well as after a send.
void TFormEnviarEmail::done(int resultado) {
    FormClose();
    QDialog::done(resultado);
}

// Every control back into the settings, cut to its field.
void TFormEnviarEmail::FormClose() {
    // Without settings to write to, what was typed is lost on closing.
    if (!ConfigEmail) return;
    GuardarMemo(ConfigEmail->textoProfes, memoProfes_);
    GuardarMemo(ConfigEmail->textoAdmin, memoAdmin_);
    // The order gives the block numbers 0, 1 and 2 read in the constructor; changing it would swap
    // subjects and address at the next opening.
    const QLineEdit* textos[] = {edTituloProfes_, edTituloAdmin_, edDireccionAdmin_};
    for (int b = 0; b < 3; ++b)
        CopiarTexto(ConfigEmail->bloques[b], LargoBloqueEmail, Latin1De(textos[b]->text()));
    GuardarCuentaEnConfigEmail(CuentaDeControles());
}
