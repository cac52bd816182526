// The shipped language file holds the program's own Spanish texts: every
// message key with the default written where it is used, and every form's
// captions as the translation of forms looks them up. The texts are collected
// from the program itself: the windows are created on the sample school with
// no language file (so every caption is its built-in one) and walked with the
// same list the translation uses; the messages are read from the sources.
//
// With ZARVIS_ESCRIBIR_IDIOMA=<file>, TextosIdioma.ArchivoCompleto writes the
// collection to that file (target zarvis_actualizar_idioma) before checking it.

#include "exchange/gui/asistentefundir.h"
#include "mainwindow/gui/asistentedatos.h"
#include "exchange/gui/enviaremail.h"
#include "exchange/gui/exportarzarvicontrol.h"
#include "exchange/gui/nube.h"
#include "checks/gui/modifestructhorario.h"
#include "checks/gui/paragen.h"
#include "checks/gui/quitadas.h"
#include "engine/generacion.h"
#include "engine/gui/asistentegenerar.h"
#include "engine/gui/generar.h"
#include "engine/gui/generarcondi.h"
#include "engine/gui/incidencias.h"
#include "engine/gui/vercambios.h"
#include "engine/parametros.h"
#include "entry/gui/buscar.h"
#include "entrydialogs/gui/anadirentidades.h"
#include "entrydialogs/gui/anadirgrupo.h"
#include "entrydialogs/gui/planti.h"
#include "entrydialogs/gui/color.h"
#include "entrydialogs/gui/districonex.h"
#include "entrydialogs/gui/prefer.h"
#include "entrydialogs/gui/preferasist.h"
#include "exchange/gui/asistenteexportar.h"
#include "exchange/gui/asistenteimportar.h"
#include "model/gui/cambioidioma.h"
#include "model/gui/cambioidioma2.h"
#include "model/idioma.h"
#include "platform/ajustes.h"
#include "platform/ini.h"
#include "platform/texto.h"
#include "printing/gui/confcelda.h"
#include "printing/gui/listas.h"
#include "printing/gui/selecasig.h"
#include "printing/gui/selecimprimir.h"
#include "mainwindow/gui/acercade.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/comandosedicion.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/comandosimpresion.h"
#include "mainwindow/gui/estados.h"
#include "mainwindow/gui/traducir.h"
#include "solution/gui/buscarsesion.h"
#include "solution/gui/dialogosedicion.h"
#include "solution/gui/editarsesion.h"
#include "solution/gui/selecclip.h"
#include "support/escuela_ejemplo_prueba.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QPointer>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string kRaiz = ZARVIS_RAIZ;
const std::string kArchivo = kRaiz + "/data/castellano.ini";

// ---------------------------------------------------------------------------
// The collection: section, key and text (Latin-1), with the keys that cannot
// be shipped and why.

struct Texto {
    std::string seccion, clave, valor;
};

struct Apartada {
    std::string seccion, clave, motivo;
};

class Coleccion {
public:
    // A key shown with two texts stays out: any text the file gave it would change one of them.
    void Anadir(const std::string& seccion, const std::string& clave, const std::string& valor,
                const std::string& origen) {
        const auto id = Id(seccion, clave);
        if (valor.empty() || apartadas_.count(id)) return;
        auto [it, nueva] = textos_.try_emplace(id, Texto{seccion, clave, valor});
        if (!nueva && it->second.valor != valor)
            Apartar(seccion, clave, "\"" + it->second.valor + "\" and \"" + valor + "\" (" + origen + ")");
    }
    void Apartar(const std::string& seccion, const std::string& clave, const std::string& motivo) {
        const auto id = Id(seccion, clave);
        textos_.erase(id);
        apartadas_.try_emplace(id, Apartada{seccion, clave, motivo});
    }
    const std::map<std::pair<std::string, std::string>, Texto>& Textos() const { return textos_; }
    const std::map<std::pair<std::string, std::string>, Apartada>& Apartadas() const { return apartadas_; }
    bool Tiene(const std::string& seccion, const std::string& clave) const {
        return textos_.count(Id(seccion, clave)) > 0;
    }
    bool EsApartada(const std::string& seccion, const std::string& clave) const {
        return apartadas_.count(Id(seccion, clave)) > 0;
    }

private:
    // The reader finds sections and keys without regard to case.
    static std::pair<std::string, std::string> Id(const std::string& s, const std::string& c) {
        return {MayusculasLatin1(s), MayusculasLatin1(c)};
    }
    std::map<std::pair<std::string, std::string>, Texto> textos_;
    std::map<std::pair<std::string, std::string>, Apartada> apartadas_;
};

// ---------------------------------------------------------------------------
// Messages, from the sources: a key "S..." followed by its default, and the
// calls that name a section.

