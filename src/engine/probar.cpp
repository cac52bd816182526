#include "engine/probar.h"

#include "checks/asignaclav.h"
#include "checks/numerar.h"
#include "engine/evaluar.h"
#include "engine/motorcomun.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/condicion.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/textos.h"

#include <cstring>

int AulaCualquiera = -1;
std::function<bool(PeticionAula&)> DialogoSelecAula;

namespace {

int Celda(const int* oc, int capa, int x) {
    if (!oc || x < 0 || x >= FranjasPorMarco) return -1;
    return oc[capa * FranjasPorMarco + x];
}

bool Fija(int k) {
    return FijaOEnBusqueda(ListaSesiones[k]);
}

// The teacher the trial works with: reassigned, else own, else the chosen one of a "*" session.
int ProfesorTrial(const RegSesion& s, int elegido) {
    if (EsReal(s.profesorReasignado)) return s.profesorReasignado;
    if (EsReal(s.profesor)) return s.profesor;
    if (s.profesor == VARIOS && EsReal(elegido)) return elegido;
    return -1;
}

int AulaTrial(const RegSesion& s) {
    if (EsReal(s.aulaReasignada)) return s.aulaReasignada;
    if (EsReal(s.aula)) return s.aula;
    if (s.aula == VARIOS && EsReal(s.aulaElegida)) return s.aulaElegida;
    return -1;
}

int CapacidadTrial(const RegEntidad& aula, int inicio, int ext) {
    if (inicio >= 0 && inicio < FranjasPorMarco && aula.CUAD[inicio] == 'z') return 1;
    return CapacidadAula(aula.CUAD, inicio, ext);
}

int MiembrosDeCadena(int k) {
    int n = 0;
    RecorrerCadena(k, [&](int) {
        ++n;
        return false;
    });
    return n;
}

std::string AbrevAsigDeLinea(const RegSesion& s) {
    const RegAsignatura* a = PtrAsig(s.linea);
    return a ? a->ASIG : "";
}

// Gives room aula to s and to the members of its ring taught by s's teacher.
void DarAula(RegSesion& s, int aula) {
    int t = EsReal(s.profesor) ? s.profesor : (s.profesor == VARIOS ? s.profesorElegido : -1);
    s.aulaElegida = aula;
    if (!EsReal(t)) return;
    RecorrerCadena(IndiceSesion(s), [&](int m) {
        RegSesion& r = ListaSesiones[m];
        if (!LineaValida(r)) return false;
        int tr = EsReal(r.profesor) ? r.profesor : r.profesorElegido;
        if (tr == t) r.aulaElegida = aula;
        return false;
    });
}

// The room choice at the last step of the span. Returns -1 to go on, PC_CANCELADA
// when the user cancelled; fin is set when the occupation loop must end.
int ElegirAulaTrial(RegSesion& s, int start, int ext, int& flags, bool& fin) {
    if (EsReal(s.aulaElegida) && s.aulaElegida < MaxAulas) {
        bool libre = true;
        for (int x = start; x < start + ext; ++x)
            libre = libre && Celda(ListaAulas[s.aulaElegida].ocupacion, 0, x) < 0;
        if (libre) return -1;
    }
    const std::string asig = AbrevAsigDeLinea(s);
    PeticionAula pet;
    if (EsReal(s.aulaElegida) && s.aulaElegida < MaxAulas)
        pet.razon =
            FormatearTexto(TextoIdioma("SAulaXOcup", "El aula %s est\xe1 ocupada."), {ListaAulas[s.aulaElegida].ABREV});
    else
        pet.razon = FormatearTexto(TextoIdioma("SAsigXSinAula", "La asignatura %s no tiene aula:\n"), {asig});
    pet.disponibles =
        FormatearTexto(TextoIdioma("SPuedeIntentar", "Puede intentar poner %s en una de las siguientes:\n"), {asig});
    static int candidatas[MaxAulasCandidatas];
    ListarAulasCandidatas(IndiceSesion(s), start, ext, candidatas, 2);
    int primera = -1;
    for (int v : candidatas) {
        if (v < 0 || v >= MaxAulas) continue;
        if (primera < 0) primera = v;
        pet.disponibles += ListaAulas[v].ABREV;
        pet.disponibles += ", ";
        pet.aulas.push_back(ListaAulas[v].ABREV);
    }
    if (AulaCualquiera != 1) {
        if (primera < 0)
            pet.disponibles = FormatearTexto(
                TextoIdioma("SAEsaHora", "A esa hora, no hay aula disponible para la asignatura %s"), {asig});
        pet.cualquiera = AulaCualquiera != 0;
        bool ok;
        if (DialogoSelecAula)
            ok = DialogoSelecAula(pet);
        else {
            ok = primera >= 0;
            pet.cualquiera = true;
        }
        // Without candidates only cancelling is offered.
        if (!ok || primera < 0) return PC_CANCELADA;
        AulaCualquiera = pet.cualquiera ? 1 : 0;
    }
    if (AulaCualquiera == 0) {
        char nombre[11] = {};
        CopiaTextoEn(nombre, pet.elegida.c_str(), 0);
        RecortaDerecha(nombre);
        int* cuenta = CuentaBusqueda;
        CuentaBusqueda = &NumAulas;
        int aula = BuscaAbrev(ListaAulas, nombre, -1);
        CuentaBusqueda = cuenta;
        if (!EsReal(aula) || aula >= MaxAulas) aula = primera;
        DarAula(s, aula);
        for (int x = start; x < start + ext; ++x)
            if (Celda(ListaAulas[aula].ocupacion, 0, x) >= 0) {
                flags |= PC_NO_CABE;
                break;
            }
    } else {
        if (primera < 0) {
            flags |= PC_NO_CABE;
            fin = true;
            return -1;
        }
        DarAula(s, primera);
    }
    return -1;
}

} // namespace

