/*
 * Moves the general settings and the hour and day labels of the time frames between the model's
 * globals and the document's tables. Frame rows are matched to slots by their order alone, so
 * EscribirTablasMarcos and LeerTablasMarcos both walk the list from FranjasMostradas. That list
 * depends on nHoras and usarMediasHoras, so LeerConfig has to run before the frames of a document
 * are read. ExaminarConfig and ExaminarTablasMarcos make the same reads but put nothing in the
 * model, which lets a file be tested before it replaces what is loaded.
 */
#include "checks/paragen.h"
#include "checks/tablasdocumento.h"
#include "model/modelo.h"
#include "platform/conexion.h"
#include "platform/texto.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Tables CONFIG, Horat1, Horat2, DiasHoras1, DiasHoras2

namespace {

// Indexed by the same frame number m as HorasMarco and EtiquetasDiaHora.
const char* const kTablasHorat[NumMarcos] = {"Horat1", "Horat2"};
const char* const kTablasDiasHoras[NumMarcos] = {"DiasHoras1", "DiasHoras2"};
// The position here is the day index d of EtiquetasDiaHora. The INSERT in EscribirTablasMarcos
// lists the days in this same order; a change in one needs the other.
const char* const kColumnasDias[MaxDias] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};

// The shown slots in order: every slot below 2 x nHoras with half periods, else the even ones.
std::vector<int> FranjasMostradas(bool mediasHoras) {
    // With nHoras = 3 the result is 0, 2, 4 without half periods and 0, 1, 2, 3, 4, 5 with them.
    // The slot numbers stay the same in both modes; only the odd ones drop out.
    std::vector<int> r;
    const int horas = std::clamp(nHoras, 0, MaxHoras);
    for (int i = 0; i < 2 * horas; ++i)
        if (mediasHoras || i % 2 == 0) r.push_back(i);
    return r;
}

} // namespace

// N receives the slot's label, not its number, so nothing in a row tells its slot: the order of
// insertion is what LeerTablasMarcos relies on.
bool EscribirTablasMarcos(ConexionSQLite& conexion) {
    const std::vector<int> franjas = FranjasMostradas(usarMediasHoras != 0);
    TransaccionSQLite transaccion(conexion);
    for (int m = 0; m < NumMarcos; ++m) {
        if (!conexion.VaciarTabla(kTablasHorat[m]) || !conexion.VaciarTabla(kTablasDiasHoras[m])) return false;
        SentenciaSQL horat = conexion.Preparar(std::string("INSERT INTO ") + kTablasHorat[m] +
                                               " (N,TEXTO,HORA,DURA) VALUES (?1,?2,?3,?4)");
        SentenciaSQL dias = conexion.Preparar(std::string("INSERT INTO ") + kTablasDiasHoras[m] +
                                              " (N,LUNES,MARTES,MIERCOLES,JUEVES,VIERNES,SABADO,DOMINGO)"
                                              " VALUES (?1,?2,?3,?4,?5,?6,?7,?8)");
        if (!horat.Valida() || !dias.Valida()) return false;
        for (int f : franjas) {
            const RegHoraMarco& h = HorasMarco[m][f];
            horat.VincularTexto(1, h.N);
            horat.VincularTexto(2, h.TEXTO);
            horat.VincularTexto(3, h.HORA);
            horat.VincularTexto(4, h.DURA);
            if (!horat.Ejecutar()) return false;
            dias.VincularTexto(1, h.N);
            // Parameter 1 is N, so day d goes to parameter d + 2: LUNES is ?2 and DOMINGO is ?8.
            for (int d = 0; d < MaxDias; ++d)
                dias.VincularTexto(d + 2, EtiquetasDiaHora[m][d][f]);
            if (!dias.Ejecutar()) return false;
        }
    }
    if (!transaccion.Confirmar()) return false;
    // The dialog's grids show these tables through table objects of their own.
    for (int m = 0; m < NumMarcos; ++m) {
        conexion.RefrescarTablas(kTablasHorat[m]);
        conexion.RefrescarTablas(kTablasDiasHoras[m]);
    }
    return true;
}

// With `documento` set, cells replace the model's values even when empty; otherwise an empty HORA
// or DURA keeps the slot's present value. Rows are taken by rowid, one per shown slot: surplus
// rows are ignored.
bool LeerTablasMarcos(ConexionSQLite& conexion, bool documento) {
    const std::vector<int> franjas = FranjasMostradas(usarMediasHoras != 0);
    for (int m = 0; m < NumMarcos; ++m) {
        SentenciaSQL horat = conexion.Preparar(std::string("SELECT * FROM ") + kTablasHorat[m] + " ORDER BY rowid");
        if (!horat.Valida()) return false;
        const int cN = ColumnaDe(horat, "N"), cTexto = ColumnaDe(horat, "TEXTO");
        const int cHora = ColumnaDe(horat, "HORA"), cDura = ColumnaDe(horat, "DURA");
        for (int f : franjas) {
            // A table with fewer rows than shown slots is accepted, and the remaining slots keep
            // what they held.
            if (!horat.Siguiente()) break;
            RegHoraMarco& h = HorasMarco[m][f];
            CopiarTexto(h.TEXTO, TextoColumna(horat, cTexto));
            const std::string hora = TextoColumna(horat, cHora), dura = TextoColumna(horat, cDura);
            if (documento || !hora.empty()) PonerHoraMarco(h, hora);
            if (documento || !dura.empty()) PonerDuraMarco(h, dura);
            // Frame 1 keeps its labels: the document's settings file carries them too.
            if (documento && m == 0) CopiarTexto(h.N, TextoColumna(horat, cN));
        }
        if (horat.HuboError()) return false;

        SentenciaSQL dias = conexion.Preparar(std::string("SELECT * FROM ") + kTablasDiasHoras[m] + " ORDER BY rowid");
        if (!dias.Valida()) return false;
        int cDia[MaxDias];
        for (int d = 0; d < MaxDias; ++d)
            cDia[d] = ColumnaDe(dias, kColumnasDias[d]);
        for (int f : franjas) {
            if (!dias.Siguiente()) break;
            for (int d = 0; d < MaxDias; ++d)
                CopiarTexto(EtiquetasDiaHora[m][d][f], TextoColumna(dias, cDia[d]));
        }
        if (dias.HuboError()) return false;
    }
    return true;
}

