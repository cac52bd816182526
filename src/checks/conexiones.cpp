#include "checks/conexiones.h"

#include "checks/asignaclav.h"
#include "model/cadenas.h"
#include "model/textos.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

int ContadorBloques = -1;
int ConexionRecalculada = NINGUNO;

namespace {

constexpr int NivelesMax = 21;       // levels 0 to 20
constexpr int LineasPorNivel = 20;   // line places per level
constexpr int PasosMax = 20000;      // evaluations of the flexible search
constexpr int PasosCortados = 21000; // makes every pending call return
constexpr unsigned char ItemAbre = '(';
constexpr unsigned char ItemCierra = ')';
constexpr unsigned char ItemPunto = '.';

// Search state of the flexible layout, reused for every connection.
int ConexionActual = NINGUNO;
int LineasNivel[NivelesMax][LineasPorNivel];
int NumLineasNivel[NivelesMax];
std::uint8_t PermutacionNivel[NivelesMax][LineasPorNivel];
std::uint64_t FactorialNivel[NivelesMax];
std::uint64_t PasoNivel[NivelesMax];
std::uint8_t MejorPermutacion[NivelesMax][LineasPorNivel];
int MejorUltimaColumna = 100;
int MaxUnidadesNivel = 0;
int PasosBusqueda = 0;
int ProfundidadMax = 0;
// Per search position while the levels are ordered: multi-part units,
// first-session units and the level number.
int MultiNivel[NivelesMax];
int PrimeraNivel[NivelesMax];
int NumeroNivel[NivelesMax];

int ColumnasConexion() {
    return nDias * nHoras * (usarMediasHoras + 1);
}

void Identidad(std::uint8_t* p) {
    for (int i = 0; i < LineasPorNivel; ++i)
        p[i] = static_cast<std::uint8_t>(i);
}

CeldaConexion* Celda(const RegConexion& r, int fila, int columna) {
    return r.celdas + fila * r.columnas + columna;
}

// Allocates and clears the table of r for its filas and columnas.
bool ReservarTabla(RegConexion& r) {
    return ReservarCeldasConex(r, (r.filas + 1) * r.columnas + 1);
}

// Sequence of items of a connection sessions text, 0-ended. Items crossed
// out by an earlier build of the sessions are left out.
int ItemsConex(int linea, unsigned char* items) {
    const RegAuxAsig* aux = PtrAuxAsig(linea);
    int n = 0;
    for (int i = 0; aux && i < 14 && aux->sesionesConex[i] != 0; ++i)
        if (aux->sesionesConex[i] != '*') items[n++] = aux->sesionesConex[i];
    items[n] = 0;
    return n;
}

// Parts that a group opened at items[i] == '(' spans.
int PartesGrupo(const unsigned char* items, int i, bool flexible) {
    const int unidad = Unidad();
    int suma = 0;
    for (int j = i + 1; j < 14 && items[j] != 0 && items[j] != ItemCierra; ++j) {
        if (items[j] == ItemAbre) continue;
        if (items[j] == ItemPunto) {
            // A gap takes a column in the normal layout and none in the flexible one.
            if (!flexible) suma += 2 / unidad;
        } else
            suma += items[j] / unidad;
    }
    return suma;
}

// The part state while one connection text is read.
struct Lectura {
    int parte = 0;
    int partes = 1;
    bool enGrupo = false;
};

// Writes a length v into row fila from column s; returns the next column.
int EscribirLongitud(RegConexion& r, int fila, int s, int linea, int v, Lectura& st, int conexion) {
    const int unidad = Unidad();
    int col = s;
    for (int u = 0; u < v && col < r.columnas; u += unidad, ++col) {
        CeldaConexion* x = Celda(r, fila, col);
        x->linea = linea;
        x->duracion = static_cast<unsigned char>(unidad);
        x->parte = static_cast<int16_t>(st.parte);
        x->partes = static_cast<int16_t>(st.partes);
        x->conexion = static_cast<int16_t>(conexion);
        x->bloque = static_cast<int16_t>(st.partes >= 2 ? ContadorBloques : NINGUNO);
        if (st.partes > 1) ++st.parte;
    }
    return col;
}

// Columns that a length v takes.
int ColumnasDe(int v) {
    const int unidad = Unidad();
    return std::max(1, (v + unidad - 1) / unidad);
}

// '(' opens a group whose parts form one block; ')' closes it. False for other items.
bool LeerParentesis(Lectura& st, const unsigned char* items, int i, bool flexible) {
    if (items[i] == ItemAbre) {
        st.partes = PartesGrupo(items, i, flexible);
        st.parte = 0;
        ++ContadorBloques;
        st.enGrupo = true;
        return true;
    }
    if (items[i] == ItemCierra) {
        st.parte = 0;
        st.partes = 1;
        st.enGrupo = false;
        return true;
    }
    return false;
}

// Updates the part state for a length about to be written. Inside a group
// the group's part count holds: a long item must not restart the count,
// or the later parts of the group would fall out of its block.
void PrepararLongitud(Lectura& st, int v) {
    const int unidad = Unidad();
    if (v > unidad && !st.enGrupo) {
        st.partes = v / unidad;
        if (st.partes > 1) {
            st.parte = 0;
            ++ContadorBloques;
        }
    }
}

void TerminarLongitud(Lectura& st, int v) {
    if (v > Unidad() && !st.enGrupo) {
        st.parte = 0;
        st.partes = 1;
    }
}

// Normal layout of one row: the items go into consecutive columns from 0.
void LeerFilaNormal(RegConexion& r, int c, int fila, int linea) {
    unsigned char items[15];
    const int n = ItemsConex(linea, items);
    const int unidad = Unidad();
    Lectura st;
    int col = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char v = items[i];
        if (v == ItemPunto) {
            if (!st.enGrupo) {
                st.parte = 0;
                st.partes = 1;
            } else if (col < r.columnas) {
                CeldaConexion* x = Celda(r, fila, col);
                x->duracion = static_cast<unsigned char>(unidad);
                x->parte = static_cast<int16_t>(st.parte);
                x->partes = static_cast<int16_t>(st.partes);
                if (st.partes > 1) ++st.parte;
            }
            ++col;
        } else if (!LeerParentesis(st, items, i, false)) {
            PrepararLongitud(st, v);
            col = EscribirLongitud(r, fila, col, linea, v, st, c);
            TerminarLongitud(st, v);
        }
    }
}

