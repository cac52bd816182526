#include "checks/estructura.h"

#include "checks/ganchos.h"
#include "checks/paragen.h"
#include "model/cadenas.h"
#include "checks/asignaclav.h"
#include "model/modelo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Cambio { InsertarHora, EliminarHora, InsertarDia, EliminarDia };

// Where a slot of the old week (dias x horas) goes; -1 when it is removed or
// falls outside the new week.
int NuevaFranja(int franja, Cambio c, int a, int dias, int horas, int nuevosDias, int nuevasHoras) {
    if (franja < 0) return -1;
    const int dia = franja / (2 * horas), media = franja % (2 * horas);
    int d = dia, m = media;
    switch (c) {
    case Cambio::InsertarHora:
        if (media >= 2 * a) m = media + 2;
        break;
    case Cambio::EliminarHora:
        if (media == 2 * a || media == 2 * a + 1) return -1;
        if (media > 2 * a) m = media - 2;
        break;
    case Cambio::InsertarDia:
        if (dia >= a) d = dia + 1;
        break;
    case Cambio::EliminarDia:
        if (dia == a) return -1;
        if (dia > a) d = dia - 1;
        break;
    }
    if (d < 0 || d >= nuevosDias || m < 0 || m >= 2 * nuevasHoras) return -1;
    return d * 2 * nuevasHoras + m;
}

void RelayCuadro(char* cuadro, Cambio c, int a, int dias, int horas, int nd, int nh) {
    char viejo[FranjasPorMarco];
    std::memcpy(viejo, cuadro, FranjasPorMarco);
    std::memset(cuadro, '.', FranjasPorMarco);
    for (int f = 0; f < dias * 2 * horas && f < FranjasPorMarco; ++f) {
        const int n = NuevaFranja(f, c, a, dias, horas, nd, nh);
        if (n >= 0 && n < FranjasPorMarco) cuadro[n] = viejo[f];
    }
}

// The first term's third and fourth characters hold its first and last half period.
void MoverPrimerTermino(CodigoCondicion& cod, bool insertar, int a) {
    bool vacio = true;
    for (int i = 0; i < LargoCondicion - 1; ++i)
        if (cod[i] && cod[i] != ' ') vacio = false;
    if (vacio) return;
    int desde = cod[2] - '0', hasta = cod[3] - '0';
    if (insertar) {
        if (desde >= 2 * a) {
            desde += 2;
            hasta += 2;
        }
        if (desde < 2 * a && hasta > 2 * a) hasta += 2;
    } else {
        if (desde < 2 * a && hasta >= 2 * a) hasta -= 2;
        if (desde >= 2 * a) {
            desde -= 2;
            hasta -= 2;
        }
    }
    cod[2] = static_cast<char>('0' + desde);
    cod[3] = static_cast<char>('0' + hasta);
}

void PonerFranja(RegHoraMarco& h, int inicio, int duracion) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02d:%02d", inicio / 60, inicio % 60);
    PonerHoraMarco(h, texto);
    PonerDuraMarco(h, std::to_string(duracion));
    h.inicioMinutos = inicio;
    h.duracionMinutos = duracion;
}

// The slot records stay where they are, so the period a new one brings to the
// end of the day shows the record that lay beyond it, often a start of the
// night that overlaps the day. When that record does not start after the
// period before it, the new period takes that period's slots again, right
// after its end.
void SeguirUltimaHora(int horas) {
    if (horas < 1 || horas >= MaxHoras) return;
    const int previa = 2 * (horas - 1), nueva = 2 * horas;
    const int mostradas = usarMediasHoras ? 2 : 1; // shown slots of one period
    for (int m = 0; m < NumMarcos; ++m) {
        RegHoraMarco* h = HorasMarco[m];
        int fin = 0;
        for (int k = 0; k < mostradas; ++k)
            fin = std::max(fin, MinutosInicioFranja(h[previa + k]) + MinutosDuracionFranja(h[previa + k]));
        const bool sigue = MinutosInicioFranja(h[nueva]) >= fin &&
                           (mostradas == 1 || MinutosInicioFranja(h[nueva + 1]) >=
                                                  MinutosInicioFranja(h[nueva]) + MinutosDuracionFranja(h[nueva]));
        const int desplazamiento = fin - MinutosInicioFranja(h[previa]);
        // A start past midnight cannot be written as hh:mm.
        if (sigue || MinutosInicioFranja(h[previa + mostradas - 1]) + desplazamiento >= 24 * 60) continue;
        for (int k = 0; k < mostradas; ++k)
            PonerFranja(h[nueva + k], MinutosInicioFranja(h[previa + k]) + desplazamiento,
                        MinutosDuracionFranja(h[previa + k]));
    }
    ClavesPendientes = 1;
}

template <typename F> void CadaEntidad(F f) {
    const std::pair<RegEntidad*, int> listas[] = {{ListaGrupos, std::min(NumGrupos, MaxGrupos)},
                                                  {ListaProfesores, std::min(NumProfesores, MaxProfesores)},
                                                  {ListaAulas, std::min(NumAulas, MaxAulas)}};
    for (const auto& [lista, n] : listas)
        if (lista)
            for (int i = 0; i < n; ++i)
                f(lista[i]);
}