// Takes the hours and the half-period flag as arguments because the model does not yet hold the
// examined file's settings.
bool ExaminarTablasMarcos(ConexionSQLite& conexion, int horas, bool mediasHoras) {
    // As many rows as LeerTablasMarcos takes.
    const int filas = std::clamp(horas, 0, MaxHoras) * (mediasHoras ? 2 : 1);
    for (int m = 0; m < NumMarcos; ++m)
        for (const char* tabla : {kTablasHorat[m], kTablasDiasHoras[m]}) {
            SentenciaSQL s = conexion.Preparar(std::string("SELECT * FROM ") + tabla + " ORDER BY rowid");
            if (!s.Valida()) return false;
            // Stepping is the whole test: an unreadable row only shows up when it is fetched, and
            // HuboError then tells that failure from the plain end of the table.
            for (int f = 0; f < filas && s.Siguiente(); ++f) {
            }
            if (s.HuboError()) return false;
        }
    return true;
}

// The column list and the placeholders grow together from ClavesConfig: keys a and b give
// "version,a,b" and "?1,?2,?3". The values are bound in a second walk of the same list, so its
// order must not change between the two.
bool EscribirConfig(ConexionSQLite& conexion) {
    std::string columnas = "version", valores = "?1";
    int n = 1;
    for (const ParametroConfig& p : ClavesConfig()) {
        columnas += std::string(",") + p.clave;
        valores += ",?" + std::to_string(++n);
    }
    TransaccionSQLite transaccion(conexion);
    if (!conexion.VaciarTabla("CONFIG")) return false;
    SentenciaSQL s = conexion.Preparar("INSERT INTO CONFIG (" + columnas + ") VALUES (" + valores + ")");
    if (!s.Valida()) return false;
    s.VincularTexto(1, FirmaVersion);
    n = 1;
    for (const ParametroConfig& p : ClavesConfig())
        s.VincularEntero(++n, *p.valor);
    return s.Ejecutar() && transaccion.Confirmar();
}

namespace {
// CONFIG's first row, with the column of the version and of every key; false
// when the row or a column is missing.
bool FilaConfig(SentenciaSQL& s, int& cVersion, std::vector<int>& columnas) {
    // On success the statement is left standing on the first row, and the callers read their
    // values from it without stepping again.
    if (!s.Valida() || !s.Siguiente()) return false;
    if ((cVersion = ColumnaDe(s, "version")) < 0) return false;
    const std::span<const ParametroConfig> claves = ClavesConfig();
    columnas.assign(claves.size(), -1);
    for (std::size_t k = 0; k < claves.size(); ++k)
        if ((columnas[k] = ColumnaDe(s, claves[k].clave)) < 0) return false;
    return true;
}
} // namespace

// FilaConfig finds every column before anything is assigned, so a false result leaves the settings
// as they were.
bool LeerConfig(ConexionSQLite& conexion) {
    SentenciaSQL s = conexion.Preparar("SELECT * FROM CONFIG ORDER BY rowid");
    int cVersion = -1;
    std::vector<int> columnas;
    if (!FilaConfig(s, cVersion, columnas)) return false;
    const std::span<const ParametroConfig> claves = ClavesConfig();
    CopiarTexto(VersionDocumento, s.Texto(cVersion));
    for (std::size_t k = 0; k < claves.size(); ++k) {
        // The clamp works on 64 bits and the cast comes after it; casting first could turn a huge
        // number into one that looks valid.
        const ParametroConfig& p = claves[k];
        // A value out of range would index the grids out of bounds.
        *p.valor = static_cast<int>(std::clamp<std::int64_t>(s.Entero(columnas[k]), p.minimo, p.maximo));
    }
    return true;
}

bool ExaminarConfig(ConexionSQLite& conexion, std::string& version, bool& mediasHoras) {
    SentenciaSQL s = conexion.Preparar("SELECT * FROM CONFIG ORDER BY rowid");
    int cVersion = -1;
    std::vector<int> columnas;
    if (!FilaConfig(s, cVersion, columnas)) return false;
    const std::span<const ParametroConfig> claves = ClavesConfig();
    version = s.Texto(cVersion);
    mediasHoras = false;
    // The key is recognised by the address of the variable it fills, not by its name. It gets the
    // same clamp as in LeerConfig, so the flag returned is the one a later load would store.
    for (std::size_t k = 0; k < claves.size(); ++k)
        if (claves[k].valor == &usarMediasHoras)
            mediasHoras = std::clamp<std::int64_t>(s.Entero(columnas[k]), claves[k].minimo, claves[k].maximo) != 0;
    return true;
}