// Lines of connection c's list (up to the first -1).
int LineaDeLista(const RegConexion& r, int i) {
    return r.lineas ? r.lineas[i] : -1;
}

// Whether column k of row fila is a candidate for a line that follows its
// normal connection: the first other row holding a line of the same NCON
// in that column lies above fila.
bool CandidataSeguidora(const RegConexion& r, int fila, int k, int ncon) {
    if (Celda(r, fila, k)->linea != NINGUNO) return false;
    for (int f = 0; f < ProfundidadMax; ++f) {
        if (f == fila) continue;
        const int l = Celda(r, f, k)->linea;
        if (l != NINGUNO && NconDe(l) == ncon) return f < fila;
    }
    return false;
}

bool NormalPresente(const RegConexion& r, int fila, int ncon) {
    for (int f = 0; f < ProfundidadMax; ++f) {
        if (f == fila) continue;
        for (int k = 0; k < r.columnas; ++k) {
            const int l = Celda(r, f, k)->linea;
            if (l != NINGUNO && NconDe(l) == ncon) return true;
        }
    }
    return false;
}

bool MismaAsigGrupo(int a, int b) {
    const RegAsignatura* x = LineaViva(a);
    const RegAsignatura* y = LineaViva(b);
    return x && y && x->indNombreAsig == y->indNombreAsig && x->indGrupo == y->indGrupo && x->TIPO != 'B' &&
           y->TIPO != 'B';
}

