#pragma once
// The outside programs of data exchange: one converter per school-management
// program and the exchange-database tool. Each is an executable of the
// program folder under its Windows name without ".exe", started with an
// argument vector (never through a shell). The converters tell that they have
// finished through "Transformado" of "zarviwin.ini" in the current folder.

#include "platform/proceso.h"

#include <string>
#include <vector>

// The converters of the school-management programs, each named once for the
// import sources and the export destinations (started with "exportar" and
// "importar").
namespace conversor {
inline constexpr const char Delphos[] = "TransZarvisDelphos.exe";
inline constexpr const char Gescen[] = "TransZarvisValencia.exe";
inline constexpr const char Ies2000[] = "ZarviIES.exe";
inline constexpr const char Saga[] = "TransZarvisSaga.exe";
inline constexpr const char Sauce[] = "TransZarvisSauce.exe";
inline constexpr const char Seneca[] = "TransZarvisSeneca.exe";
inline constexpr const char Sice[] = "TransZarvisSice.exe";
inline constexpr const char Rayuela[] = "TransZarvisRayuela.exe";
inline constexpr const char Dae[] = "TransZarvisDAE.exe";
inline constexpr const char GestIB[] = "TransZarvisIB.exe";
inline constexpr const char Educa[] = "TransZarvisEduca.exe";
inline constexpr const char Yedra[] = "TransZarvisYedra.exe";
inline constexpr const char Itaca[] = "TransZarvisItaca.exe";
inline constexpr const char PincelEkade[] = "TransZarvisPeKade.exe";
inline constexpr const char Racima[] = "TransZarvisRacima.exe";
inline constexpr const char Xade[] = "TransZarvisXadeCSV.exe";
inline constexpr const char Alboran[] = "TransZarvisAlboran.exe";
inline constexpr const char Gescola[] = "TransZarvisGescola.exe";
inline constexpr const char GestionAula[] = "TransZarvisGestAula.exe";
inline constexpr const char Sigad[] = "TransZarvisSIGAD.exe";
inline constexpr const char Planificacion[] = "TransZarvisPlanif.exe";
inline constexpr const char Raices[] = "TransZarvisRaices.exe";
inline constexpr const char Xml[] = "TransZarvisXML.exe";
} // namespace conversor

// The executable for a program named as it always was ("TransZarvisSaga.exe"):
// the file of the program folder with that name, ".exe" dropped, looked up
// without regard to case. Empty when there is none or it cannot be run.
std::string RutaProgramaExterno(const std::string& nombre);

// One started converter, terminated with what it started when the object goes.
using ProcesoExterno = ProcesoAparte;

// The hand-shake value, read once from "zarviwin.ini" of the current folder
// (0 when absent; 0 and `motivo` saying why when the file is there but
// cannot be read), and its write.
long LeerTransformado(std::string* motivo = nullptr);
std::string RutaTransformado();
// A program's name as the user knows it: its Windows name without ".exe".
std::string NombrePrograma(const std::string& programa);
bool EscribirTransformado(long valor);

// The window identifier the outside programs get, as "%p" prints it.
std::string IdentificadorVentana(const void* ventana);

// Starts a converter with its word ("exportar" when this program is about to
// import, "importar" after an export) and the wizard's window identifier, in
// the current folder. A program that is missing or cannot be started is
// reported in one message; the wait runs all the same (the user can close it).
bool LanzarTransformador(const std::string& programa, const std::string& palabra, const void* ventana,
                         ProcesoExterno& proceso);

// The wait of a wizard after its launcher, one check at a time (the window
// runs the checks from a timer, so the program stays idle between them).
enum class FinEspera {
    Sigue,         // nothing yet
    Valor,         // "Transformado" is not 0
    Cancelada,     // the user closed the wizard
    SalioSinValor, // the converter exited without writing the value
};

class EsperaTransformador {
public:
    EsperaTransformador(ProcesoExterno& proceso, std::string programa)
        : proceso_(proceso), programa_(std::move(programa)) {}
    // Looks once; on any end but Sigue the converter, when still running, is
    // terminated. SalioSinValor is also told to the user, unless the
    // converter need not write the value.
    FinEspera Comprobar();
    void NoExigirValor() { sinValor_ = true; }
    // "Cerrar": terminates the converter; the next check ends the wait.
    void Cancelar();
    long Valor() const { return valor_; }

private:
    ProcesoExterno& proceso_;
    std::string programa_;
    bool cancelada_ = false, sinValor_ = false;
    long valor_ = 0;
};

// The exchange-database tool ("SQLiteDBase") in mode 1, 2 or 3 on the database
// at `ruta`, awaited until it exits (the windows are painted meanwhile under
// the hourglass, and the user cannot act but for a close request, which asks
// whether to end the tool, and ends it with what it started on a yes). The
// path reaches the tool as one argument, blanks and all. The tool is
// optional: one that is missing or cannot be started is skipped without a
// word and the database stays as it was. True when the tool ran to its end;
// otherwise `motivo`, when given, says why (for the caller's closing message).
bool EjecutarConversor(int modo, const std::string& ruta, const void* ventana, std::string* motivo = nullptr);

// The one line a closing message gives the tool that did not run for `motivo`.
std::string LineaHerramientaNoEjecutada(const std::string& motivo);