struct Ficha {
    enum Tipo { Cadena, Nombre, Signo } tipo;
    std::string texto; // a string's bytes after its escapes
    int linea;
    // Written with bytes beyond ASCII (UTF-8 for Qt) rather than escapes: no Latin-1 default.
    bool utf8 = false;
};

std::vector<Ficha> Fichas(const std::string& s) {
    std::vector<Ficha> r;
    int linea = 1;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\n') ++linea;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
        } else if (s.compare(i, 2, "/*") == 0) {
            const std::size_t f = s.find("*/", i + 2);
            linea +=
                static_cast<int>(std::count(s.begin() + i, s.begin() + (f == std::string::npos ? s.size() : f), '\n'));
            i = f == std::string::npos ? s.size() : f + 2;
        } else if (c == '"' || c == '\'') {
            std::string t;
            bool utf8 = false;
            std::size_t j = i + 1;
            while (j < s.size() && s[j] != c) {
                if (s[j] != '\\') {
                    utf8 = utf8 || static_cast<unsigned char>(s[j]) >= 0x80;
                    t += s[j++];
                    continue;
                }
                const char e = s[++j];
                if (e == 'x') {
                    int v = 0;
                    ++j;
                    while (j < s.size() && std::isxdigit(static_cast<unsigned char>(s[j])))
                        v = v * 16 + std::stoi(std::string(1, s[j++]), nullptr, 16);
                    t += static_cast<char>(v);
                } else if (e >= '0' && e <= '7') {
                    int v = 0;
                    for (int k = 0; k < 3 && j < s.size() && s[j] >= '0' && s[j] <= '7'; ++k)
                        v = v * 8 + (s[j++] - '0');
                    t += static_cast<char>(v);
                } else {
                    t += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                    ++j;
                }
            }
            // Adjacent string literals are one string.
            if (c == '"' && !r.empty() && r.back().tipo == Ficha::Cadena) {
                r.back().texto += t;
                r.back().utf8 = r.back().utf8 || utf8;
            } else {
                r.push_back({c == '"' ? Ficha::Cadena : Ficha::Signo, t, linea, utf8});
            }
            i = j + 1;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                ++j;
            r.push_back({Ficha::Nombre, s.substr(i, j - i), linea});
            i = j;
        } else {
            r.push_back({Ficha::Signo, std::string(1, c), linea});
            ++i;
        }
    }
    return r;
}

// "S" and a capital, then words with at least one small letter: "SESI" is a field.
bool ClaveDeMensaje(const std::string& t) {
    static const std::regex forma("S[A-Z][A-Za-z0-9_]*");
    return std::regex_match(t, forma) && std::any_of(t.begin(), t.end(), [](char c) { return std::islower(c); });
}

// Keys whose default the scan could not find, with where they are.
using SinDefecto = std::map<std::string, std::string>;

