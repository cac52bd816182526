/*
 * Exports teachers, their subjects and groups, and the placed sessions as one XML text for
 * ZarviControl. Teachers and assignments are read from database tables, while sessions, names and
 * the size of the week come from the model's globals. ExportarZarviControl builds the text, writes
 * it to the program folder, uploads it by FTP and then calls the web service. The request carries
 * only the code, the year and the delete choice, so the file has to be uploaded before it.
 */
#include "exchange/zarvicontrol.h"

#include "exchange/red.h"
#include "exchange/serviciosweb.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <cstring>

namespace {

// A single pass, so the ampersand of an entity just written is not escaped again. Bytes above 127
// go through unchanged, in step with the iso-8859-1 that XmlZarviControl declares.
std::string Escapar(std::string_view t) {
    std::string s;
    for (char c : t) {
        switch (c) {
        case '&':
            s += "&amp;";
            break;
        case '<':
            s += "&lt;";
            break;
        case '>':
            s += "&gt;";
            break;
        case '"':
            s += "&quot;";
            break;
        case '\'':
            s += "&apos;";
            break;
        default:
            s += c;
        }
    }
    return s;
}

void Elemento(std::string& s, const char* nombre, std::string_view valor) {
    s += std::string("<") + nombre + ">" + Escapar(valor) + "</" + nombre + ">";
}

// Half periods as periods: "3" or "3,5".
std::string Medios(int medios) {
    // 7 halves give 7 / 2 = 3 and a remainder, so "3,5"; 6 give "3".
    std::string s = std::to_string(medios / 2);
    return medios % 2 ? s + ",5" : s;
}

// Each row holds its texts in the order of `campos`, which callers index by position. A missing
// data module or a table that does not open gives no rows, just as an empty table does.
template <class F> std::vector<std::vector<std::string>> LeerTabla(const char* tabla, F campos) {
    std::vector<std::vector<std::string>> filas;
    if (!DataMod) return filas;
    TablaDatos t(DataMod->FDConnection, tabla);
    if (!t.Abrir()) return filas;
    for (bool hay = t.Primero(); hay && !t.Fin(); hay = t.Siguiente()) {
        std::vector<std::string> fila;
        for (const char* c : campos)
            fila.push_back(t.Campo(c).Texto());
        filas.push_back(std::move(fila));
    }
    t.Cerrar();
    return filas;
}

} // namespace

std::vector<ProfeZC> LeerProfesZC() {
    std::vector<ProfeZC> r;
    // The list type is written out because a bare braced list cannot be deduced for a template
    // parameter.
    for (auto& f : LeerTabla("Prof", std::initializer_list<const char*>{"ABREV", "NOMBRE"}))
        r.push_back({f[0], f[1], true});
    return r;
}

std::vector<AsigZC> LeerAsigsZC() {
    std::vector<AsigZC> r;
    for (auto& f : LeerTabla("Asig", std::initializer_list<const char*>{"PROF", "GRUP", "ASIG"}))
        r.push_back({f[0], f[1], f[2]});
    return r;
}

