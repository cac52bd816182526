/*
 * Finds, starts and awaits the outside programs of data exchange. A converter is launched without
 * blocking and then polled through EsperaTransformador, which watches both the process and the
 * "Transformado" value of an ini file in the current folder. That value has to be 0 when a wait
 * starts, since a nonzero one ends it at the first check. The database tool takes the other path:
 * EjecutarConversor blocks until it exits and uses no ini value.
 */
#include "exchange/conversores.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/ini.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <cctype>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Falls back to "." when getcwd fails, which includes a path too long for the buffer.
std::string CarpetaActual() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// Built anew on each call, so every check sees what another process has written and follows a
// change of current folder.
ArchivoIni IniTransformadores() {
    return ArchivoIni(UnirRuta(CarpetaActual(), "zarviwin.ini"));
}

// Lower-cases a copy of the ending alone, so "ZarviIES.EXE" gives "ZarviIES" with its case kept. A
// bare ".exe" is returned whole.
std::string SinExe(const std::string& nombre) {
    if (nombre.size() > 4) {
        std::string fin = nombre.substr(nombre.size() - 4);
        for (char& c : fin)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (fin == ".exe") return nombre.substr(0, nombre.size() - 4);
    }
    return nombre;
}

void AvisarProgramaAusente(const std::string& nombre, const std::string& motivo) {
    MensajeIdioma("SNoProgramaExterno", "No se puede ejecutar el programa %s de la carpeta del programa (%s): %s.",
                  TituloAtencion, MB_OK | MB_ICONSTOP, {nombre, TextoDeRuta(CarpetaPrograma), motivo});
}

// The program of `nombre` in the program folder, or the reason there is none.
std::string BuscarPrograma(const std::string& nombre, std::string& motivo) {
    std::string ruta = RutaProgramaExterno(nombre);
    // The text is Latin-1, and this one reason also covers a file that exists but is not
    // executable.
    if (ruta.empty()) motivo = "no est\xE1 instalado";
    return ruta;
}

} // namespace

std::string RutaProgramaExterno(const std::string& nombre) {
    std::string base = SinExe(nombre);
    // Only a bare name: the programs live in the program folder and nowhere else.
    if (base.empty() || base.find('/') != std::string::npos || base == "." || base == "..") return {};
    std::string ruta = BuscarArchivo(UnirRuta(CarpetaPrograma, base));
    struct stat st {};
    // The regular-file test is needed because a directory can pass X_OK too.
    if (stat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(ruta.c_str(), X_OK) != 0) return {};
    return ruta;
}

long LeerTransformado(std::string* motivo) {
    const ArchivoIni ini = IniTransformadores();
    if (motivo) *motivo = Latin1DeUtf8(ini.Ilegible());
    // A missing value reads as 0, the same as "not finished", so a converter has to write
    // something else.
    return ini.LeerEntero("Transformadores", "Transformado", 0);
}

std::string RutaTransformado() {
    return IniTransformadores().Ruta();
}

std::string NombrePrograma(const std::string& programa) {
    return SinExe(programa);
}

bool EscribirTransformado(long valor) {
    return IniTransformadores().EscribirEntero("Transformadores", "Transformado", valor);
}

std::string IdentificadorVentana(const void* ventana) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", ventana);
    return buf;
}

bool LanzarTransformador(const std::string& programa, const std::string& palabra, const void* ventana,
                         ProcesoExterno& proceso) {
    std::string motivo;
    std::string ruta = BuscarPrograma(programa, motivo);
    // The && keeps Iniciar from running with an empty path; motivo then comes from whichever of
    // the two steps failed.
    if (!ruta.empty() && proceso.Iniciar(ruta, {palabra, IdentificadorVentana(ventana)}, CarpetaActual(), motivo))
        return true;
    AvisarProgramaAusente(SinExe(programa), motivo);
    return false;
}

// The order of the tests decides the result: cancelling wins over a value, and a value wins over
// an exit. A converter that never started does not count as exited, so the wait goes on until a
// value appears or Cancelar is called.
FinEspera EsperaTransformador::Comprobar() {
    if (cancelada_) return FinEspera::Cancelada;
    // Seen to exit before the value is read, so that a value written just
    // before the exit still counts.
    bool salio = proceso_.Activo() && proceso_.HaTerminado();
    std::string ilegible;
    valor_ = LeerTransformado(&ilegible);
    if (valor_ != 0) {
        // The value alone ends the wait, even with the converter still open.
        proceso_.Terminar();
        return FinEspera::Valor;
    }
    // After NoExigirValor an exit without a value is expected, so no message is shown.
    if (salio && sinValor_) return FinEspera::SalioSinValor;
    if (salio) {
        // A value that cannot be read is no converter's silence: the file is named.
        if (!ilegible.empty())
            MensajeIdioma("STransformadoNoLegible", "El programa %s ha terminado, pero no se puede leer %s: %s.",
                          TituloAtencion, MB_OK | MB_ICONEXCLAMATION,
                          {SinExe(programa_), TextoDeRuta(RutaTransformado()), ilegible});
        else
            MensajeIdioma("STransformadorSinValor", "El programa %s ha terminado sin dejar datos.", TituloAtencion,
                          MB_OK | MB_ICONEXCLAMATION, {SinExe(programa_)});
        return FinEspera::SalioSinValor;
    }
    return FinEspera::Sigue;
}

void EsperaTransformador::Cancelar() {
    // Leaves valor_ as the last check read it.
    proceso_.Terminar();
    cancelada_ = true;
}

bool EjecutarConversor(int modo, const std::string& ruta, const void* ventana, std::string* motivo) {
    const std::string nombre = "SQLiteDBase";
    std::string porque;
    std::string programa = BuscarPrograma(nombre, porque);
    ProcesoExterno proceso;
    if (programa.empty() ||
        !proceso.Iniciar(programa, {std::to_string(modo), ruta, "importar", IdentificadorVentana(ventana)},
                         CarpetaActual(), porque)) {
        if (motivo) *motivo = porque;
        return false;
    }
    // Awaited as long as the user works in it; a close request asks whether to end it.
    const FinAparte fin = proceso.Esperar(EsperaSinLimite, ModoEspera::Ventanas, [&nombre] {
        // The literals are split after \xED and \xBF because the next letters, "a" and "D", are
        // hex digits and would be taken into the escape.
        return MensajeIdioma("STerminarHerramienta",
                             "El programa %s todav\xED"
                             "a no ha terminado.\n\xBF"
                             "Desea terminarlo?",
                             TituloAtencion, MB_YESNO | MB_ICONQUESTION, {nombre}) == IDYES;
    });
    // The wait has no time limit, so this state means the user chose to end the tool; the other
    // states count as a completed run.
    if (fin.estado == FinAparte::SinFin) {
        if (motivo) *motivo = TextoIdioma("SHerramientaInterrumpida", "lo ha interrumpido el usuario");
        return false;
    }
    return true;
}

std::string LineaHerramientaNoEjecutada(const std::string& motivo) {
    return FormatearTexto(TextoIdioma("SHerramientaNoEjecutada", "No se ha ejecutado el programa SQLiteDBase (%s)."),
                          {motivo});
}