void MensajesDeFuente(const std::string& ruta, const std::string& nombre, Coleccion& coleccion,
                      SinDefecto& sinDefecto) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::vector<Ficha> v = Fichas(ss.str());
    auto cadena = [&v](std::size_t i) { return i < v.size() && v[i].tipo == Ficha::Cadena && !v[i].utf8; };
    // A key comes first among strings: in {"PanelSBGuardar", "SBLayout1", ...} it is a button's name.
    auto esClave = [&](std::size_t i) { return cadena(i) && ClaveDeMensaje(v[i].texto); };
    auto clave = [&](std::size_t i) {
        return esClave(i) && !(i >= 2 && v[i - 1].texto == "," && v[i - 2].tipo == Ficha::Cadena);
    };
    auto signo = [&v](std::size_t i, const char* s) {
        return i < v.size() && v[i].tipo == Ficha::Signo && v[i].texto == s;
    };
    auto nombreEs = [&v](std::size_t i, const char* s) {
        return i < v.size() && v[i].tipo == Ficha::Nombre && v[i].texto == s;
    };
    // The strings (or nullptr) of a braced list starting at i, or nothing.
    auto lista = [&](std::size_t i, std::size_t& fin) {
        std::vector<std::size_t> r;
        if (!signo(i, "{")) return r;
        for (++i; i < v.size(); i += 2) {
            if (!cadena(i) && !nombreEs(i, "nullptr")) return std::vector<std::size_t>{};
            r.push_back(i);
            if (signo(i + 1, "}")) {
                fin = i + 1;
                return r;
            }
            if (!signo(i + 1, ",")) return std::vector<std::size_t>{};
        }
        return std::vector<std::size_t>{};
    };
    // A default kept in a variable of the same file: `const char* texto = "..."`.
    std::map<std::string, std::string> variables;
    for (std::size_t i = 0; i + 2 < v.size(); ++i)
        if (v[i].tipo == Ficha::Nombre && signo(i + 1, "=") && cadena(i + 2)) variables[v[i].texto] = v[i + 2].texto;
    std::set<std::size_t> emparejadas;
    auto anadir = [&](const std::string& seccion, std::size_t k, const std::string& valor) {
        coleccion.Anadir(seccion, v[k].texto, valor, nombre + ":" + std::to_string(v[k].linea));
        emparejadas.insert(k);
    };
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::size_t fin = 0;
        if (v[i].tipo == Ficha::Nombre && (v[i].texto == "TraduceSeccion" || v[i].texto == "TextoIdiomaSeccion") &&
            signo(i + 1, "(") && cadena(i + 2) && signo(i + 3, ",") && cadena(i + 4) && signo(i + 5, ",") &&
            cadena(i + 6)) {
            coleccion.Anadir(v[i + 2].texto, v[i + 4].texto, v[i + 6].texto, nombre + ":" + std::to_string(v[i].linea));
            emparejadas.insert(i + 4);
            i += 6;
        } else if (clave(i) && signo(i + 1, ",") && cadena(i + 2) && !esClave(i + 2)) {
            anadir("Otros", i, v[i + 2].texto);
            i += 2;
        } else if (clave(i) && signo(i + 1, ",") && i + 2 < v.size() && v[i + 2].tipo == Ficha::Nombre &&
                   variables.count(v[i + 2].texto)) {
            anadir("Otros", i, variables[v[i + 2].texto]);
            i += 2;
        } else if (const auto claves = lista(i, fin);
                   claves.size() > 1 && std::all_of(claves.begin(), claves.end(), [&](std::size_t k) {
                       return nombreEs(k, "nullptr") || esClave(k);
                   })) {
            // Parallel lists: the keys, then their defaults in the next braced list.
            std::size_t j = fin + 1;
            while (j < v.size() && j < fin + 40 && !signo(j, "{"))
                ++j;
            std::size_t fin2 = 0;
            const auto defectos = lista(j, fin2);
            if (defectos.size() == claves.size())
                for (std::size_t k = 0; k < claves.size(); ++k)
                    if (esClave(claves[k]) && cadena(defectos[k])) anadir("Otros", claves[k], v[defectos[k]].texto);
            i = fin;
        }
    }
    for (std::size_t i = 0; i < v.size(); ++i)
        if (clave(i) && !emparejadas.count(i) && !sinDefecto.count(v[i].texto))
            sinDefecto[v[i].texto] = nombre + ":" + std::to_string(v[i].linea);
}

void Mensajes(Coleccion& coleccion, SinDefecto& sinDefecto) {
    std::vector<fs::path> fuentes;
    for (const auto& e : fs::recursive_directory_iterator(kRaiz + "/src"))
        if (e.path().extension() == ".cpp" || e.path().extension() == ".h") fuentes.push_back(e.path());
    std::sort(fuentes.begin(), fuentes.end());
    for (const fs::path& p : fuentes)
        MensajesDeFuente(p.string(), fs::relative(p, kRaiz).string(), coleccion, sinDefecto);
}

// ---------------------------------------------------------------------------
// Forms, from the windows.

std::string Latin1(const QString& s) {
    return s.toLatin1().toStdString();
}

// What each form showed once translated: "section/key" -> caption.
using Pantalla = std::map<std::string, QString>;

struct Recorrido {
    Coleccion formularios;
    // The texts looked up while the windows were made, with their defaults.
    std::mutex cerrojo;
    Coleccion buscados;
    Pantalla pantalla;
    std::vector<QPointer<QWidget>> vistos;
    // The least room each window needs to show every control: its name and size.
    std::map<std::string, QSize> minimos;
};
Recorrido* recorrido = nullptr;

// Captions that show the data in use (the current teacher, the language's
// name), set before the translation: a text shipped for them would hide it.
const std::set<std::string> kDatosEnPantalla = {"Soluciones/DBTAbrevProf", "Soluciones/DBTProf",
                                                "CambioIdioma2/labIdioma", "AnadirGrupo/lnivelcur"};

void Registrar(QWidget* form) {
    const std::string seccion = SeccionDeFormulario(Latin1(form->objectName()));
    if (seccion.empty()) return;
    recorrido->vistos.emplace_back(form);
    for (const TituloTraducible& t : TitulosTraducibles(form)) {
        if (t.actual.isEmpty()) continue;
        const std::string clave = Latin1(t.clave), origen = Latin1(form->objectName());
        if (kDatosEnPantalla.count(seccion + "/" + clave))
            recorrido->formularios.Apartar(seccion, clave, "shows data");
        else if (QString::fromLatin1(t.actual.toLatin1()) != t.actual)
            recorrido->formularios.Apartar(seccion, clave, "not Latin-1: " + t.actual.toStdString());
        else if (t.actual.contains('\n') || t.actual.contains('\r'))
            recorrido->formularios.Apartar(seccion, clave, "a line break, which captions cannot hold");
        else
            recorrido->formularios.Anadir(seccion, clave, Latin1(t.actual), origen);
    }
}