std::string XmlZarviControl(const std::vector<ProfeZC>& profes, const std::vector<AsigZC>& asigs,
                            const std::string& curso, const std::string& clave, int& profesEscritos) {
    profesEscritos = 0;
    std::string s = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><zcexport>";
    for (const ProfeZC& p : profes) {
        // `profesEscritos` counts only the teachers that pass this test, not the size of `profes`.
        if (!p.marcado || p.abrev == "*") continue;
        ++profesEscritos;
        s += "<profe>";
        Elemento(s, "idprof", p.abrev);
        Elemento(s, "nombre", p.nombre);
        Elemento(s, "clave", clave);
        Elemento(s, "ndias", std::to_string(nDias));
        Elemento(s, "nhoras", std::to_string(nHoras));
        Elemento(s, "curso", curso);
        for (const AsigZC& a : asigs) {
            if (a.prof != p.abrev || a.grup.empty()) continue;
            s += "<asigprof>";
            Elemento(s, "idgrup", a.grup);
            Elemento(s, "idasig", a.asig);
            const int n = BuscaAbrevAsig(a.asig.c_str(), -1);
            // Without a valid index or a loaded list, the abbreviation itself serves as the text.
            const bool hay = n >= 0 && n < MaxNombresAsig && ListaNombresAsig;
            // The name is a fixed array that may be full with no final zero, so strnlen stops at
            // its size.
            Elemento(s, "texto",
                     hay ? std::string_view(ListaNombresAsig[n].NOMBRE,
                                            strnlen(ListaNombresAsig[n].NOMBRE, sizeof ListaNombresAsig[n].NOMBRE))
                         : std::string_view(a.asig));
            s += "</asigprof>";
        }
        s += "</profe>";
    }
    // `posicion` counts half periods from the start of the week, and a day has 2 * nHoras of them.
    // With 6 periods that is 12: position 15 is day 15 / 12 + 1 = 2, and the remainder 3 plus 2
    // makes 5 halves, hour "2,5". Adding 2 halves makes the first hour 1.
    const int medioDia = 2 * nHoras;
    // UltimaSesion is an index and is included. The test of medioDia guards the divisions below
    // when no periods are set.
    for (int k = 0; ListaSesiones && medioDia > 0 && k <= UltimaSesion; ++k) {
        const RegSesion& ses = ListaSesiones[k];
        // Sessions whose line is outside 0 to NINGUNO - 1, or that have no position, are left out.
        if (ses.linea >= NINGUNO || ses.linea < 0 || ses.posicion < 0) continue;
        const int prof = ProfesorEfectivo(ses);
        if (prof < 0) continue;
        s += "<sesion>";
        Elemento(s, "idprof", AbrevProf(prof));
        Elemento(s, "idgrup", AbrevGrup(GrupoEfectivo(ses)));
        const bool asig = ListaNombresAsig && ses.nombreAsig >= 0 && ses.nombreAsig < MaxNombresAsig;
        Elemento(s, "idasig",
                 asig ? std::string_view(ListaNombresAsig[ses.nombreAsig].ABREV,
                                         strnlen(ListaNombresAsig[ses.nombreAsig].ABREV, 11))
                      : std::string_view());
        Elemento(s, "idaula", AbrevAula(AulaEfectiva(ses)));
        Elemento(s, "dia", std::to_string(ses.posicion / medioDia + 1));
        Elemento(s, "hora", Medios(ses.posicion % medioDia + 2));
        Elemento(s, "dura", Medios(ses.duracion));
        s += "</sesion>";
    }
    return s + "</zcexport>";
}

// The same name serves on disk and on the server, where NombreRemotoValido refuses a slash: "A/1"
// gives "fiexportA_1.xml".
std::string NombreXmlZarviControl(const std::string& codigo) {
    std::string c = codigo;
    for (char& ch : c)
        if (ch == '/') ch = '_';
    return "fiexport" + c + ".xml";
}

std::string RutaXmlZarviControl(const std::string& codigo) {
    return UnirRuta(CarpetaPrograma, RutaDeTexto(NombreXmlZarviControl(codigo)));
}

std::string ClaveInicialZarviControl() {
    return LeerAjuste("ClaveZarviControl", "12345");
}

bool ClaveInicialPorDefecto() {
    // Two different defaults come back only when the setting is absent.
    return LeerAjuste("ClaveZarviControl", "a") != LeerAjuste("ClaveZarviControl", "b");
}

// Stops at the first step that fails, with `error` telling which. `profesEscritos` is set while
// the text is built, so it has a value even when a later step fails.
bool ExportarZarviControl(const std::vector<ProfeZC>& profes, const std::string& curso, bool borrarAntiguo,
                          int& profesEscritos, std::string& respuesta, std::string& error) {
    const std::string codigo = CodigoCentroZC();
    const std::string ruta = RutaXmlZarviControl(codigo);
    const std::string xml = XmlZarviControl(profes, LeerAsigsZC(), curso, ClaveInicialZarviControl(), profesEscritos);
    if (!EscribirArchivoSeguro(ruta, xml)) return error = "No se puede escribir " + TextoDeRuta(ruta), false;
    const ServiciosWeb s = LeerServiciosWeb();
    FalloRed fallo;
    // The || makes the request only after a successful upload, and `fallo` belongs to whichever of
    // the two failed.
    if (!SubirFtp(s.ftpZarviControl, "html", ruta, NombreXmlZarviControl(codigo), fallo) ||
        !PeticionPost(s.http, PeticionZcExporta(codigo, curso, borrarAntiguo), &respuesta, fallo))
        return error = fallo.texto, false;
    const auto a = respuesta.find_first_not_of(" \t\r\n");
    const auto b = respuesta.find_last_not_of(" \t\r\n");
    // Trims the blanks around the reply: " ok\r\n" has a = 1 and b = 2, so "ok". A reply of blanks
    // only has no first character, and substr would throw on npos, so it becomes empty.
    respuesta = a == std::string::npos ? std::string() : respuesta.substr(a, b - a + 1);
    return true;
}