// A column that would put a line right after a session of the same subject
// and group while another level runs a multi-part session across it.
bool ContinuaMismaAsig(const RegConexion& r, int fila, int k, int linea) {
    for (int atras = 1; atras <= 2; ++atras) {
        if (k - atras < 0) continue;
        const int previa = Celda(r, fila, k - atras)->linea;
        if (previa == NINGUNO || !MismaAsigGrupo(previa, linea)) continue;
        for (int f = 0; f < ProfundidadMax; ++f) {
            if (f == fila) continue;
            const CeldaConexion* x = Celda(r, f, k);
            if (x->linea == NINGUNO || x->parte <= 0 || x->partes <= atras) continue;
            if (Celda(r, f, k - atras)->linea == x->linea) return true;
        }
    }
    return false;
}

// First column of a run of free candidate columns long enough for v, or -1.
int BuscarColumna(RegConexion& r, int c, int fila, int linea, int v, bool hayMulti) {
    const int necesarias = ColumnasDe(v);
    const int ncon = NconDe(linea);
    const bool sigue = ncon != NINGUNO && NormalPresente(r, fila, ncon);
    int inicio = -1, largo = 0;
    for (int k = 0; k < r.columnas; ++k) {
        bool candidata;
        if (sigue)
            candidata = CandidataSeguidora(r, fila, k, ncon);
        else
            candidata = Celda(r, fila, k)->linea == NINGUNO && !ConflictoCeldaConex(c, linea, k) &&
                        !(hayMulti && ContinuaMismaAsig(r, fila, k, linea));
        if (!candidata) {
            inicio = -1;
            largo = 0;
            continue;
        }
        if (largo == 0) inicio = k;
        if (++largo >= necesarias) return inicio;
    }
    return -1;
}

// Places the lines of one search position in row fila; false when one does not fit.
bool ColocarPosicion(RegConexion& r, int c, int q, int fila, bool hayMulti) {
    bool todas = true;
    for (int p = 0; p < NumLineasNivel[q]; ++p) {
        const int linea = LineasNivel[q][PermutacionNivel[q][p]];
        if (linea < 0) continue;
        if (RegAuxAsig* aux = PtrAuxAsig(linea)) aux->colocadaConex = 1;
        unsigned char items[15];
        const int n = ItemsConex(linea, items);
        const int ncon = NconDe(linea);
        Lectura st;
        for (int i = 0; i < n; ++i) {
            const unsigned char v = items[i];
            if (v == ItemPunto) {
                st.parte = 0;
                st.partes = 1;
            } else if (!LeerParentesis(st, items, i, true)) {
                const int s = BuscarColumna(r, c, fila, linea, v, hayMulti);
                if (s < 0) {
                    todas = false;
                    break;
                }
                PrepararLongitud(st, v);
                EscribirLongitud(r, fila, s, linea, v, st, ncon);
                TerminarLongitud(st, v);
            }
        }
    }
    return todas;
}

void GuardarMejor() {
    std::memcpy(MejorPermutacion, PermutacionNivel, sizeof(MejorPermutacion));
}

// Sum of the lengths (half periods) of a line's connection text.
int UnidadesTexto(int linea) {
    unsigned char items[15];
    const int n = ItemsConex(linea, items);
    int suma = 0;
    for (int i = 0; i < n; ++i)
        if (items[i] != ItemAbre && items[i] != ItemCierra && items[i] != ItemPunto) suma += items[i];
    return suma;
}