void RegistrarTexto(const char* seccion, const char* clave, const char* porDefecto) {
    std::lock_guard<std::mutex> g(recorrido->cerrojo);
    recorrido->buscados.Anadir(seccion, clave, porDefecto, "looked up");
}

void Fotografiar(QWidget* form, Pantalla& pantalla) {
    const std::string seccion = SeccionDeFormulario(Latin1(form->objectName()));
    for (const TituloTraducible& t : TitulosTraducibles(form))
        pantalla[seccion + "/" + Latin1(t.clave)] = t.actual;
}

// The least room a window needs: what its layout asks for, or where the
// controls of a window placed by hand end.
QSize Minimo(QWidget* w) {
    w->ensurePolished();
    if (QLayout* l = w->layout()) {
        l->activate();
        return w->minimumSize().expandedTo(l->totalMinimumSize());
    }
    const QRect hijos = w->childrenRect();
    return w->minimumSize().expandedTo(QSize(hijos.right() + 1, hijos.bottom() + 1));
}

void Medir(QWidget* w, Recorrido& r) {
    const QSize m = Minimo(w);
    QSize& anotado = r.minimos[w->objectName().toStdString()];
    anotado = anotado.expandedTo(m);
}

// Answers every message with its negative button and every file choice the
// test did not queue with a cancel.
class InterfazRecorrido : public InterfazVentanasPrueba {
public:
    int Mensaje(const std::string&, const std::string&, int flags) override {
        switch (flags & MB_TIPOBOTONES) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDNO;
        default:
            return IDCANCEL;
        }
    }
};

