// The legacy documents of versions 2 to G: their header and blocks.
#include "exchange/legadocomun.h"
#include "exchange/legado.h"

#include "checks/asignaclav.h"
#include "checks/asigprofsesion.h"
#include "checks/conexiones.h"
#include "checks/tablasdocumento.h"
#include "model/condicion.h"
#include "model/idioma.h"
#include "model/imagen.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "model/solucionleida.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/configuracion.h"
#include "shell/documento.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace legado {

// Digits sort before capital letters, so plain comparisons put version 9 before A. The record
// stores no number, and the position becomes the id. With corto, versions 5 to B hold the name in
// 21 bytes instead of 41.
void LeerNombreAsigHastaG(const Byte* r, int i, char v, bool corto) {
    RegNombreAsig& a = ListaNombresAsig[i];
    a.id = i;
    if (v <= '4') {
        Texto(a.NOMBRE, r, 0, 21);
        Texto(a.ABREV, r, 21, 5);
        // These versions store no weight, so it is set to 1.
        a.POND = 1;
    } else if (v <= 'B') {
        const int ancho = corto ? 21 : 41;
        Texto(a.NOMBRE, r, 0, ancho);
        Texto(a.ABREV, r, ancho, 5);
        a.POND = r[ancho + 5];
    } else {
        Texto(a.NOMBRE, r, 0, 41);
        Texto(a.ABREV, r, 41, 5);
        Texto(a.ABREV8, r, 46, 9);
        a.POND = r[55];
    }
    if (v >= 'D') {
        a.COLORFONDO = I32(r, 56);
        a.ESTILOFOND = I32(r, 60);
        a.COLORFUENT = I32(r, 64);
        ColoresNombre(a, i);
    } else {
        // Before D no colours are stored; the background is derived from the position.
        a.COLORFONDO = ColorConexion(i);
        a.ESTILOFOND = 4;
        a.COLORFUENT = 0;
    }
}

// Each size is the sum of the fields read above: 21 + 5 is 26, a weight byte makes 27, and the
// 41-byte name makes 47. Version D adds three integers to the 56 bytes of C.
int TamNombreAsigHastaG(char v, bool corto) {
    if (v <= '4') return 26;
    if (v <= 'B') return corto ? 27 : 47;
    return v == 'C' ? 56 : 68;
}
int TamEntidadHastaG(char v) {
    if (v <= '9') return 37;
    if (v == 'A') return 98;
    return v == 'B' ? 100 : 144;
}

// The starting offsets are those of versions up to 9, and later ones replace them. An offset of -1
// means the version has no such field, which then keeps what VaciarEntidad gave it.
void LeerEntidadHastaG(RegEntidad& e, const Byte* r, int i, char v, Clase clase) {
    VaciarEntidad(e, i, clase == Clase::Grupo ? 0 : -1);
    int nombre = 0, anchoNombre = 20, abrev = 21, limite = 26, segundo = -1, condicion = -1;
    if (v == 'A' || v == 'B') {
        anchoNombre = 40;
        abrev = 41;
        limite = 46;
        condicion = 49;
    } else if (v >= 'C') {
        e.N = I16(r, 0);
        nombre = 2;
        anchoNombre = 40;
        abrev = 43;
        limite = 48;
        segundo = 50;
        condicion = 92;
    }
    if (clase == Clase::Grupo) {
        std::memcpy(e.NOMBRE, r + nombre, static_cast<std::size_t>(anchoNombre));
        CerrarTextosGrupo(e);
    } else
        Texto(e.NOMBRE, r, nombre, anchoNombre);
    Texto(e.ABREV, r, abrev, 4);
    // Two limits share these 16 bits, the maximum in the low byte and the minimum in the high one.
    // A stored 518 is 2 * 256 + 6, so the maximum is 6 and the minimum 2. For groups and rooms the
    // low byte is a number of pupils.
    const int par = I16(r, limite);
    if (clase == Clase::Profesor) {
        e.MAXHDIA = par % 256;
        e.MINHDIA = par / 256;
    } else {
        e.MAXALUM = par % 256;
        e.MINHDIA = par / 256;
    }
    // From C the same bytes hold a department, a description or a building, depending on the
    // class.
    if (segundo >= 0) {
        if (clase == Clase::Profesor) Texto(e.DEPART, r, segundo, 41);
        if (clase == Clase::Grupo) Texto(e.DESCRIP, r, segundo, 41);
        if (clase == Clase::Aula) Texto(e.EDIFICIO, r, segundo, 4);
    }
    if (condicion >= 0) {
        // From C only groups store the full 40 bytes of conditions; teachers and rooms have just
        // 4.
        const int ancho = clase != Clase::Grupo && v >= 'C' ? 4 : 40;
        std::memcpy(e.condicion, r + condicion, static_cast<std::size_t>(ancho));
        SanearCondicion(e.condicion);
    }
}