// Whether some column of the copy holds, in two rows, lines that are not of
// one normal connection and share a teacher or a room. Per column each
// teacher and room remembers the connection of the first line met: any
// other line with it clashes unless it shares that connection.
bool CopiaConChoque(const RegConexion& copia) {
    std::map<int, int> profesores, aulas; // index -> NCON of the first line (0 none)
    auto choca = [](std::map<int, int>& vistos, int indice, int ncon) {
        if (indice == NINGUNO) return false;
        auto [it, nuevo] = vistos.try_emplace(indice, ncon);
        return !nuevo && (ncon == 0 || it->second != ncon);
    };
    for (int k = 0; k < copia.columnas; ++k) {
        profesores.clear();
        aulas.clear();
        for (int f = 0; f < copia.filas; ++f) {
            const RegAsignatura* a = LineaViva(Celda(copia, f, k)->linea);
            if (!a) continue;
            const int ncon = EsConexion(a->NCON) ? a->NCON : 0;
            if (choca(profesores, a->indProfesor, ncon) || choca(aulas, a->indAula, ncon)) return true;
        }
    }
    return false;
}

using ClaveCelda = std::tuple<int, int, int, int>;

ClaveCelda Clave(const CeldaConexion& x) {
    if (x.linea == NINGUNO) return {NINGUNO, 0, 0, 0};
    return {x.linea, x.duracion, x.parte, x.partes};
}

// Every cell of the copy's rows finds its own equal cell in the new row, and
// nothing of the new row is left over: keeping the copy loses no session.
bool CopiaCabe(const RegConexion& copia, const RegConexion& nueva) {
    const ClaveCelda vacia{NINGUNO, 0, 0, 0};
    for (int f = 0; f < nueva.filas; ++f) {
        std::map<ClaveCelda, int> pendientes;
        for (int k = 0; k < nueva.columnas; ++k)
            ++pendientes[Clave(*Celda(nueva, f, k))];
        for (int k = 0; k < copia.columnas; ++k) {
            const ClaveCelda clave = Clave(*Celda(copia, f, k));
            if (k >= nueva.columnas) {
                if (clave != vacia) return false; // would not fit in the shorter row
                continue;
            }
            auto it = pendientes.find(clave);
            if (it == pendientes.end() || it->second == 0) return false;
            --it->second;
        }
        for (const auto& [clave, n] : pendientes)
            if (n > 0 && clave != vacia) return false;
    }
    return true;
}

void ConservarCopia(const RegConexion& copia, RegConexion& nueva) {
    const int celdas = (nueva.filas + 1) * nueva.columnas + 1;
    for (int i = 0; i < celdas; ++i)
        IniciarCeldaConex(nueva.celdas + i);
    const int ancho = std::min(copia.columnas, nueva.columnas);
    for (int f = 0; f < nueva.filas; ++f)
        for (int k = 0; k < ancho; ++k)
            *Celda(nueva, f, k) = *Celda(copia, f, k);
}

