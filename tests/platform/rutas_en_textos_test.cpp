// A path is the file system's bytes and a message is Latin-1 text: a path
// goes into a message, a status, a label or a list only through TextoDeRuta
// (QStringDeRuta in the windows). The rule reads the sources: wherever a
// text is built (the arguments of the message, status and label calls, and
// any "+" chain with a text literal in it), a name that holds a path may
// appear only inside those two, or as the argument of another function.
// Paths are told by the names the sources give them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Calls whose arguments are texts shown to the user.
const std::set<std::string> kSumideros = {"Mensaje",
                                          "MensajeIdioma",
                                          "FormatearTexto",
                                          "FormatearEn",
                                          "TraduceMensaje",
                                          "Frase",
                                          "TextoEstado",
                                          "EscribirEstado",
                                          "EscribirEstadoFijo",
                                          "EscribirEstadoSalvado",
                                          "Aviso",
                                          "L1",
                                          "DeLatin1",
                                          "fromLatin1",
                                          "setText",
                                          "setWindowTitle",
                                          "addItem",
                                          "addItems",
                                          "setToolTip",
                                          "setStatusTip",
                                          "setPlaceholderText",
                                          "showMessage",
                                          "QTableWidgetItem"};
// The two ways a path becomes a text.
const std::set<std::string> kConversiones = {"TextoDeRuta", "QStringDeRuta"};
// Calls that pass their argument's bytes on unchanged: what is inside counts.
const std::set<std::string> kTransparentes = {"Latin1DeUtf8", "Utf8DeLatin1",  "string",     "fromStdString",
                                              "fromUtf8",     "fromLocal8Bit", "decodeName", "QString",
                                              "substr",       "c_str",         "data"};
// Names that hold or give a path; the common words among them only as a
// variable of their own (a record's "destino" may be a buffer).
const std::regex kNombreRuta("(ruta|Ruta|carpeta|Carpeta)\\w*|NombreDocumento|ExtensionDocumento|NombreRespaldo|"
                             "ListaHistoria|NombreDeRuta|UnirRuta|BuscarArchivo|BuscarConExtension");
const std::regex kVariableRuta("destino|destinoPedido|objetivo|origen|local|bak|leido|zip|archivo|programa|"
                               "plantilla|copia|documento");

struct Token {
    std::string texto;
    int linea;
};

// The tokens of a source without its comments; a string literal becomes "T"
// when it reads as words (a blank or a line break in it) and "P" otherwise
// (".BAK", "/").
std::vector<Token> Tokens(const std::string& s) {
    std::vector<Token> r;
    int linea = 1;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\n') {
            ++linea;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            const std::size_t fin = s.find("*/", i + 2);
            const std::size_t hasta = fin == std::string::npos ? s.size() : fin + 2;
            for (; i < hasta; ++i)
                if (s[i] == '\n') ++linea;
        } else if (c == '"' || c == '\'') {
            bool palabras = false;
            std::size_t j = i + 1;
            for (; j < s.size() && s[j] != c; ++j) {
                if (s[j] == '\\') ++j;
                palabras = palabras || s[j] == ' ' || (s[j - 1] == '\\' && s[j] == 'n');
            }
            r.push_back({c == '\'' ? "'c'" : palabras ? "\"T\"" : "\"P\"", linea});
            i = j + 1;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                ++j;
            r.push_back({s.substr(i, j - i), linea});
            i = j;
        } else {
            static const char* dobles[] = {"::", "->", "==", "!=", "&&", "||", "<<", ">>", "+=", "<=", ">="};
            std::string t(1, c);
            for (const char* d : dobles)
                if (s.compare(i, 2, d) == 0) t = d;
            r.push_back({t, linea});
            i += t.size();
        }
    }
    return r;
}

bool Abre(const std::string& t) {
    return t == "(" || t == "{" || t == "[";
}
bool Cierra(const std::string& t) {
    return t == ")" || t == "}" || t == "]";
}