// Every window of the program, created as their callers do on the sample
// school with a timetable placed, and translated; `conArchivo` puts the
// shipped file in place as the language in use, else none is there.
void Recorrer(bool conArchivo, Recorrido& r) {
    recorrido = &r;
    FijarRegistroTraducciones(Registrar);
    FijarRegistroTextos(RegistrarTexto);
    const std::string carpeta = NuevaCarpetaPrueba("programa");
    std::string error;
    ASSERT_TRUE(PrepararCarpetaPrograma(carpeta, CarpetaSuministrada(), error)) << error;
    for (const char* n : {"Castellano.IDI", "Castellano.INI"})
        fs::remove(UnirRuta(carpeta, n));
    if (conArchivo) fs::copy_file(kArchivo, UnirRuta(carpeta, "Castellano.IDI"));
    InterfazRecorrido interfaz;
    FijarInterfaz(&interfaz);
    // The folder of the last document is remembered in the working folder: one of the test's own.
    const fs::path actual = fs::current_path();
    fs::current_path(NuevaCarpetaPrueba("actual"));
    {
        auto modulo = std::make_unique<TDataMod>(carpeta);
        auto ventana = std::make_unique<TMainForm>();
        ASSERT_TRUE(ventana->FormCreate(carpeta));
        // The generation windows are the real ones.
        VentanasGeneracionPrueba ventanas(*ventana);
        ConectarComandosDocumento(*ventana);
        ConectarComandosGeneracion(*ventana);
        ConectarComandosEdicion(*ventana);
        ConectarComandosImpresion(*ventana);
        FijarPrincipal(ventana.get());
        ventana->show();
        QApplication::processEvents();
        ReiniciarGeneracion();
        ParametrosGeneracionPorDefecto();

        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana, carpeta));
        {
            GuionVentanas g;
            g.Cuando([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
            g.Cuando([] { return Visible("BGenerar") && FormGenerar; }, [] { Pulsar("BGenerar"); });
            g.Cuando([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
            g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
            ventana->Accion("MPonerTodas")->trigger();
            ASSERT_TRUE(g.Terminado());
            ASSERT_EQ(HaySolucion, 1);
        }
        // As the language editor does: captions the program changed since are its own, not the design's.
        ventana->RetraducirVentanas();
        QApplication::processEvents();

        QWidget* v = ventana.get();
        DatosVerCambios cambios;
        const std::vector<std::function<QWidget*()>> dialogos = {
            [v] { return new TFormAcercade(v); },
            [v] { return new TFormEstados(v); },
            [v] { return new TFormRespaldo(v); },
            [v] { return new TFormCambioIdioma(v); },
            [v] { return new TFormCambioIdioma2(v); },
            [v] { return new TFormParaGen(v); },
            [v] { return new TFormModifEstructHorario(v); },
            [v] { return new TFormQuitadas(v); },
            [v] { return new TFormGenerarCondi(v); },
            [v] { return new TFormGenerar(v); },
            [v] { return new TFormIncidencias(v); },
            [v] { return new TFormAsistenteGenerar(v); },
            [v] { return new TFormAsistenteFundirHorarios(v); },
            [v, &cambios] { return new TFormVerCambios(cambios, v); },
            [v] { return new TFormPref(v); },
            [v] { return new TFormPrefAsist(v); },
            [v] { return new TFormColor(v); },
            [v] { return new TFormColorNomAsg(v); },
            [v] { return new TFormDistriConex(v); },
            [v] { return new TFormAnadirAulas(v); },
            [v] { return new TFormAnadirProfes(v); },
            [v] { return new TFormAnadirGrupo(v); },
            [v] { return new TMarcoPlanti(v); },
            [v] { return new TFormBuscarSesion(v); },
            [v] { return new TFormBuscar(nullptr, v); },
            [v] { return new TFormSelecClip(QString(), v); },
            [v] { return new TFormPermutar(v); },
            [v] { return new TFormIntercambiar(v); },
            [v] { return new TFormSelecAula(v); },
            [v] { return new TFormEditarSesion1(v); },
            [v] { return new TFormSelecAsig(v); },
            [v] { return new TFormSelecImprimir(1, v); },
            [v] { return new TFormConfImp(v); },
            [v] {
                static RegConfCelda* conf = &ConfCeldaDe(1, ModeloCelda[0]);
                return new TFormConfCelda(1, conf, v);
            },
            [v] { return new TFormEnviarEmail(EstadoVistaImpresion{}, v); },
            [v] { return new TFormAsistenteImportarDatos(v); },
            [v] { return new TFormAsistenteExportar(v); },
            [v] { return new TFormExportarZarviControl(v); },
            [v] { return new TFormNube(1, v); },
        };
        // The main window with the sample school and its timetable open.
        Medir(ventana.get(), r);
        for (const auto& crear : dialogos) {
            std::unique_ptr<QWidget> d(crear());
            ventana->TraducirForm(d.get());
            Fotografiar(d.get(), r.pantalla);
            Medir(d.get(), r);
        }
        for (const QPointer<QWidget>& w : r.vistos)
            if (w) {
                Fotografiar(w, r.pantalla);
                if (w->isWindow()) Medir(w, r);
            }
        {
            // The data-entry guide last: it reduces the windows seen above to one tab until it is closed.
            TFormAsistenteEntrarDatos guia(ventana.get());
            ventana->TraducirForm(&guia);
            Fotografiar(&guia, r.pantalla);
            Medir(&guia, r);
            guia.BCerrarClick();
        }

        FijarPrincipal(nullptr);
        DesconectarComandosEdicion();
        DesconectarComandosGeneracion();
        DesconectarComandosDocumento();
        ReiniciarGeneracion();
        RestablecerModelo();
        ventana.reset();
    }
    fs::current_path(actual);
    FijarInterfaz(&InterfazDePrueba());
    FijarRegistroTraducciones(nullptr);
    FijarRegistroTextos(nullptr);
    recorrido = nullptr;
}

// ---------------------------------------------------------------------------
// The file

std::string Escapado(const std::string& v) {
    std::string r;
    for (char c : v)
        r += c == '\n' ? std::string("\\n") : std::string(1, c);
    return r;
}

// The header comment of the file in place, then "Otros", then the other
// sections by name; keys by name, a form's own caption first.
std::string Contenido(const Coleccion& c, const std::set<std::string>& formularios) {
    std::ifstream f(kArchivo, std::ios::binary);
    std::string linea, r;
    while (std::getline(f, linea) && (linea.empty() || linea[0] == ';' || linea == "\r")) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        r += linea + "\r\n";
    }
    std::map<std::string, std::vector<const Texto*>> secciones;
    for (const auto& [id, t] : c.Textos())
        secciones[t.seccion].push_back(&t);
    auto escribir = [&](const std::string& s) {
        auto& v = secciones[s];
        std::stable_sort(v.begin(), v.end(), [&](const Texto* a, const Texto* b) {
            const bool pa = formularios.count(a->clave) > 0, pb = formularios.count(b->clave) > 0;
            return pa != pb ? pa : MayusculasLatin1(a->clave) < MayusculasLatin1(b->clave);
        });
        r += "[" + s + "]\r\n";
        for (const Texto* t : v)
            r += t->clave + "=" + Escapado(t->valor) + "\r\n";
    };
    escribir("Otros");
    for (const auto& [s, v] : secciones)
        if (s != "Otros") escribir(s);
    return r;
}

Coleccion Todo(const Recorrido& r, SinDefecto& sinDefecto) {
    Coleccion c;
    Mensajes(c, sinDefecto);
    for (const auto& [id, t] : r.formularios.Textos())
        c.Anadir(t.seccion, t.clave, t.valor, "window");
    for (const auto& [id, t] : r.buscados.Textos())
        c.Anadir(t.seccion, t.clave, t.valor, "looked up");
    for (const Coleccion* o : {&r.formularios, &r.buscados})
        for (const auto& [id, a] : o->Apartadas())
            c.Apartar(a.seccion, a.clave, a.motivo);
    std::vector<std::pair<Texto, const char*>> fuera;
    for (const auto& [id, t] : c.Textos()) {
        const QString v = QString::fromLatin1(t.valor.c_str());
        // Figures, signs and lone letters (a count, a time, "1 -", a yes-no flag) are no words to translate.
        if (std::count_if(v.begin(), v.end(), [](QChar ch) { return ch.isLetter(); }) < 2)
            fuera.push_back({t, "no words"});
    }
    for (const auto& [t, motivo] : fuera)
        c.Apartar(t.seccion, t.clave, motivo);
    return c;
}

// The shipped file holds every text the program has, each exactly as the
// program shows it without a file, and none that it cannot ship.
TEST(TextosIdioma, ArchivoCompleto) {
    Recorrido r;
    ASSERT_NO_FATAL_FAILURE(Recorrer(false, r));
    SinDefecto sinDefecto;
    const Coleccion c = Todo(r, sinDefecto);
    ASSERT_GT(c.Textos().size(), 500u);
    if (const char* destino = std::getenv("ZARVIS_ESCRIBIR_IDIOMA")) {
        std::set<std::string> formularios;
        for (const auto& [id, t] : r.formularios.Textos())
            if (SeccionDeFormulario(t.clave) == t.seccion) formularios.insert(t.clave);
        // A key of the file the program does not use (yet) stays, unless it must not be given.
        Coleccion escrita = c;
        const ArchivoIni anterior(kArchivo);
        for (const std::string& s : anterior.Secciones())
            for (const std::string& k : anterior.Claves(s))
                if (!c.Tiene(s, k) && !c.EsApartada(s, k)) {
                    std::string v = anterior.LeerCadena(s, k, "");
                    for (std::size_t i = 0; (i = v.find("\\n", i)) != std::string::npos;)
                        v.replace(i, 2, "\n");
                    escrita.Anadir(s, k, v, "the file");
                    std::cout << "kept from the file: " << s << "/" << k << "\n";
                }
        const std::string contenido = Contenido(escrita, formularios);
        std::ofstream(destino, std::ios::binary) << contenido;
        std::cout << escrita.Textos().size() << " texts written to " << destino << "; left out:\n";
        for (const auto& [id, a] : c.Apartadas())
            std::cout << "  " << Utf8DeLatin1(a.seccion + "/" + a.clave + ": " + a.motivo) << "\n";
        std::cout << "keys whose default is not written beside them:\n";
        for (const auto& [k, donde] : sinDefecto)
            if (!c.Tiene("Otros", k) && !c.EsApartada("Otros", k)) std::cout << "  " << k << " (" << donde << ")\n";
    }

    ArchivoIni ini(kArchivo);
    ASSERT_EQ(ini.Ilegible(), "");
    std::set<std::string> secciones;
    for (const std::string& s : ini.Secciones())
        secciones.insert(s);
    for (const char* s : {"Otros", "Menu", "Datos", "Soluciones", "ParaGen", "CambioIdioma2", "InfoSesion"})
        EXPECT_TRUE(secciones.count(s)) << s;
    std::string faltan, distintos, sobran;
    for (const auto& [id, t] : c.Textos()) {
        if (!ini.ExisteClave(t.seccion, t.clave))
            faltan += "\n  " + t.seccion + "/" + t.clave;
        else if (const std::string v = ini.LeerCadena(t.seccion, t.clave, ""); v != Escapado(t.valor))
            distintos += "\n  " + t.seccion + "/" + t.clave + ": \"" + v + "\" in the file, \"" + t.valor + "\" shown";
    }
    for (const std::string& s : ini.Secciones())
        for (const std::string& k : ini.Claves(s))
            if (c.EsApartada(s, k)) sobran += "\n  " + s + "/" + k;
    const char* consejo = "\n(ninja zarvis_actualizar_idioma rewrites data/castellano.ini)";
    if (!faltan.empty()) ADD_FAILURE() << "texts missing from the file:" << Utf8DeLatin1(faltan) << consejo;
    if (!distintos.empty()) ADD_FAILURE() << "texts unlike the program's:" << Utf8DeLatin1(distintos) << consejo;
    if (!sobran.empty()) ADD_FAILURE() << "keys the file must not give a text:" << Utf8DeLatin1(sobran) << consejo;

    // Read as the program reads messages, each gives its default; a line
    // break comes back as a blank and a line feed.
    AbrirArchivoIdioma(kArchivo);
    for (const auto& [id, t] : c.Textos()) {
        std::string esperado = Escapado(t.valor);
        for (std::size_t i = 0; i + 1 < esperado.size(); ++i)
            if (esperado[i] == '\\' && esperado[i + 1] == 'n') {
                esperado[i] = ' ';
                esperado[++i] = '\n';
            }
        EXPECT_EQ(TextoIdiomaSeccion(t.seccion.c_str(), t.clave.c_str(), ""), esperado) << t.seccion << "/" << t.clave;
    }
    CerrarArchivoIdioma();
}

// Every window fits a 1280x720 screen with every control on it: the main
// window with the sample school and its timetable open, and each dialog.
TEST(Ventanas, CabenEnUnaPantallaPequena) {
    Recorrido r;
    ASSERT_NO_FATAL_FAILURE(Recorrer(false, r));
    ASSERT_TRUE(r.minimos.count("MainForm"));
    ASSERT_GT(r.minimos.size(), 40u);
    std::string grandes;
    for (const auto& [nombre, m] : r.minimos)
        if (m.width() > 1280 || m.height() > 720)
            grandes += "\n  " + nombre + ": " + std::to_string(m.width()) + "x" + std::to_string(m.height());
    EXPECT_TRUE(grandes.empty()) << "windows larger than 1280x720:" << grandes;
}

// With the shipped file in use, every window shows what it shows without it.
TEST(TextosIdioma, ElArchivoNoCambiaLasVentanas) {
    Recorrido sin, con;
    ASSERT_NO_FATAL_FAILURE(Recorrer(false, sin));
    ASSERT_NO_FATAL_FAILURE(Recorrer(true, con));
    // Only a key of the file can change a caption; the others show data that changes from run to run.
    const ArchivoIni ini(kArchivo);
    std::set<std::string> enArchivo;
    for (const std::string& s : ini.Secciones())
        for (const std::string& k : ini.Claves(s))
            enArchivo.insert(MayusculasLatin1(s + "/" + k));
    for (const char* s : {"Menu/MArchivos", "Datos/MarcoDatos", "Soluciones/MarcoSoluc", "ParaGen/BOK", "Acercade/OK"})
        EXPECT_TRUE(sin.pantalla.count(s) && enArchivo.count(MayusculasLatin1(s))) << s;
    std::string diferencias;
    std::size_t comparados = 0;
    for (const auto& [k, v] : sin.pantalla) {
        if (!enArchivo.count(MayusculasLatin1(k))) continue;
        ++comparados;
        if (!con.pantalla.count(k))
            diferencias += "\n  " + k + " is gone";
        else if (con.pantalla.at(k) != v)
            diferencias +=
                "\n  " + k + ": \"" + v.toStdString() + "\" became \"" + con.pantalla.at(k).toStdString() + "\"";
    }
    if (!diferencias.empty()) ADD_FAILURE() << "captions the file changes:" << diferencias;
    EXPECT_GT(comparados, 500u);
}

// The translation editor on the shipped file offers every screen: a form's
// section lists its captions, and a line changed by hand comes back from the
// shipped copy with "Recuperar línea".
TEST(TextosIdioma, ElEditorOfreceCadaPantalla) {
    ASSERT_TRUE(EscribirAjuste("Centro", ""));
    std::string carpeta;
    std::unique_ptr<TDataMod> modulo;
    std::unique_ptr<TMainForm> ventana;
    ASSERT_NO_FATAL_FAILURE(CrearVentanaPrincipal(carpeta, modulo, ventana));
    ConectarComandosDocumento(*ventana);
    FijarPrincipal(ventana.get());
    ventana->show();
    const fs::path actual = fs::current_path();
    fs::current_path(NuevaCarpetaPrueba("actual"));
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana, carpeta));
    QString aceptar;
    {
        TFormParaGen p(ventana.get());
        ventana->TraducirForm(&p);
        aceptar = p.findChild<QAbstractButton*>("BOK")->text();
    }
    const ArchivoIni enviado(UnirRuta(carpeta, "Castellano.INI"));

    QStringList secciones;
    int filas = -1;
    QString enFila, recuperado;
    GuionVentanas g;
    g.Cuando([] { return Visible("FormCambioIdioma2"); },
             [&] {
                 auto* lista = Visible<QComboBox>("ComboBoxSecciones");
                 auto* editor = Visible<QTableWidget>("ValueListEditor1");
                 // A failed check still closes the editor, so the modal loop ends instead of hanging the run.
                 const int i = lista ? lista->findText("ParaGen") : -1;
                 if (!lista || !editor || i < 0) {
                     ADD_FAILURE() << "the editor lacks its section list, its grid or section ParaGen";
                     Pulsar("BSalir");
                     return;
                 }
                 for (int k = 0; k < lista->count(); ++k)
                     secciones << lista->itemText(k);
                 lista->setCurrentIndex(i);
                 emit lista->activated(i);
                 filas = editor->rowCount();
                 for (int f = 0; f < editor->rowCount(); ++f)
                     if (editor->item(f, 0)->text() == "BOK") {
                         enFila = editor->item(f, 1)->text();
                         editor->item(f, 1)->setText("Vale");
                         editor->setCurrentCell(f, 1);
                         Visible<QAbstractButton>("BRecuperar")->click();
                         recuperado = editor->item(f, 1)->text();
                     }
                 Pulsar("BSalir");
             });
    ventana->Accion("MCambioIdioma")->trigger();
    ASSERT_TRUE(g.Terminado());

    for (const char* s : {"Otros", "Menu", "Datos", "Soluciones", "ParaGen", "Generar", "InfoSesion", "SelecImprimir"})
        EXPECT_TRUE(secciones.contains(s)) << s;
    EXPECT_EQ(filas, static_cast<int>(enviado.Claves("ParaGen").size()));
    EXPECT_GT(filas, 10);
    EXPECT_EQ(enFila, aceptar);
    EXPECT_EQ(recuperado, aceptar);

    fs::current_path(actual);
    FijarPrincipal(nullptr);
    DesconectarComandosDocumento();
    RestablecerModelo();
    ventana.reset();
    modulo.reset();
    EscribirAjuste("Idioma", "Castellano");
}