bool DistribuirFlexible(RegConexion& r, int c) {
    const int unidad = Unidad();
    int h = 0;
    bool hayLineas = false;
    for (int i = 0; i < MaxLineasConexion; ++i) {
        const int l = LineaDeLista(r, i);
        if (l < 0) break;
        const RegAsignatura* a = PtrAsig(l);
        if (!a) continue;
        if (RegAuxAsig* aux = PtrAuxAsig(l)) aux->colocadaConex = 0;
        h = hayLineas ? std::max(h, static_cast<int>(a->NIVELCON)) : a->NIVELCON;
        hayLineas = true;
    }
    if (h < 1 || h > 20) { // no table: no sessions come from it
        delete[] r.celdas;
        r.celdas = nullptr;
        return true;
    }
    r.filas = h + 1;
    if (!ReservarTabla(r)) return false;

    int unidadesNivel[NivelesMax] = {};
    for (int q = 0; q < NivelesMax; ++q) {
        NumLineasNivel[q] = 0;
        for (int p = 0; p < LineasPorNivel; ++p)
            LineasNivel[q][p] = -1;
    }
    for (int i = 0; i < MaxLineasConexion; ++i) {
        const int l = LineaDeLista(r, i);
        if (l < 0) break;
        const RegAsignatura* a = PtrAsig(l);
        if (!a || a->NIVELCON < 0 || a->NIVELCON > h) continue;
        unidadesNivel[a->NIVELCON] += UnidadesTexto(l);
        if (NumLineasNivel[a->NIVELCON] < LineasPorNivel) LineasNivel[a->NIVELCON][NumLineasNivel[a->NIVELCON]++] = l;
    }
    MaxUnidadesNivel = 0;
    for (int q = 0; q < NivelesMax; ++q)
        MaxUnidadesNivel = std::max(MaxUnidadesNivel, unidadesNivel[q] / unidad);
    for (int q = 0; q <= h; ++q) {
        Identidad(PermutacionNivel[q]);
        FactorialNivel[q] = Factorial(NumLineasNivel[q]);
        if (FactorialNivel[q] > 100000)
            PasoNivel[q] = FactorialNivel[q] / 100;
        else if (FactorialNivel[q] > 10000)
            PasoNivel[q] = FactorialNivel[q] / 10;
        else
            PasoNivel[q] = 1;
    }
    ProfundidadMax = h;
    PasosBusqueda = 0;
    MejorUltimaColumna = 100;
    for (int q = 0; q < NivelesMax; ++q)
        Identidad(MejorPermutacion[q]);

    // Levels with longer multi-part sessions are searched first.
    bool algunMulti = false;
    for (int q = 1; q <= h; ++q) {
        MultiNivel[q] = PrimeraNivel[q] = 0;
        NumeroNivel[q] = q;
        for (int p = 0; p < NumLineasNivel[q]; ++p) {
            const RegAuxAsig* aux = PtrAuxAsig(LineasNivel[q][p]);
            if (!aux) continue;
            for (int s = 0; s < 15 && aux->sesiones[s] != 0; ++s)
                if (aux->sesiones[s] > unidad) MultiNivel[q] += aux->sesiones[s] / unidad;
            PrimeraNivel[q] += aux->sesiones[0] / unidad;
        }
        algunMulti = algunMulti || MultiNivel[q] > 0;
    }
    if (algunMulti) OrdenaShell(h, CompararNivelesConex, IntercambiarNivelesConex);

    ProbarPermutacionesNivel(1);

    // Back to one row per level, with the best orders found for each.
    int lineas[NivelesMax][LineasPorNivel];
    int num[NivelesMax];
    std::uint8_t mejor[NivelesMax][LineasPorNivel];
    std::uint64_t fact[NivelesMax], paso[NivelesMax];
    for (int q = 1; q <= h; ++q) {
        const int nivel = NumeroNivel[q];
        std::memcpy(lineas[nivel], LineasNivel[q], sizeof(lineas[nivel]));
        std::memcpy(mejor[nivel], MejorPermutacion[q], sizeof(mejor[nivel]));
        num[nivel] = NumLineasNivel[q];
        fact[nivel] = FactorialNivel[q];
        paso[nivel] = PasoNivel[q];
    }
    for (int q = 1; q <= h; ++q) {
        std::memcpy(LineasNivel[q], lineas[q], sizeof(lineas[q]));
        std::memcpy(PermutacionNivel[q], mejor[q], sizeof(mejor[q]));
        NumLineasNivel[q] = num[q];
        FactorialNivel[q] = fact[q];
        PasoNivel[q] = paso[q];
        NumeroNivel[q] = q;
    }
    ColocarNivelesConex();
    return true;
}

} // namespace

void IniciarCeldaConex(CeldaConexion* celda) {
    celda->linea = NINGUNO;
    celda->duracion = 255;
    celda->relleno5 = 0;
    celda->parte = -1;
    celda->partes = -1;
    celda->desplazamiento = 0;
    celda->conexion = NINGUNO;
    celda->bloque = NINGUNO;
    celda->posicion = -1;
    celda->sesion = -1;
}