int ProbarColocacion(RegSesion& s, int p, int* lista) {
    const int si = IndiceSesion(s);
    const int u = Unidad();
    const int D = MediasDia();
    if (D <= 0 || p < 0) return PC_NO_CABE * 256;
    const int dia = p / D;
    const int inicioDia = dia * D;
    const int start = p + s.desplazamiento * u;
    const int ext = ExtensionSesion(s);
    const int diaReal = start / D;
    const int media = start % D;
    int flags = 0;

    // 2. The same subject already that day.
    if (s.tipo != 'G') {
        const int* oc = nullptr;
        if (GrupoSesion(s) >= 0)
            oc = OcupGrupo(GrupoSesion(s));
        else if (ProfesorSesion(s) >= 0)
            oc = OcupProfesor(ProfesorSesion(s));
        else if (AulaSesion(s) >= 0)
            oc = OcupAula(AulaSesion(s));
        for (int x = inicioDia; oc && x < inicioDia + D && !(flags & PC_MISMO_DIA); x += u)
            for (int capa = 0; capa < NumMarcos && !(flags & PC_MISMO_DIA); ++capa) {
                int k = Celda(oc, capa, x);
                if (k < 0) continue;
                RecorrerCadena(k, [&](int m) {
                    const RegSesion& r = ListaSesiones[m];
                    if (r.nombreAsig == s.nombreAsig && r.grupo == s.grupo && !(s.tipo == 'B' && r.tipo == 'B')) {
                        flags |= PC_MISMO_DIA;
                        return true;
                    }
                    return false;
                });
            }
    }

    // 3. The end of the day.
    if (media + ext > D || diaReal > dia) flags |= PC_NO_CABE;

    // 4. Breaks, only when filled from the left.
    int cortes[7];
    CortesMedias(cortes);
    int k = 0;
    const bool bandas = CortesDesdeIzquierda(k);
    int bandaIni = 0, bandaFin = D;
    if (bandas) {
        int limites[8];
        int n = 0;
        limites[n++] = 0;
        for (int i = 1; i <= k; ++i)
            limites[n++] = cortes[i];
        limites[n++] = D;
        bool cabeEnBanda = false;
        for (int i = 0; i + 1 < n; ++i) {
            if (ext <= limites[i + 1] - limites[i]) cabeEnBanda = true;
            if (media >= limites[i] && media < limites[i + 1]) {
                bandaIni = limites[i];
                bandaFin = limites[i + 1];
            }
        }
        if (cabeEnBanda)
            for (int i = 1; i <= k; ++i)
                if (media < cortes[i] && cortes[i] < media + ext) flags |= PC_SOBRE_CORTE;
    }

    // 5. The teacher's building within the band.
    const RegAsignatura* linea = PtrAsig(s.linea);
    const char e = linea ? linea->EDIFICIO : 0;
    if (e != 0 && EsReal(s.profesor) && !EsReal(s.profesorReasignado)) {
        const int* oc = OcupProfesor(s.profesor);
        for (int h = bandaIni; h < bandaFin && !(flags & PC_EDIFICIO_PROFESOR); h += u) {
            int q = Celda(oc, 0, diaReal * D + h);
            if (q < 0) continue;
            char ed = 0;
            RecorrerCadena(q, [&](int m) {
                const RegSesion& r = ListaSesiones[m];
                if (r.profesor == s.profesor && r.edificio != 0) ed = r.edificio;
                return false;
            });
            if (ed != 0 && ed != e) flags |= PC_EDIFICIO_PROFESOR;
        }
    }

    // 6. Buildings of the neighbouring sessions.
    if (!(flags & (PC_EDIFICIO_PROFESOR | PC_EDIFICIO_GRUPO)) && s.edificio != 0) {
        auto vecino = [&](const int* oc) {
            auto distinto = [&](int x) {
                int q = Celda(oc, 0, x);
                return q >= 0 && ListaSesiones[q].edificio != 0 && ListaSesiones[q].edificio != s.edificio;
            };
            if (!oc) return false;
            if (media > 0 && distinto(start - 1)) return true;
            return media < nHoras - 1 && distinto(start + s.partes * u);
        };
        int t = EsReal(s.profesorReasignado)
                    ? s.profesorReasignado
                    : (EsReal(s.profesorElegido) ? s.profesorElegido : (EsReal(s.profesor) ? s.profesor : -1));
        if (t >= 0 && vecino(OcupProfesor(t))) flags |= PC_EDIFICIO_PROFESOR;
        if (GrupoSesion(s) >= 0 && vecino(OcupGrupo(GrupoSesion(s)))) flags |= PC_EDIFICIO_GRUPO;
    }

    // 7. Occupation over the span.
    int elegido = s.profesorElegido;
    int tiempoDesplazado = 0;
    for (int x = start; x < start + ext; x += u) {
        if (x >= inicioDia + D) break;
        // 7.1 The group.
        if (const int* og = GrupoSesion(s) >= 0 ? OcupGrupo(GrupoSesion(s)) : nullptr)
            for (int capa = 0; capa < NumMarcos; ++capa) {
                int q = Celda(og, capa, x);
                if (q < 0) continue;
                if (Fija(q)) return (flags + PC_SESION_FIJA) * 256;
                AnadirCadenaLista(lista, q);
            }
        // 7.2 The teacher.
        if (s.profesor == VARIOS && !EsReal(elegido) && x == start + ext - 1) return (flags + PC_SIN_PROFESOR) * 256;
        bool completo = true;
        if (const int* ot = OcupProfesor(ProfesorTrial(s, elegido))) {
            for (int y = inicioDia; y < inicioDia + D && completo; y += u)
                for (int capa = 0; capa < NumMarcos; ++capa) {
                    int q = Celda(ot, capa, y);
                    if (q < 0 || !SuperponeSesion(si, q, x)) continue;
                    if (Fija(q)) return (flags + PC_SESION_FIJA) * 256;
                    if (!AnadirCadenaLista(lista, q)) {
                        completo = false;
                        break;
                    }
                    if (ListaSesiones[q].tipo != 'G') tiempoDesplazado += ListaSesiones[q].duracion;
                }
        }
        // 7.3 A teacher for the "*" members.
        if (completo)
            RecorrerCadena(si, [&](int m) {
                RegSesion& r = ListaSesiones[m];
                if (LineaValida(r) && r.profesor == VARIOS && !EsReal(r.profesorElegido) &&
                    !EsReal(r.profesorReasignado)) {
                    RepartirProfesoresIndeterminados(m, 0);
                    elegido = r.profesorElegido;
                }
                return false;
            });
        if (s.profesor == VARIOS && EsReal(s.profesorElegido)) elegido = s.profesorElegido;
        // 7.4 / 7.5 The room.
        int aula = AulaTrial(s);
        if (aula >= 0 && aula < MaxAulas) {
            const RegEntidad& ra = ListaAulas[aula];
            int cap = CapacidadTrial(ra, start, ext);
            if (!usarBandas) {
                bool todasFijas = true, todasLlenas = true;
                int cuenta[CapasAula];
                for (int capa = 0; capa < cap && capa < CapasAula; ++capa) {
                    int q = Celda(ra.ocupacion, capa, x);
                    cuenta[capa] = q >= 0 ? 20 * MiembrosDeCadena(q) : 0;
                    if (q < 0) todasLlenas = false;
                    if (q < 0 || !Fija(q)) todasFijas = false;
                }
                if (cap <= 0 || todasFijas) return (flags + PC_SESION_FIJA) * 256;
                if (todasLlenas) {
                    int mejor = 0, menor = 100;
                    for (int capa = 0; capa < cap && capa < CapasAula; ++capa)
                        if (cuenta[capa] < menor) {
                            menor = cuenta[capa];
                            mejor = capa;
                        }
                    AnadirCadenaLista(lista, Celda(ra.ocupacion, mejor, x));
                }
            } else {
                int halladas[100];
                int n = 0;
                for (int y = inicioDia; y < inicioDia + D && n < 100; y += u)
                    for (int capa = 0; capa < CapasAula && n < 100; ++capa) {
                        int q = Celda(ra.ocupacion, capa, y);
                        if (q >= 0 && SuperponeSesion(si, q, x)) halladas[n++] = q;
                    }
                if (n >= cap) {
                    for (int i = 0; i < cap - 1 && i < n; ++i)
                        if (Fija(halladas[i])) return (flags + PC_SESION_FIJA) * 256;
                    int ofrecidas = 0;
                    for (int i = 0; i < n; ++i) {
                        AnadirCadenaLista(lista, halladas[i]);
                        ++ofrecidas;
                        if (ofrecidas > 1 && ofrecidas >= cap - 1) break;
                    }
                }
            }
        }
        // 7.6 The room choice at the last step.
        if (x == start + ext - u && !EsReal(s.aulaReasignada) && s.aula == VARIOS) {
            bool fin = false;
            if (ElegirAulaTrial(s, start, ext, flags, fin) == PC_CANCELADA) return PC_CANCELADA;
            if (fin) break;
        }
    }

    // 8. The teacher's periods of the day.
    if (EsReal(s.profesor) && s.tipo != 'G') {
        int t = EsReal(s.profesorReasignado) ? s.profesorReasignado : s.profesor;
        if (t < MaxProfesores) {
            const RegEntidad& rt = ListaProfesores[t];
            int cuenta = 0;
            for (int capa = 0; capa < NumMarcos; ++capa)
                for (int h = 0; h < D; ++h) {
                    int q = Celda(rt.ocupacion, capa, inicioDia + h);
                    cuenta += q >= 0 && ListaSesiones[q].tipo != 'G';
                }
            if (rt.MAXHDIA * 2 < cuenta + ext - tiempoDesplazado) flags |= PC_HORAS_PROFESOR;
        }
    }
    return flags * 256 + LargoLista(lista);
}