// A hex escape written in the sources swallows the letter after it when
// that letter is a hex digit ("v\xEDas" is read as one byte, shown "vÚs"):
// the texts of the shipped file hold no byte that is not Spanish text, no
// capital accented letter inside a small-letter word and no sign wedged
// between two small letters.
TEST(TextosIdioma, PalabrasSinEscapesRotos) {
    const auto minuscula = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || c == 0xE1 || c == 0xE9 || c == 0xED || c == 0xF3 || c == 0xFA || c == 0xFC ||
               c == 0xF1;
    };
    const auto mayusculaAcentuada = [](unsigned char c) { return c >= 0xC0 && c <= 0xDE && c != 0xD7; };
    // What Spanish needs beyond ASCII: accented vowels, u with diaeresis, n with tilde, the opening
    // question and exclamation marks, the ordinal signs and the half.
    const std::string espanol = "\xE1\xE9\xED\xF3\xFA\xFC\xF1\xC1\xC9\xCD\xD3\xDA\xDC\xD1\xBF\xA1\xBA\xAA\xBD";
    const auto fallo = [&](const std::string& v) -> const char* {
        for (std::size_t i = 0; i < v.size(); ++i) {
            const auto c = static_cast<unsigned char>(v[i]);
            if ((c < 0x20 && c != '\t') || c == 0x7F) return "a control byte";
            if (c >= 0x80 && espanol.find(static_cast<char>(c)) == std::string::npos)
                return "a byte Spanish does not use";
            const bool entreMinusculas = i > 0 && i + 1 < v.size() && minuscula(static_cast<unsigned char>(v[i - 1])) &&
                                         minuscula(static_cast<unsigned char>(v[i + 1]));
            if (i > 0 && minuscula(static_cast<unsigned char>(v[i - 1])) && mayusculaAcentuada(c))
                return "a capital after a small letter";
            if (entreMinusculas && c >= ':' && c <= '?') return "a sign inside a word";
        }
        return nullptr;
    };
    // The rules themselves, on the texts a swallowed letter makes.
    for (const char* roto : {"distintas v\xDAs posibles",
                             "s\x1B"
                             "ado",
                             "cr\x9D"
                             "ito",
                             "c=digo"})
        EXPECT_TRUE(fallo(roto)) << Utf8DeLatin1(roto);
    for (const char* sano :
         {"distintas v\xED"
          "as posibles",
          "\xBF"
          "Borrar?",
          "N\xBA de profesores:", "&\xDAltima", "GENERACI\xD3N PARADA", "1\xBD horas", "Hora: 10:30"})
        EXPECT_FALSE(fallo(sano)) << Utf8DeLatin1(sano);

    std::ifstream f(kArchivo, std::ios::binary);
    ASSERT_TRUE(f) << kArchivo;
    std::string linea, rotas;
    int leidas = 0;
    while (std::getline(f, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.empty() || linea[0] == ';' || linea[0] == '[') continue;
        const std::size_t igual = linea.find('=');
        if (igual == std::string::npos) continue;
        ++leidas;
        if (const char* motivo = fallo(linea.substr(igual + 1)))
            rotas += "\n  " + Utf8DeLatin1(linea) + " (" + motivo + ")";
    }
    EXPECT_GT(leidas, 500);
    EXPECT_TRUE(rotas.empty()) << "texts with a broken escape:" << rotas;
}

} // namespace