std::uint64_t Factorial(int n) {
    std::uint64_t f = 1;
    for (int i = 2; i <= n; ++i) {
        if (f > std::numeric_limits<std::uint64_t>::max() / static_cast<std::uint64_t>(i))
            return std::numeric_limits<std::uint64_t>::max();
        f *= static_cast<std::uint64_t>(i);
    }
    return f;
}

void ObtenerPermutacion(int n, std::uint64_t k, std::uint8_t* salida) {
    if (n <= 0) return;
    if (n > LineasPorNivel) n = LineasPorNivel;
    if (n == 1) {
        salida[0] = 0;
        return;
    }
    if (n == 2) {
        salida[0] = k == 0 ? 0 : 1;
        salida[1] = k == 0 ? 1 : 0;
        return;
    }
    std::vector<int> restantes;
    for (int i = 1; i <= n; ++i)
        restantes.push_back(i);
    int pick[LineasPorNivel + 1] = {};
    for (int t = n; t >= 3; --t) {
        const std::uint64_t c = Factorial(t - 1);
        const std::uint64_t lugar = std::min<std::uint64_t>(k / c, restantes.size() - 1);
        pick[t] = restantes[static_cast<std::size_t>(lugar)];
        restantes.erase(restantes.begin() + static_cast<std::ptrdiff_t>(lugar));
        k %= c;
    }
    const int menor = std::min(restantes[0], restantes[1]);
    const int mayor = std::max(restantes[0], restantes[1]);
    if (k % 2 == 0) {
        pick[2] = menor;
        pick[1] = mayor;
    } else {
        pick[2] = mayor;
        pick[1] = menor;
    }
    for (int i = 0; i < n; ++i)
        salida[i] = static_cast<std::uint8_t>(pick[i + 1] - 1);
}

int ContarLineasConexion(int c) {
    if (c < 0 || c >= EntradasConexiones || !ListaConexiones) return 0;
    const RegConexion& r = ListaConexiones[c];
    if (!r.lineas) return 0;
    int n = 0;
    while (n < MaxLineasConexion && r.lineas[n] != -1)
        ++n;
    return n;
}

bool ConflictoCeldaConex(int c, int linea, int columna) {
    if (c < 0 || c >= EntradasConexiones || !ListaConexiones) return false;
    const RegConexion& r = ListaConexiones[c];
    if (!r.celdas || columna < 0 || columna >= r.columnas) return false;
    // The lines that go with l: l alone, or those of its normal connection in
    // c's list. Walked in place: this runs for every candidate column of the
    // flexible search.
    auto alguna = [&r](int l, int ncon, auto&& f) {
        if (ncon == NINGUNO) {
            const RegAsignatura* a = PtrAsig(l);
            return a && f(*a);
        }
        for (int i = 0; i < MaxLineasConexion; ++i) {
            const int x = LineaDeLista(r, i);
            if (x < 0) break;
            if (NconDe(x) == ncon && f(ListaAsignaturas[x])) return true;
        }
        return false;
    };
    auto comparten = [](const RegAsignatura& x, const RegAsignatura& y) {
        return (x.indProfesor != NINGUNO && x.indProfesor == y.indProfesor) ||
               (x.indAula != NINGUNO && x.indAula == y.indAula);
    };
    const int nconL = NconDe(linea);
    for (int f = 0; f < r.filas; ++f) {
        const int q = Celda(r, f, columna)->linea;
        if (q == NINGUNO || q == linea || !LineaReal(q)) continue;
        const int nconQ = NconDe(q);
        if (nconL != NINGUNO && nconL == nconQ) continue;
        if (alguna(linea, nconL, [&](const RegAsignatura& x) {
                return alguna(q, nconQ, [&](const RegAsignatura& y) { return comparten(x, y); });
            }))
            return true;
    }
    return false;
}