// Each member of the ring of s becomes a ring of one part (not for sessions of a connection).
void SepararEnPeriodos(int s) {
    RegSesion* q = PtrSesion(s);
    if (!q) return;
    SolucionModificada = 1;
    if (q->conexion < VARIOS || q->conexionFlex < VARIOS) return;
    int m = s;
    for (int n = 0; n <= UltimaSesion; ++n) {
        RegSesion& r = ListaSesiones[m];
        const int siguiente = r.siguiente;
        r.parte = 0;
        r.partes = 1;
        r.disgregada = 1;
        r.desplazamiento = 0;
        r.siguiente = m;
        if (siguiente == s || siguiente < 0 || siguiente > UltimaSesion) break;
        m = siguiente;
    }
}

void Mover(Cambio c, int a) {
    const int dias = nDias, horas = nHoras;
    const int nd = c == Cambio::InsertarDia ? dias + 1 : c == Cambio::EliminarDia ? dias - 1 : dias;
    const int nh = c == Cambio::InsertarHora ? horas + 1 : c == Cambio::EliminarHora ? horas - 1 : horas;
    const bool horasCambian = c == Cambio::InsertarHora || c == Cambio::EliminarHora;
    nDias = nd;
    nHoras = nh;
    // A new week: every grid, cut and placed session of the document moves.
    DatosModificados = 1;

    CadaEntidad([&](RegEntidad& e) {
        RelayCuadro(e.CUAD, c, a, dias, horas, nd, nh);
        if (horasCambian) MoverPrimerTermino(e.condicion, c == Cambio::InsertarHora, a);
    });
    if (horasCambian) {
        for (int* corte : {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6})
            if (*corte > 0 && *corte >= a) *corte += c == Cambio::InsertarHora ? 1 : -1;
        ActualizarIntervalos();
    }
    if (c == Cambio::InsertarHora) SeguirUltimaHora(horas);

    // A block that the new period would cut through becomes single periods.
    if (c == Cambio::InsertarHora)
        for (int s = 0; s <= UltimaSesion; ++s) {
            const RegSesion& q = ListaSesiones[s];
            if (q.posicion >= 0 && q.disgregada == 0 && q.posicion % (2 * horas) == 2 * a && q.partes > 1)
                SepararEnPeriodos(s);
        }

    auto nueva = [&](int f) { return NuevaFranja(f, c, a, dias, horas, nd, nh); };
    if (ListaConexiones)
        for (int k = 0; k < EntradasConexiones; ++k) {
            const RegConexion& cx = ListaConexiones[k];
            if (!cx.celdas) continue;
            for (int f = 0; f < cx.filas; ++f)
                for (int col = 0; col < cx.columnas; ++col) {
                    CeldaConexion* celda = PtrCeldaConex(k, f, col);
                    if (celda && celda->linea != NINGUNO && celda->posicion >= 0 && celda->conexion == NINGUNO)
                        celda->posicion = nueva(celda->posicion);
                }
        }

    // Sessions: the rings that lose their place are lifted while the grids
    // still match the old positions; the others take their new slots.
    std::vector<int> nuevas(UltimaSesion + 1, -1);
    for (int s = 0; s <= UltimaSesion; ++s)
        if (ListaSesiones[s].linea != NINGUNO) nuevas[s] = nueva(ListaSesiones[s].posicion);
    for (int s = 0; s <= UltimaSesion; ++s) {
        const RegSesion& q = ListaSesiones[s];
        if (q.linea != NINGUNO && q.posicion >= 0 && nuevas[s] < 0) QuitarCadena(s);
    }
    for (int s = 0; s <= UltimaSesion; ++s) {
        RegSesion& q = ListaSesiones[s];
        if (q.linea != NINGUNO && q.posicion >= 0) q.posicion = nuevas[s];
    }

    // Every record is visited: a placed free text may lie beyond the count.
    for (int k = 0; k < MaxTextosLibres; ++k) {
        RegTextoLibre* t = PtrTextoLibre(k);
        if (t && t->franja >= 0) t->franja = static_cast<int16_t>(nueva(t->franja));
    }
    if (GanchosDeComprobaciones().RegenerarTrasEstructura) GanchosDeComprobaciones().RegenerarTrasEstructura();
}

} // namespace

void InsertarHora(int a) {
    if (nHoras >= MaxHoras || a < 0 || a > nHoras) return;
    Mover(Cambio::InsertarHora, a);
}

void EliminarHora(int a) {
    // The week keeps one period at least.
    if (a < 0 || a >= nHoras || nHoras <= 1) return;
    Mover(Cambio::EliminarHora, a);
}

void InsertarDia(int a) {
    if (nDias >= MaxDias || a < 0 || a > nDias) return;
    Mover(Cambio::InsertarDia, a);
}

void EliminarDia(int a) {
    if (a < 0 || a >= nDias || nDias <= 1) return;
    Mover(Cambio::EliminarDia, a);
}