// One grid of versions up to G: one byte per period up to 8, two from 9.
bool LeerCuadroHastaG(Lector& l, RegEntidad& e, char v, bool aula) {
    // The file covers only the days and hours in use, so the rest of the grid must already be
    // dots.
    std::memset(e.CUAD, '.', FranjasPorMarco);
    const int celdas = nDias * nHoras;
    if (v <= '8') {
        const Byte* r = l.Registro(static_cast<std::size_t>(celdas));
        if (!r) return false;
        // Memory keeps two half periods for each period, so a single stored byte fills both:
        // period 3 goes to positions 6 and 7.
        for (int k = 0; k < celdas; ++k)
            e.CUAD[2 * k] = e.CUAD[2 * k + 1] = static_cast<char>(r[k]);
    } else {
        const Byte* r = l.Registro(static_cast<std::size_t>(celdas) * 2);
        if (!r) return false;
        std::memcpy(e.CUAD, r, static_cast<std::size_t>(celdas) * 2);
    }
    SanearCuadro(e.CUAD, aula);
    return true;
}

// Splits the stored name by position: "1A" gives course "1" and group "A". Text from the seventh
// character on goes to the level, and a single character leaves the group empty.
void NombreGrupoVersion9(RegEntidad& g, const Byte* r) {
    char guardado[21];
    Texto(guardado, r, 0, 20);
    const std::string t = guardado;
    std::memset(g.NOMBRE, 0, 41);
    if (t.size() > 6) CopiarTexto(g.NIVEL, t.substr(6));
    if (!t.empty()) CopiarTexto(g.CURSO, t.substr(0, t.size() - 1));
    if (t.size() >= 2) CopiarTexto(g.GRUPO, t.substr(t.size() - 1));
}

int TamLineaHastaG(char v) {
    if (v <= '8') return 42;
    if (v <= 'A') return 100;
    if (v <= 'C') return 102;
    return v == 'D' ? 106 : 136;
}