namespace {

// The availability grid of an entity with the letters of its condition code written in.
void CuadroEntidad(const RegEntidad& r, char* cuadro) {
    std::memcpy(cuadro, r.CUAD, LargoCuadro);
    cuadro[LargoCuadro - 1] = 0;
    CondicionACuadro(cuadro, r.condicion, true);
}

bool Prohibida(const char* c, int h) {
    return c && h >= 0 && h < FranjasPorMarco && c[h] > 'w';
}
bool NoDeseada(const char* c, int h) {
    return c && h >= 0 && h < FranjasPorMarco && c[h] == 'p';
}

} // namespace

int ComprobarCondicionesSesion(const RegSesion& s, int p) {
    const RegAsignatura* linea = PtrAsig(s.linea);
    if (!linea || p < 0) return 1;
    static char cl[LargoCuadro], cg[LargoCuadro], ct[LargoCuadro], ca[LargoCuadro];
    std::memcpy(cl, linea->CUAD, LargoCuadro);
    cl[LargoCuadro - 1] = 0;
    AplicarCondicion(cl, linea->condicion, 0);
    const int g = GrupoSesion(s), t = ProfesorSesion(s), a = AulaSesion(s);
    const RegEntidad* eg = g >= 0 && g < MaxGrupos ? &ListaGrupos[g] : nullptr;
    const RegEntidad* et = t >= 0 && t < MaxProfesores ? &ListaProfesores[t] : nullptr;
    const RegEntidad* ea = a >= 0 && a < MaxAulas ? &ListaAulas[a] : nullptr;
    if (eg) CuadroEntidad(*eg, cg);
    if (et) CuadroEntidad(*et, ct);
    if (ea) CuadroEntidad(*ea, ca);
    const char* pg = eg ? cg : nullptr;
    const char* pt = et ? ct : nullptr;
    const char* pa = ea ? ca : nullptr;
    const int start = p + s.desplazamiento * Unidad();
    const int fin = start + ExtensionSesion(s);
    for (int h = start; h < fin; ++h) {
        if (Prohibida(pg, h)) return -1;
        if (Prohibida(pt, h)) return -2;
        if (Prohibida(pa, h)) return -3;
        if (Prohibida(cl, h)) return -7;
    }
    for (int h = start; h < fin; ++h) {
        if (eg && CompruebaCondicionPos(eg->ocupacion, eg->condicion, h, 'p') > 0) return -10;
        if (et && CompruebaCondicionPos(et->ocupacion, et->condicion, h, 'p') > 0) return -11;
        if (ea && CompruebaCondicionPos(ea->ocupacion, ea->condicion, h, 'p') > 0) return -12;
    }
    if (CompruebaCondicionSesion(s, linea->condicion, start, 'p') > 0) return -13;
    for (int h = start; h < fin; ++h) {
        if (NoDeseada(pg, h)) return -4;
        if (NoDeseada(pt, h)) return -5;
        if (NoDeseada(pa, h)) return -6;
        if (NoDeseada(cl, h)) return -8;
    }
    return 1;
}

int ComprobarCeldaTexto(int p) {
    const RegTextoLibre& t = EdicionSesion.Texto;
    static char cg[LargoCuadro], ct[LargoCuadro], ca[LargoCuadro];
    const char* pg = nullptr;
    const char* pt = nullptr;
    const char* pa = nullptr;
    if (EsReal(t.grupo) && t.grupo < MaxGrupos) CuadroEntidad(ListaGrupos[t.grupo], cg), pg = cg;
    if (EsReal(t.profesor) && t.profesor < MaxProfesores) CuadroEntidad(ListaProfesores[t.profesor], ct), pt = ct;
    if (EsReal(t.aula) && t.aula < MaxAulas) CuadroEntidad(ListaAulas[t.aula], ca), pa = ca;
    if (Prohibida(pg, p)) return -1;
    if (Prohibida(pt, p)) return -2;
    if (Prohibida(pa, p)) return -3;
    if (NoDeseada(pg, p)) return -4;
    if (NoDeseada(pt, p)) return -5;
    if (NoDeseada(pa, p)) return -6;
    return 1;
}
