#include "engine/confgen.h"

#include "platform/tabladatos.h"

namespace {

int Entero(TablaDatos& t, const char* campo, int porDefecto) {
    CampoDatos* c = t.BuscarCampo(campo);
    return (c && !c->EsNulo()) ? static_cast<int>(c->Entero()) : porDefecto;
}

std::string Texto(TablaDatos& t, const char* campo, const std::string& porDefecto) {
    CampoDatos* c = t.BuscarCampo(campo);
    return (c && !c->EsNulo()) ? c->Texto() : porDefecto;
}

bool Poner(TablaDatos& t, const char* campo, int v) {
    CampoDatos* c = t.BuscarCampo(campo);
    return !c || c->PonerEntero(v);
}

bool Poner(TablaDatos& t, const char* campo, const std::string& v) {
    CampoDatos* c = t.BuscarCampo(campo);
    return !c || c->PonerTexto(v);
}

} // namespace

FilaConfGen LeerFilaConfGen(TablaDatos& t) {
    FilaConfGen f;
    f.n = Entero(t, "N", 0);
    f.descrip = Texto(t, "DESCRIP", "");
    f.tipogen = Entero(t, "TIPOGEN", TipoGeneracion);
    f.huecos = Entero(t, "HUECOS", PesoHuecos);
    f.prohib = Entero(t, "PROHIB", PesoProhib);
    f.prefer = Entero(t, "PREFER", PesoPrefer);
    f.alter = Entero(t, "ALTER", PesoAlter);
    f.ponder = Entero(t, "PONDER", PesoPonder);
    f.potencia = Entero(t, "POTENCIA", Potencia);
    f.mostrarcamb = Entero(t, "MOSTRARCAMB", MostrarCambios);
    f.tiemposesion = Entero(t, "TIEMPOSESION", TiempoMaxSesion);
    f.tiempoparada = Entero(t, "TIEMPOPARADA", TiempoParada);
    f.maxcombi = Entero(t, "MAXCOMBI", MaxCombinaciones);
    if (t.BuscarCampo("NUMCICLOS")) f.numciclos = Entero(t, "NUMCICLOS", NumCiclos);
    f.asigpondalta = Texto(t, "ASIGPONDALTA", std::string(1, AsigPondAlta));
    f.sesimedhora = Entero(t, "SESIMEDHORA", 0);
    f.cambioedifcortes = Entero(t, "CAMBIOEDIFCORTES", CambioEdifCortes);
    f.minsesprof = Entero(t, "MINSESPROF", MinSesProf);
    f.gnprohib = Texto(t, "GNPROHIB", "N");
    f.gnprefer = Texto(t, "GNPREFER", "");
    f.gnponder = Texto(t, "GNPONDER", "");
    f.gncontig = Texto(t, "GNCONTIG", "");
    f.gnalter = Texto(t, "GNALTER", "");
    return f;
}

void CargarConfGen(TablaDatos& tabla) {
    CargarFilaConfGen(LeerFilaConfGen(tabla));
}

bool GuardarConfGen(TablaDatos& t, bool nueva) {
    int n;
    std::string descrip;
    if (nueva) {
        n = t.NumRegistros() + 1;
        descrip = "Nueva l\xednea " + std::to_string(n);
        if (!t.Anadir()) return false;
    } else {
        n = Entero(t, "N", 0);
        descrip = Texto(t, "DESCRIP", "");
        if (!t.Editar()) return false;
    }
    FilaConfGen f = FilaConfGenDeParametros(n, descrip, t.BuscarCampo("NUMCICLOS") != nullptr);
    bool ok = Poner(t, "N", f.n) && Poner(t, "DESCRIP", f.descrip) && Poner(t, "TIPOGEN", f.tipogen) &&
              Poner(t, "HUECOS", f.huecos) && Poner(t, "PROHIB", f.prohib) && Poner(t, "PREFER", f.prefer) &&
              Poner(t, "ALTER", f.alter) && Poner(t, "PONDER", f.ponder) && Poner(t, "POTENCIA", f.potencia) &&
              Poner(t, "MOSTRARCAMB", f.mostrarcamb) && Poner(t, "TIEMPOSESION", f.tiemposesion) &&
              Poner(t, "TIEMPOPARADA", f.tiempoparada) && Poner(t, "MAXCOMBI", f.maxcombi) &&
              Poner(t, "ASIGPONDALTA", f.asigpondalta) && Poner(t, "SESIMEDHORA", f.sesimedhora) &&
              Poner(t, "CAMBIOEDIFCORTES", f.cambioedifcortes) && Poner(t, "MINSESPROF", f.minsesprof) &&
              Poner(t, "GNPROHIB", f.gnprohib) && Poner(t, "GNPREFER", f.gnprefer) &&
              Poner(t, "GNPONDER", f.gnponder) && Poner(t, "GNCONTIG", f.gncontig) && Poner(t, "GNALTER", f.gnalter);
    if (ok && f.numciclos) ok = Poner(t, "NUMCICLOS", *f.numciclos);
    if (!ok || !t.Grabar()) {
        t.Cancelar();
        return false;
    }
    return true;
}