// The offsets are picked by version first and the fields read afterwards by common code. The line
// refers to subjects, groups, teachers and rooms by abbreviation, so those lists must be loaded
// before this is called.
void LeerLineaHastaG(const Byte* r, int i, char v) {
    RegAsignatura& a = ListaAsignaturas[i];
    if (v >= 'E') {
        // The band is not in the record, so its value is carried across the memset.
        const unsigned char bandah = a.BANDAH;
        std::memset(&a, 0, 136);
        a.BANDAH = bandah;
        a.NCON = a.NCONFLEX = a.NIVELCON = static_cast<int16_t>(NINGUNO);
    }
    a.id = i;
    Texto(a.ASIG, r, 0, 5);
    Texto(a.GRUP, r, 5, 5);
    Texto(a.PROF, r, 10, 5);
    Texto(a.AULA0, r, 15, v >= 'E' ? 6 : 5);
    int sesi = 0, anchoSesi = 15, alumnos = 0, tipo = 0, ncon = 0, sesicon = 0, condicion = -1;
    int nconflex = -1, marca = -1, nivel = -1;
    if (v <= '8') {
        // Up to version 8 the hours are one signed byte, turned into text here: a byte of 3
        // becomes "3".
        CopiarTexto(a.NHORAS, std::to_string(static_cast<signed char>(r[20])));
        sesi = 21, anchoSesi = 8, alumnos = 29, tipo = 31, ncon = 32, sesicon = 34;
    } else if (v <= 'A') {
        Texto(a.NHORAS, r, 20, 4);
        sesi = 24, alumnos = 39, tipo = 41, ncon = 42, sesicon = 44, condicion = 59;
    } else if (v == 'B') {
        Texto(a.NHORAS, r, 20, 4);
        sesi = 24, alumnos = 40, tipo = 42, ncon = 44, sesicon = 46, condicion = 61;
    } else if (v == 'C') {
        Texto(a.NHORAS, r, 21, 4);
        sesi = 25, alumnos = 40, tipo = 42, ncon = 44, sesicon = 46, condicion = 61;
    } else if (v == 'D') {
        Texto(a.NHORAS, r, 21, 4);
        sesi = 25, alumnos = 40, tipo = 42, ncon = 44, marca = 46, nivel = 48, sesicon = 50, condicion = 65;
    } else {
        Texto(a.NHORAS, r, 21, 4);
        // The session text grows from 15 to 29 bytes in E, so the number of pupils moves from 40
        // to 54, right after 25 + 29.
        sesi = 25, anchoSesi = 29, alumnos = 54, tipo = 56, ncon = 58, nconflex = 60, marca = 62, nivel = 64;
        sesicon = 66, condicion = 95;
    }
    Texto(a.SESI, r, sesi, anchoSesi);
    Texto(a.SESICON, r, sesicon, anchoSesi);
    a.NALUM = I16(r, alumnos);
    a.TIPO = static_cast<char>(r[tipo]);
    a.NCON = Conexion(I16(r, ncon));
    if (nconflex >= 0) a.NCONFLEX = Conexion(I16(r, nconflex));
    if (nivel >= 0) a.NIVELCON = NivelConexion(I16(r, nivel));
    // Version D has a single connection number, and an F in the mark says that it is a flexible
    // one. It is moved to its own field and the ordinary connection is cleared.
    if (v == 'D' && r[marca] == 'F') {
        a.NCONFLEX = a.NCON;
        a.NCON = static_cast<int16_t>(NINGUNO);
    }
    if (condicion >= 0) {
        std::memcpy(a.condicion, r + condicion, 40);
        // Version 9 named the days by digits.
        if (v == '9')
            for (int k = 0; k < TerminosCondicion; ++k)
                if (a.condicion[4 * k] >= '1' && a.condicion[4 * k] <= '9') a.condicion[4 * k] += 16;
        // Cleaning comes after the day digits have been turned into letters; adding 16 takes '1'
        // to 'A' and '9' to 'I'.
        SanearCondicion(a.condicion);
    }
    a.indNombreAsig = BuscaAbrevAsig(a.ASIG, -1);
    // CuentaBusqueda is switched before each search, since it must match the list being searched.
    // The subject search above is called without it.
    CuentaBusqueda = &NumGrupos;
    a.indGrupo = BuscaAbrev(ListaGrupos, a.GRUP, -1);
    CuentaBusqueda = &NumProfesores;
    a.indProfesor = BuscaAbrev(ListaProfesores, a.PROF, -1);
    CuentaBusqueda = &NumAulas;
    a.indAula = BuscaAbrev(ListaAulas, a.AULA0, -1);
}

