/*
 * Moves one row of a table between its columns, found by name, and the generation parameters in
 * memory, with a FilaConfGen as the go-between. Loading fills the struct from the current row and
 * hands it to CargarFilaConfGen. Saving opens the row for insert or edit, builds the struct from
 * the parameters, writes it field by field and posts it. A missing column stops neither direction:
 * reading falls back to a default and writing skips it.
 */
#include "engine/confgen.h"

#include "platform/tabladatos.h"

namespace {

// A missing column and a null cell are treated alike: both give porDefecto.
int EnteroDeCampo(TablaDatos& t, const char* campo, int porDefecto) {
    CampoDatos* c = t.BuscarCampo(campo);
    return (c && !c->EsNulo()) ? static_cast<int>(c->Entero()) : porDefecto;
}

std::string TextoDeCampoConf(TablaDatos& t, const char* campo, const std::string& porDefecto) {
    CampoDatos* c = t.BuscarCampo(campo);
    return (c && !c->EsNulo()) ? c->Texto() : porDefecto;
}

// A missing column counts as success, so only a refused write gives false.
bool PonerCampo(TablaDatos& t, const char* campo, int v) {
    CampoDatos* c = t.BuscarCampo(campo);
    return !c || c->PonerEntero(v);
}

bool PonerCampo(TablaDatos& t, const char* campo, const std::string& v) {
    CampoDatos* c = t.BuscarCampo(campo);
    return !c || c->PonerTexto(v);
}

} // namespace

// Most numeric defaults are the parameters now in memory: a null HUECOS yields the current
// PesoHuecos. N, SESIMEDHORA and the GN texts have fixed defaults instead.
FilaConfGen LeerFilaConfGen(TablaDatos& t) {
    FilaConfGen f;
    f.n = EnteroDeCampo(t, "N", 0);
    f.descrip = TextoDeCampoConf(t, "DESCRIP", "");
    f.tipogen = EnteroDeCampo(t, "TIPOGEN", TipoGeneracion);
    f.huecos = EnteroDeCampo(t, "HUECOS", PesoHuecos);
    f.prohib = EnteroDeCampo(t, "PROHIB", PesoProhib);
    f.prefer = EnteroDeCampo(t, "PREFER", PesoPrefer);
    f.alter = EnteroDeCampo(t, "ALTER", PesoAlter);
    f.ponder = EnteroDeCampo(t, "PONDER", PesoPonder);
    f.potencia = EnteroDeCampo(t, "POTENCIA", Potencia);
    f.mostrarcamb = EnteroDeCampo(t, "MOSTRARCAMB", MostrarCambios);
    f.tiemposesion = EnteroDeCampo(t, "TIEMPOSESION", TiempoMaxSesion);
    f.tiempoparada = EnteroDeCampo(t, "TIEMPOPARADA", TiempoParada);
    f.maxcombi = EnteroDeCampo(t, "MAXCOMBI", MaxCombinaciones);
    // The field stays unset when the column is missing, while a null cell in an existing column
    // still sets it, to NumCiclos.
    if (t.BuscarCampo("NUMCICLOS")) f.numciclos = EnteroDeCampo(t, "NUMCICLOS", NumCiclos);
    f.asigpondalta = TextoDeCampoConf(t, "ASIGPONDALTA", std::string(1, AsigPondAlta));
    f.sesimedhora = EnteroDeCampo(t, "SESIMEDHORA", 0);
    f.cambioedifcortes = EnteroDeCampo(t, "CAMBIOEDIFCORTES", CambioEdifCortes);
    f.minsesprof = EnteroDeCampo(t, "MINSESPROF", MinSesProf);
    f.gnprohib = TextoDeCampoConf(t, "GNPROHIB", "N");
    f.gnprefer = TextoDeCampoConf(t, "GNPREFER", "");
    f.gnponder = TextoDeCampoConf(t, "GNPONDER", "");
    f.gncontig = TextoDeCampoConf(t, "GNCONTIG", "");
    f.gnalter = TextoDeCampoConf(t, "GNALTER", "");
    return f;
}

void CargarConfGen(TablaDatos& tabla) {
    CargarFilaConfGen(LeerFilaConfGen(tabla));
}

bool GuardarConfGen(TablaDatos& t, bool nueva) {
    int n;
    std::string descrip;
    if (nueva) {
        // Counted before Anadir, so the new row is not included: a table showing 4 rows gives N =
        // 5.
        n = t.NumRegistros() + 1;
        // The hex escape is Latin-1 and ends at the n, which is not a hex digit.
        descrip = "Nueva l\xednea " + std::to_string(n);
        if (!t.Anadir()) return false;
    } else {
        // An edited row keeps its own number and description; only the parameters are replaced.
        n = EnteroDeCampo(t, "N", 0);
        descrip = TextoDeCampoConf(t, "DESCRIP", "");
        if (!t.Editar()) return false;
    }
    FilaConfGen f = FilaConfGenDeParametros(n, descrip, t.BuscarCampo("NUMCICLOS") != nullptr);
    // The chain stops at the first refused write, leaving the later columns untouched; the cancel
    // below then drops the whole row.
    bool ok = PonerCampo(t, "N", f.n) && PonerCampo(t, "DESCRIP", f.descrip) && PonerCampo(t, "TIPOGEN", f.tipogen) &&
              PonerCampo(t, "HUECOS", f.huecos) && PonerCampo(t, "PROHIB", f.prohib) &&
              PonerCampo(t, "PREFER", f.prefer) && PonerCampo(t, "ALTER", f.alter) &&
              PonerCampo(t, "PONDER", f.ponder) && PonerCampo(t, "POTENCIA", f.potencia) &&
              PonerCampo(t, "MOSTRARCAMB", f.mostrarcamb) && PonerCampo(t, "TIEMPOSESION", f.tiemposesion) &&
              PonerCampo(t, "TIEMPOPARADA", f.tiempoparada) && PonerCampo(t, "MAXCOMBI", f.maxcombi) &&
              PonerCampo(t, "ASIGPONDALTA", f.asigpondalta) && PonerCampo(t, "SESIMEDHORA", f.sesimedhora) &&
              PonerCampo(t, "CAMBIOEDIFCORTES", f.cambioedifcortes) && PonerCampo(t, "MINSESPROF", f.minsesprof) &&
              PonerCampo(t, "GNPROHIB", f.gnprohib) && PonerCampo(t, "GNPREFER", f.gnprefer) &&
              PonerCampo(t, "GNPONDER", f.gnponder) && PonerCampo(t, "GNCONTIG", f.gncontig) &&
              PonerCampo(t, "GNALTER", f.gnalter);
    if (ok && f.numciclos) ok = PonerCampo(t, "NUMCICLOS", *f.numciclos);
    // Grabar runs only when every write succeeded. Either failure cancels the pending insert or
    // edit, so the table is not left with a half-written row open.
    if (!ok || !t.Grabar()) {
        t.Cancelar();
        return false;
    }
    return true;
}