// The index after the bracket that closes the one at `i`.
std::size_t TrasCierre(const std::vector<Token>& t, std::size_t i) {
    int nivel = 0;
    for (; i < t.size(); ++i) {
        if (Abre(t[i].texto)) ++nivel;
        if (Cierra(t[i].texto) && --nivel == 0) return i + 1;
    }
    return t.size();
}

class Revision {
public:
    explicit Revision(std::string archivo) : archivo_(std::move(archivo)) {}

    // Every path name in [i, fin) that reaches the text: not inside a
    // conversion, nor an argument of a function that makes something else of it.
    void Revisar(const std::vector<Token>& t, std::size_t i, std::size_t fin) {
        while (i < fin) {
            const std::string& x = t[i].texto;
            const bool llamada = i + 1 < fin && t[i + 1].texto == "(";
            const bool miembro = i > 0 && (t[i - 1].texto == "." || t[i - 1].texto == "->");
            if (llamada && kConversiones.count(x)) {
                i = TrasCierre(t, i + 1);
            } else if (std::regex_match(x, kNombreRuta) || (!miembro && std::regex_match(x, kVariableRuta)) ||
                       (miembro && x == "string" && llamada)) {
                // What is asked of it (its length, its emptiness) is no path;
                // a piece of it, or its bytes, still are.
                const bool pregunta = i + 2 < fin && (t[i + 1].texto == "." || t[i + 1].texto == "->") &&
                                      !kTransparentes.count(t[i + 2].texto);
                if (!pregunta) Anotar(t[i]);
                i = llamada ? TrasCierre(t, i + 1) : i + 1;
            } else if (llamada && !kTransparentes.count(x) && !kSumideros.count(x)) {
                i = TrasCierre(t, i + 1);
            } else {
                ++i;
            }
        }
    }

    void RevisarArchivo(const std::vector<Token>& t) {
        for (std::size_t i = 0; i + 1 < t.size(); ++i) {
            if (kSumideros.count(t[i].texto) && t[i + 1].texto == "(" && !Declaracion(t, i))
                Revisar(t, i + 2, TrasCierre(t, i + 1) - 1);
            if (t[i].texto == "\"T\"") RevisarCadena(t, i);
        }
    }

    std::vector<std::string> malos;

private:
    // A function of that name declared or defined ("const char* FormatearEn(",
    // "int InterfazPrueba::Mensaje("): a type, not an expression, before it.
    static bool Declaracion(const std::vector<Token>& t, std::size_t i) {
        while (i >= 2 && t[i - 1].texto == "::")
            i -= 2;
        if (i == 0) return false;
        const std::string& x = t[i - 1].texto;
        if (x == "*" || x == "&") return true;
        return (std::isalnum(static_cast<unsigned char>(x[0])) || x[0] == '_') && x != "return" && x != "else" &&
               x != "case" && x != "throw";
    }

    // The operand chain around a text literal, when "+" joins anything to it.
    void RevisarCadena(const std::vector<Token>& t, std::size_t literal) {
        auto separa = [](const std::string& x) {
            return x == ";" || x == "," || x == "=" || x == "return" || x == "?" || x == ":" || x == "+=" ||
                   x == "==" || x == "!=" || x == "&&" || x == "||" || x == "<<";
        };
        std::size_t a = literal, b = literal + 1;
        for (int nivel = 0; a > 0; --a) {
            const std::string& x = t[a - 1].texto;
            if (Cierra(x)) ++nivel;
            if (Abre(x) && nivel-- == 0) break;
            if (nivel == 0 && separa(x)) break;
        }
        for (int nivel = 0; b < t.size(); ++b) {
            const std::string& x = t[b].texto;
            if (Abre(x)) ++nivel;
            if (Cierra(x) && nivel-- == 0) break;
            if (nivel == 0 && separa(x)) break;
        }
        bool mas = a > 0 && t[a - 1].texto == "+=";
        for (std::size_t k = a, nivel = 0; k < b; ++k) {
            if (Abre(t[k].texto)) ++nivel;
            if (Cierra(t[k].texto)) --nivel;
            mas = mas || (nivel == 0 && t[k].texto == "+");
        }
        if (mas) Revisar(t, a, b);
    }