// Subject and teachers are stored as abbreviations and turned into list ids here. An unknown
// subject leaves the entry in place, with empty text and NINGUNO.
void LeerAsigProfHastaG(const Byte* r, int i) {
    RegAsigProf& p = ListaAsigProf[i];
    std::memset(&p, 0, sizeof p);
    p.id = i;
    p.indNombreAsig = NINGUNO;
    std::fill(std::begin(p.profesores), std::end(p.profesores), NINGUNO);
    char asig[6];
    Texto(asig, r, 0, 5);
    const int s = BuscaAbrevAsig(asig, -1);
    if (s >= 0 && s < MaxNombresAsig) {
        CopiarTexto(p.ASIG, ListaNombresAsig[s].ABREV);
        p.indNombreAsig = ListaNombresAsig[s].id;
    }
    Texto(p.NIVEL, r, 5, 6);
    Texto(p.CURSO, r, 11, 4);
    CuentaBusqueda = &NumProfesores;
    for (int n = 0; n < 10; ++n) {
        char pr[6];
        Texto(pr, r, 15 + 5 * n, 5);
        if (!pr[0]) continue;
        const int t = BuscaAbrev(ListaProfesores, pr, -1);
        // An unknown teacher leaves a hole at position n; the later ones are not moved up. The two
        // bytes read below belong to that same position.
        if (t < 0 || t >= LimiteProfesores) continue;
        CopiarTexto(p.PR[n], ListaProfesores[t].ABREV);
        p.profesores[n] = ListaProfesores[t].id;
        p.NGR[n] = r[65 + n];
        p.usos[n] = r[75 + n];
    }
}