int ColocarNivelesConex() {
    RegConexion& r = ListaConexiones[ConexionActual];
    r.columnas = ColumnasConexion();
    // Block numbers restart with every evaluation so that thousands of
    // evaluations cannot push them past the 16-bit field.
    ContadorBloques = -1;
    for (int f = 0; f <= ProfundidadMax; ++f)
        for (int k = 0; k < r.columnas; ++k)
            IniciarCeldaConex(Celda(r, f, k));
    int ultima[NivelesMax];
    for (int q = 0; q < NivelesMax; ++q)
        ultima[q] = 100;
    bool hayMulti = false;
    for (int q = 1; q <= ProfundidadMax; ++q)
        hayMulti = hayMulti || MultiNivel[q] > 0;

    for (int q = 1; q <= ProfundidadMax; ++q) {
        if (NumLineasNivel[q] == 0) continue;
        const int fila = q - 1;
        if (!ColocarPosicion(r, ConexionActual, q, fila, hayMulti)) return 0;
        for (int k = r.columnas - 1; k >= 0; --k)
            if (Celda(r, fila, k)->linea != NINGUNO) {
                ultima[q] = k;
                break;
            }
    }
    int w = -1;
    for (int q = 1; q <= ProfundidadMax; ++q)
        w = std::max(w, ultima[q]);
    if (w > MaxUnidadesNivel - 1) {
        if (w < MejorUltimaColumna) {
            MejorUltimaColumna = w;
            GuardarMejor();
        }
        return 0;
    }
    r.filas = ProfundidadMax;
    GuardarMejor();
    return 1;
}

// Every combination of the levels' orders (sampled by PasoNivel) is
// evaluated once all levels hold one, until the step limit or a fit.
void ProbarPermutacionesNivel(int nivel) {
    if (PasosBusqueda > PasosMax) return;
    ++PasosBusqueda;
    if (nivel > ProfundidadMax) {
        if (ColocarNivelesConex() == 1) PasosBusqueda = PasosCortados;
        return;
    }
    for (std::uint64_t k = 0; k < FactorialNivel[nivel]; k += PasoNivel[nivel]) {
        Identidad(PermutacionNivel[nivel]);
        ObtenerPermutacion(NumLineasNivel[nivel], k, PermutacionNivel[nivel]);
        ProbarPermutacionesNivel(nivel + 1);
        if (PasosBusqueda > PasosMax) return;
    }
}

int CompararNivelesConex(int i, int j) {
    const int a = i + 1, b = j + 1;
    if (MultiNivel[a] < MultiNivel[b]) return 1;
    if (MultiNivel[a] == MultiNivel[b] && PrimeraNivel[a] < PrimeraNivel[b]) return 1;
    return 0;
}

void IntercambiarNivelesConex(int i, int j) {
    const int a = i + 1, b = j + 1;
    std::swap(MultiNivel[a], MultiNivel[b]);
    std::swap(PrimeraNivel[a], PrimeraNivel[b]);
    std::swap(NumeroNivel[a], NumeroNivel[b]);
    std::swap(LineasNivel[a], LineasNivel[b]);
    std::swap(NumLineasNivel[a], NumLineasNivel[b]);
    std::swap(PermutacionNivel[a], PermutacionNivel[b]);
    std::swap(FactorialNivel[a], FactorialNivel[b]);
    std::swap(PasoNivel[a], PasoNivel[b]);
}

int DistribuirConexion(int c, bool* faltaMemoria) {
    if (faltaMemoria) *faltaMemoria = false;
    ContadorBloques = -1;
    if (c < 0 || c > MaxConexion || NumLineasConexion[c] == 0) return 0;
    RegConexion& r = ListaConexiones[c];
    r.columnas = ColumnasConexion();
    if (r.flex == 0) {
        r.filas = NumLineasConexion[c];
        if (!ReservarTabla(r)) {
            if (faltaMemoria) *faltaMemoria = true;
            return 0;
        }
        for (int i = 0; i < r.filas; ++i) {
            const int l = LineaDeLista(r, i);
            if (l < 0) break;
            LeerFilaNormal(r, c, i, l);
        }
    } else {
        ConexionActual = c;
        if (!DistribuirFlexible(r, c)) {
            if (faltaMemoria) *faltaMemoria = true;
            return 0;
        }
        if (!r.celdas) {
            r.filas = 0;
            return 0;
        }
    }

    if (c == ConexionRecalculada) {
        ConexionRecalculada = NINGUNO;
        return 1;
    }
    const RegConexion& copia = CopiaConexiones[c];
    if (copia.celdas && r.celdas && copia.filas == r.filas && !CopiaConChoque(copia) && CopiaCabe(copia, r))
        ConservarCopia(copia, r);
    return 1;
}

