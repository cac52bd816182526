#include "model/servicios.h"

#include "model/cadenas.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void AvisarMemoriaInsuficiente(const char* detalle) {
    Traduce("SMemoriaInsuf", "MEMORIA INSUFICIENTE ", TextoMensaje);
    std::size_t n = std::strlen(TextoMensaje);
    CopiarTexto(TextoMensaje + n, sizeof TextoMensaje - n, detalle ? detalle : "");
    Mensaje(TextoMensaje, TituloAtencion, MB_OK | MB_ICONWARNING);
}

namespace {
std::string estadoFijo;
// The kept text says a save was made (EscribirEstadoSalvado), and whether
// the document then stood as saved, with nothing marked modified.
bool estadoSalvado = false;
bool documentoSinCambios = false;
// The bar shows the kept text, not a passing note.
bool fijoEnBarra = false;

void Olvidar() {
    estadoFijo.clear();
    estadoSalvado = false;
}

// A change since the save makes the kept word of it untrue.
bool SalvadoCaducado() {
    return estadoSalvado && (RejillasCambiadas.load(std::memory_order_relaxed) ||
                             (documentoSinCambios && (DatosModificados || SolucionModificada)));
}

void MostrarEnBarra(std::string_view texto, bool fijo) {
    fijoEnBarra = fijo;
    Interfaz().TextoEstado(std::string(texto));
}
} // namespace

void EscribirEstado(std::string_view texto) {
    if (texto.empty() && SalvadoCaducado()) Olvidar();
    if (texto.empty() && !estadoFijo.empty()) {
        MostrarEnBarra(estadoFijo, true);
        return;
    }
    if (!texto.empty()) Olvidar();
    MostrarEnBarra(texto, false);
}

void EscribirEstadoFijo(std::string_view texto) {
    estadoFijo = texto;
    estadoSalvado = false;
    MostrarEnBarra(estadoFijo, true);
}

void EscribirEstadoSalvado(std::string_view texto) {
    EscribirEstadoFijo(texto);
    estadoSalvado = true;
    documentoSinCambios = !DatosModificados && !SolucionModificada;
    RejillasCambiadas.store(false, std::memory_order_relaxed);
}

void RevisarEstadoSalvado() {
    if (!SalvadoCaducado()) return;
    Olvidar();
    if (fijoEnBarra) MostrarEnBarra("", false);
}

void EscribirEstadoPasajero(std::string_view texto) {
    MostrarEnBarra(texto, false);
}

const std::string& EstadoFijo() {
    return estadoFijo;
}

void OlvidarEstadoFijo() {
    Olvidar();
    fijoEnBarra = false;
}

void EmpezarComandoEstado() {
    if (estadoFijo.empty()) return;
    Olvidar();
    MostrarEnBarra("", false);
}

void EscribirEstadoTrabajando(const char* paso) {
    EscribirEstadoPasajero(TextoIdioma("STrabajando", " - Trabajando . . .") + (paso ? paso : ""));
}

void PonerMedidor(int porcentaje) {
    Interfaz().Progreso(std::clamp(porcentaje, 0, 100));
}

AvisoTrabajando::AvisoTrabajando(const char* paso) {
    Interfaz().RelojArena(true);
    EscribirEstadoTrabajando(paso);
}

AvisoTrabajando::~AvisoTrabajando() {
    EscribirEstado("");
    PonerMedidor(0);
    Interfaz().RelojArena(false);
}

namespace {

// A failure of the data layer, told once with the text it gave.
void AvisarFalloBase(const char* clave, const char* porDefecto, const std::string& que, const std::string& error) {
    MensajeIdioma(clave, porDefecto, TituloAtencion, MB_OK | MB_ICONSTOP, {TextoDeRuta(que), error});
}

// Replaces the working file `nombre` of `carpeta` by a copy of its reference.
bool ReponerBase(const std::string& carpeta, const char* nombre) {
    std::string origen = BuscarArchivo(UnirRuta(UnirRuta(carpeta, CarpetaReferencias), nombre));
    if (!ExisteArchivo(origen)) {
        MensajeIdioma("SFaltaBaseRefer",
                      "No se encuentra la base de datos vac\xED"
                      "a %s.\nVuelva a instalar el programa.",
                      TituloAtencion, MB_OK | MB_ICONSTOP, {TextoDeRuta(origen)});
        return false;
    }
    std::string destino = BuscarArchivo(UnirRuta(carpeta, nombre));
    // A journal left by a crash would be played back into the fresh copy.
    for (const char* resto : {"-journal", "-wal", "-shm"})
        std::remove((destino + resto).c_str());
    // Made afresh before every use: a copy lost in a crash is made again.
    if (!CopiarArchivo(origen, destino, false)) {
        MensajeIdioma("SNoBaseTrabajo",
                      "No se puede preparar la base de datos de trabajo %s.\n"
                      "Compruebe que se puede escribir en la carpeta %s.",
                      TituloAtencion, MB_OK | MB_ICONSTOP, {TextoDeRuta(destino), TextoDeRuta(carpeta)});
        return false;
    }
    return true;
}

} // namespace

void LimpiarErrores() {
    HayErrores = 0;
    if (!DataMod) return;
    TablaDatos& t = DataMod->TablaErrores;
    if (!t.Abierta() && !t.Abrir()) {
        AvisarFalloBase("SNoAbreTabla", "No se puede abrir la tabla %s.\n%s", "Errores", t.UltimoError());
        return;
    }
    if (!DataMod->VaciarTabla(t)) {
        AvisarFalloBase("SNoAbreTabla", "No se puede abrir la tabla %s.\n%s", "Errores", t.UltimoError());
        return;
    }
    // An empty row for the grid; it is stored only once something fills it.
    t.Anadir();
}

bool ReiniciarBasesTrabajo() {
    if (!DataMod) return false;
    std::string carpeta = CarpetaPrograma[0] ? std::string(CarpetaPrograma) : DataMod->Carpeta();
    DataMod->DataModDestroy();
    if (!ReponerBase(carpeta, ArchivoBaseTrabajo) || !ReponerBase(carpeta, ArchivoBaseTemporal)) return false;
    // The copies may have taken the spelling of files that were missing before.
    DataMod->DataModCreate(carpeta);
    for (ConexionSQLite* c : {&DataMod->FDConnection, &DataMod->FDConnectionTemp})
        if (!c->Abrir()) {
            AvisarFalloBase("SNoAbreBase", "No se puede abrir la base de datos %s.\n%s", c->Ruta(), c->UltimoError());
            DataMod->DataModDestroy();
            return false;
        }
    if (!DataMod->TablaErrores.Abrir()) {
        AvisarFalloBase("SNoAbreTabla", "No se puede abrir la tabla %s.\n%s", "Errores",
                        DataMod->TablaErrores.UltimoError());
        DataMod->DataModDestroy();
        return false;
    }
    return true;
}