// Unlike later versions, each class stores all its records first and then all its grids.
// LeerCabeceraHastaG has to supply the counts and the size of the week beforehand.
Fallo LeerHastaG(Lector& l) {
    const char v = Letra();
    const bool corto = VersionDocumento[10] == '0';
    // Subject names, then each kind of entity with its grids.
    for (int i = 0; i < NumNombresAsig; ++i) {
        const Byte* r = l.Registro(static_cast<std::size_t>(TamNombreAsigHastaG(v, corto)));
        if (!r) return Fallo::Defectuoso;
        LeerNombreAsigHastaG(r, i, v, corto);
    }
    const std::size_t tamEntidad = static_cast<std::size_t>(TamEntidadHastaG(v));
    std::vector<std::string> nombresGrupo(static_cast<std::size_t>(NumGrupos));
    for (int i = 0; i < NumGrupos; ++i) {
        const Byte* r = l.Registro(tamEntidad);
        if (!r) return Fallo::Defectuoso;
        LeerEntidadHastaG(ListaGrupos[i], r, i, v, Clase::Grupo);
        // The raw name is kept because version 9 splits it only after the grids are read, when the
        // entity's own copy has already been processed.
        nombresGrupo[i].assign(reinterpret_cast<const char*>(r), 20);
    }
    for (int i = 0; i < NumGrupos; ++i) {
        RegEntidad& g = ListaGrupos[i];
        if (!LeerCuadroHastaG(l, g, v, false)) return Fallo::Defectuoso;
        if (v == '9') NombreGrupoVersion9(g, reinterpret_cast<const Byte*>(nombresGrupo[i].data()));
        // Names of versions up to 8 are discarded before GrupoDeAbreviatura runs.
        if (v <= '8') std::memset(g.NOMBRE, 0, sizeof g.NOMBRE);
        GrupoDeAbreviatura(g);
    }
    for (int i = 0; i < NumProfesores; ++i) {
        const Byte* r = l.Registro(tamEntidad);
        if (!r) return Fallo::Defectuoso;
        LeerEntidadHastaG(ListaProfesores[i], r, i, v, Clase::Profesor);
    }
    for (int i = 0; i < NumProfesores; ++i) {
        RegEntidad& p = ListaProfesores[i];
        if (!LeerCuadroHastaG(l, p, v, false)) return Fallo::Defectuoso;
        // Version 2 takes the daily limits from the header, the same for every teacher, replacing
        // what the record gave.
        if (v == '2') {
            p.MAXHDIA = maxPrDia;
            p.MINHDIA = minPrDia;
        }
    }
    AnotarDepartamentos(false);
    for (int i = 0; i < NumAulas; ++i) {
        const Byte* r = l.Registro(tamEntidad);
        if (!r) return Fallo::Defectuoso;
        LeerEntidadHastaG(ListaAulas[i], r, i, v, Clase::Aula);
    }
    for (int i = 0; i < NumAulas; ++i)
        if (!LeerCuadroHastaG(l, ListaAulas[i], v, true)) return Fallo::Defectuoso;

    for (int i = 0; i < NumAsignaturas; ++i) {
        const Byte* r = l.Registro(static_cast<std::size_t>(TamLineaHastaG(v)));
        if (!r) return Fallo::Defectuoso;
        LeerLineaHastaG(r, i, v);
    }
    if (v >= 'A')
        for (int i = 0; i < NumAsigProf; ++i) {
            const Byte* r = l.Registro(85);
            if (!r) return Fallo::Defectuoso;
            LeerAsigProfHastaG(r, i);
        }
    else
        NumAsigProf = 0;
    if (v >= '4') {
        const Byte* r = l.Registro(LargoComentarioLegado);
        if (!r) return Fallo::Defectuoso;
        std::memcpy(ComentarioDatos, r, LargoComentarioLegado);
        ComentarioDatos[LargoComentarioLegado - 1] = '\0';
    }
    if (v >= 'D') {
        const Byte* r = l.Registro(16000);
        if (!r) return Fallo::Defectuoso;
        // The block is 16000 bytes in both cases: 1000 connections of 16 bytes in D, or 500 of 32
        // from E on.
        const int tam = v == 'D' ? 16 : 32;
        for (int k = 0; k < 16000 / tam; ++k)
            ColoresConexion(ListaConexiones[k], k, I32(r, k * tam + 4), I32(r, k * tam + 8), I32(r, k * tam + 12));
    }
    OpcionesDeLineas();
    // The conversion waits until every abbreviation has been looked up, so that both sides of
    // those searches are still text as stored in the file.
    if (v < 'B') ConvertirOemAAnsi();
    // Before C no order number is stored, so the position supplies it in steps of ten: 10, 20, 30.
    if (v < 'C')
        for (auto [lista, cuenta] : {std::pair{ListaProfesores, NumProfesores}, std::pair{ListaGrupos, NumGrupos},
                                     std::pair{ListaAulas, NumAulas}})
            for (int i = 0; i < cuenta; ++i)
                lista[i].N = 10 * (i + 1);
    AjustarProfesores();
    return Fallo::Ninguno;
}

Fallo LeerCabeceraHastaG(Lector& l) {
    int c1 = 0, c2 = 0;
    int* campos[] = {&nDias,
                     &nHoras,
                     &c1,
                     &c2,
                     &maxPrDia,
                     &minPrDia,
                     &NumNombresAsig,
                     &NumGrupos,
                     &NumProfesores,
                     &NumAulas,
                     &NumAsignaturas,
                     &Corte3,
                     &Corte4,
                     &usarMediasHoras,
                     &NumAsigProf};
    for (int* c : campos)
        if (!LeerEntero(l, *c)) return Fallo::Defectuoso;
    // Negative values are refused before the split, since their remainder would be negative too.
    if (c1 < 0 || c2 < 0) return Fallo::Defectuoso;
    // Each integer packs two cuts in base 21: 87 is 4 * 21 + 3, so Corte1 is 3 and Corte5 is 4.
    Corte1 = c1 % 21;
    Corte5 = c1 / 21;
    Corte2 = c2 % 21;
    Corte6 = c2 / 21;
    usarMediasHoras = usarMediasHoras ? 1 : 0;
    return Fallo::Ninguno;
}

} // namespace legado