void NumerarCeldasConex(int c) {
    if (c < 0 || c >= EntradasConexiones || !ListaConexiones) return;
    RegConexion& r = ListaConexiones[c];
    if (!r.celdas || r.columnas <= 0) return;
    // Stale numbers of an earlier layout must not join columns to blocks.
    for (int k = 0; k < r.columnas; ++k)
        Celda(r, r.filas, k)->duracion = 255;
    int b = 1, inicio = 0;
    while (inicio < r.columnas) {
        int a = -1;
        for (int k = inicio; k < r.columnas && a < 0; ++k)
            for (int f = 0; f < r.filas; ++f) {
                const CeldaConexion* x = Celda(r, f, k);
                if (LineaReal(x->linea) && x->parte <= 0) {
                    a = k;
                    break;
                }
            }
        if (a < 0) break;
        int n = -1;
        for (int f = 0; f < r.filas; ++f)
            n = std::max(n, static_cast<int>(Celda(r, f, a)->partes));
        if (n == -1) break;
        n = std::max(n, 1);
        const int fin = std::min(a + n, r.columnas);
        for (int k = a; k < fin; ++k)
            for (int f = 0; f < r.filas; ++f) {
                CeldaConexion* x = Celda(r, f, k);
                if (k == 0)
                    x->desplazamiento = 0;
                else if (x->parte != 0)
                    x->desplazamiento = Celda(r, f, k - 1)->desplazamiento;
                else
                    x->desplazamiento = static_cast<int16_t>(k - a);
            }
        for (int k = a; k < fin; ++k)
            for (int f = 0; f < r.filas; ++f)
                if (Celda(r, f, k)->duracion != 255) {
                    Celda(r, r.filas, k)->duracion = static_cast<unsigned char>(b);
                    break;
                }
        ++b;
        inicio = a + n;
    }
}

void RestablecerDistribucionConexiones() {
    ContadorBloques = -1;
    ConexionRecalculada = NINGUNO;
    ConexionActual = NINGUNO;
    std::memset(LineasNivel, 0, sizeof LineasNivel);
    std::memset(NumLineasNivel, 0, sizeof NumLineasNivel);
    std::memset(PermutacionNivel, 0, sizeof PermutacionNivel);
    std::memset(FactorialNivel, 0, sizeof FactorialNivel);
    std::memset(PasoNivel, 0, sizeof PasoNivel);
    std::memset(MejorPermutacion, 0, sizeof MejorPermutacion);
    MejorUltimaColumna = 100;
    MaxUnidadesNivel = PasosBusqueda = ProfundidadMax = 0;
    std::memset(MultiNivel, 0, sizeof MultiNivel);
    std::memset(PrimeraNivel, 0, sizeof PrimeraNivel);
    std::memset(NumeroNivel, 0, sizeof NumeroNivel);
}

bool EsConexion(int n) {
    return n >= 1 && n <= MaxConexion;
}

const RegAsignatura* LineaViva(int l) {
    const RegAsignatura* a = PtrAsig(l);
    return (a && a->id < NINGUNO) ? a : nullptr;
}

int NconDe(int l) {
    const RegAsignatura* a = LineaViva(l);
    return (a && EsConexion(a->NCON)) ? a->NCON : NINGUNO;
}