    void Anotar(const Token& t) {
        const std::string linea = archivo_ + ":" + std::to_string(t.linea) + ": " + t.texto;
        if (vistos_.insert(linea).second) malos.push_back(linea);
    }

    std::string archivo_;
    std::set<std::string> vistos_;
};

std::vector<std::string> RutasEnTextos(const std::string& archivo, const std::string& fuente) {
    Revision r(archivo);
    r.RevisarArchivo(Tokens(fuente));
    return r.malos;
}

// The rule on small pieces of source.
TEST(RutasEnTextos, LaRegla) {
    const struct {
        const char* fuente;
        bool admitida;
    } casos[] = {
        {R"(Mensaje("No se puede abrir " + ruta, TituloAtencion, MB_OK);)", false},
        {R"(MensajeIdioma("SClave", "Guardado en %s", t, f, {objetivo});)", false},
        {R"(MensajeIdioma("SClave", "Guardado en %s", t, f, {TextoDeRuta(objetivo)});)", true},
        {R"(EscribirEstado(estado + ": " + RutaDocumento);)", false},
        {R"(EscribirEstado(estado + ": " + TextoDeRuta(RutaDocumento));)", true},
        {R"(error = "No se puede escribir " + destino + ": " + motivo;)", false},
        {R"(return error = {"No se puede leer " + local}, false;)", false},
        {R"(error_ = "La base " + ruta_ + " no est\xe1 abierta";)", false},
        {R"(error = "No se puede crear la carpeta " + d.string();)", false},
        {R"(x = FormatearTexto(p, {Latin1DeUtf8(NombreDeRuta(e.ruta))});)", false},
        {R"(l->setText(QString::fromStdString(Utf8DeLatin1(ruta)));)", false},
        {R"(l->setText(QStringDeRuta(NombreDeRuta(rutas_[0])));)", true},
        {R"(e.filtro = Traduce("SArchiDatos", "Archivos de datos ", T) + " (" + NombreDocumento + ".dat)|*.dat";)",
         false},
        // Building a path, or asking something of one, is no text.
        {R"(const std::string bak = RutaSinExtension(ruta) + ".BAK";)", true},
        {R"(Mensaje(TextoIdioma("S", "No se puede leer el archivo") + MotivoLectura(Leer(ruta)), t, f);)", true},
        {R"(if (ruta.empty()) error = "sin nombre";)", true},
        {R"(pregunta += "\n" + copia;)", false},
        {R"(Mensaje("Escrito " + ruta.substr(1), t, f);)", false},
        {R"(Mensaje("Ilegible: " + archivo.Ilegible(), t, f);)", true},
        {R"(MensajeIdioma("S", "%s tiene %d", t, f, {TextoDeRuta(ruta), static_cast<int>(ruta.size())});)", true},
        {R"(// Mensaje("x " + ruta);)", true},
        {R"(const char* c = "Mensaje(\" + ruta";)", true},
        {R"(const char* FormatearEn(char* destino, std::size_t n, std::string_view p);)", true},
        {R"(int InterfazPrueba::Mensaje(const std::string& ruta, int f) { return 0; })", true},
        {R"(e->setText(QString::fromLatin1(PalabrasImpresas[i].destino));)", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fuente);
        const std::vector<std::string> malos = RutasEnTextos("caso.cpp", c.fuente);
        EXPECT_EQ(malos.empty(), c.admitida) << (malos.empty() ? "" : malos.front());
    }
}

TEST(RutasEnTextos, NingunaRutaCrudaEnLosTextosDelPrograma) {
    std::vector<std::string> malos;
    const fs::path raiz = fs::path(ZARVIS_RAIZ) / "src";
    for (const auto& e : fs::recursive_directory_iterator(raiz)) {
        if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
        std::ifstream f(e.path(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        for (std::string& m : RutasEnTextos(fs::relative(e.path(), raiz).string(), s.str()))
            malos.push_back(std::move(m));
    }
    std::string lista;
    for (const std::string& m : malos)
        lista += "\n  " + m;
    EXPECT_TRUE(malos.empty()) << "a path put into a text without TextoDeRuta (or QStringDeRuta):" << lista;
}

} // namespace
