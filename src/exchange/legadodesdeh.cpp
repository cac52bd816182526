// The legacy documents of versions H and later: their header and blocks.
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

// Versions compare as letters, and three layouts share this reader: up to N with narrow texts, O
// with wide ones, and P onwards with two more texts before the colours. The entry is zeroed first,
// so DENIVEL and DECURSO stay empty for versions up to O.
void LeerNombreAsigDesdeH(const Byte* r, int i, char v) {
    RegNombreAsig& a = ListaNombresAsig[i];
    std::memset(&a, 0, sizeof a);
    a.id = IdGuardado(I32(r, 0), i);
    if (v <= 'N') {
        Texto(a.NOMBRE, r, 4, 41);
        Texto(a.ABREV, r, 45, 5);
        Texto(a.ABREV8, r, 50, 9);
        a.POND = r[59];
        a.COLORFONDO = I32(r, 60);
        a.ESTILOFOND = I32(r, 64);
        a.COLORFUENT = I32(r, 68);
        // Up to J the record ends at byte 72, so reading this field there would take bytes beyond
        // the record.
        a.ACTIV = v >= 'K' ? I32(r, 72) : 0;
    } else {
        Texto(a.NOMBRE, r, 4, 81);
        Texto(a.ABREV, r, 85, 11);
        Texto(a.ABREV8, r, 96, 11);
        a.POND = r[107];
        // DENIVEL and DECURSO take 6 bytes each from 108, which pushes the colours to 120 from P
        // on. ACTIV then sits at 132 and ends at 136, the size TamNombreAsigDesdeH gives; in O it
        // sits at 120 and ends at 124.
        const int colores = v == 'O' ? 108 : 120;
        if (v >= 'P') {
            Texto(a.DENIVEL, r, 108, 6);
            Texto(a.DECURSO, r, 114, 6);
        }
        a.COLORFONDO = I32(r, colores);
        a.ESTILOFOND = I32(r, colores + 4);
        a.COLORFUENT = I32(r, colores + 8);
        a.ACTIV = I32(r, colores + 12);
    }
    ColoresNombre(a, i);
    // Stored values other than 0 and 1 count as set.
    if (a.ACTIV != 0 && a.ACTIV != 1) a.ACTIV = 1;
}

// These sizes must cover the last offset LeerNombreAsigDesdeH reads for the same letter. The
// blocks follow one another without markers, so a wrong size shifts everything read afterwards.
int TamNombreAsigDesdeH(char v) {
    if (v <= 'J') return 72;
    if (v <= 'N') return 76;
    return v == 'O' ? 124 : 136;
}
// From S the record grows by 104 bytes, exactly the e-mail text at 524. The step from 432 to 440
// at K makes room for the band number at 432.
int TamEntidadDesdeH(char v) {
    if (v <= 'J') return 432;
    if (v <= 'N') return 440;
    return v <= 'R' ? 524 : 628;
}

// One layout serves groups, teachers and rooms; the class only decides how the name is taken and
// which late fields apply. VaciarEntidad runs first, so fields that a version or class lacks keep
// its values.
void LeerEntidadDesdeH(RegEntidad& e, const Byte* r, int i, char v, Clase clase) {
    VaciarEntidad(e, IdGuardado(I32(r, 0), i), 0);
    e.N = I32(r, 4);
    const bool ancho = v >= 'O';
    const int anchoNombre = ancho ? 81 : 40;
    if (clase == Clase::Grupo) {
        // A group's name bytes are copied raw, embedded nulls included, and then handed to
        // CerrarTextosGrupo. The other classes treat the name as a single text.
        std::memcpy(e.NOMBRE, r + 8, static_cast<std::size_t>(anchoNombre));
        CerrarTextosGrupo(e);
    } else
        Texto(e.NOMBRE, r, 8, anchoNombre);
    Texto(e.ABREV, r, ancho ? 89 : 49, ancho ? 11 : 4);
    e.MAXHDIA = I32(r, ancho ? 100 : 56);
    e.MINHDIA = I32(r, ancho ? 104 : 60);
    Texto(e.DEPART, r, ancho ? 108 : 64, ancho ? 81 : 41);
    // The 40 bytes come straight from the file, so SanearCondicion has to run before anything uses
    // them. The grid copied below is cleaned later, by the caller.
    std::memcpy(e.condicion, r + (ancho ? 189 : 105), 40);
    SanearCondicion(e.condicion);
    std::memcpy(e.CUAD, r + (ancho ? 230 : 146), FranjasPorMarco);
    if (clase == Clase::Grupo && v >= 'K') {
        const int banda = I32(r, ancho ? 516 : 432);
        // Only a stored 1 selects frame 1; other numbers fall back to 0.
        e.marco = banda == 1 ? 1 : 0;
    }
    if (clase == Clase::Profesor && v >= 'S') Texto(e.EMAIL, r, 524, 104);
}

// Byte offsets of each field inside a stored line, with tam as the record size and ancho as the
// width of the abbreviations. An offset of -1 marks a field the version lacks. The values are
// given by position and are all integers, so a reordered member would compile and read the wrong
// bytes.
struct FormatoLinea {
    int tam, ancho, asig, grup, prof, aulas[5], activ, edificio, nhoras, sesi, nalum, tipo, ncon, nconflex, nivel,
        sesicon, condicion, concierto;
};
// Each layout is the previous one with fields inserted. M adds four rooms of 5 bytes from 24 on,
// so activ moves from 24 to 44 and the fields after it also move by 20. From O abbreviations take
// 11 bytes, hence 4, 15, 26 and 37. The last field, at 521 from T, ends exactly at 532.
FormatoLinea FormatoLineaDesdeH(char v) {
    if (v <= 'J') return {156, 5, 4, 9, 14, {19, -1, -1, -1, -1}, -1, 40, 41, 45, 74, 76, 78, 80, 84, 86, 115, -1};
    if (v <= 'L') return {168, 5, 4, 9, 14, {19, -1, -1, -1, -1}, 24, 52, 53, 57, 86, 88, 90, 92, 96, 98, 127, -1};
    if (v <= 'N')
        return {188, 5, 4, 9, 14, {19, 24, 29, 34, 39}, 44, 72, 73, 77, 106, 108, 110, 112, 116, 118, 147, -1};
    const int tam = v <= 'R' ? 520 : (v == 'S' ? 524 : 532);
    return {tam, 11,  4,   15,  26,  {37, 48, 59, 70, 81}, 92, 124, 125, 129, 158, 160,
            162, 164, 168, 170, 199, v >= 'T' ? 521 : -1};
}

// Fills one line from the offsets in f and leaves the indices unresolved. LeerDesdeH looks up the
// room, or empties the line, in a second pass once all lines are in.
void LeerLineaDesdeH(const Byte* r, int i, const FormatoLinea& f) {
    RegAsignatura& a = ListaAsignaturas[i];
    std::memset(&a, 0, sizeof a);
    a.id = IdGuardado(I32(r, 0), i);
    // The memset left these at 0, which is the index of a real first entry, so they must be set to
    // NINGUNO explicitly.
    a.indNombreAsig = a.indGrupo = a.indProfesor = a.indAula = a.indActividad = NINGUNO;
    Texto(a.ASIG, r, f.asig, f.ancho);
    Texto(a.GRUP, r, f.grup, f.ancho);
    Texto(a.PROF, r, f.prof, f.ancho);
    char* aulas[5] = {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4};
    // The array holds plain pointers, which no longer carry the size of the text, so the size is
    // passed along. Rooms with offset -1 stay empty from the memset.
    for (int k = 0; k < 5; ++k)
        if (f.aulas[k] >= 0) Texto(aulas[k], sizeof a.AULA0, r, f.aulas[k], f.ancho);
    if (f.activ >= 0) Texto(a.ACTIV, r, f.activ, f.ancho);
    a.EDIFICIO = static_cast<char>(r[f.edificio]);
    Texto(a.NHORAS, r, f.nhoras, 4);
    Texto(a.SESI, r, f.sesi, 29);
    a.NALUM = I16(r, f.nalum);
    a.TIPO = static_cast<char>(r[f.tipo]);
    a.NCON = Conexion(I16(r, f.ncon));
    a.NCONFLEX = Conexion(I16(r, f.nconflex));
    a.NIVELCON = NivelConexion(I16(r, f.nivel));
    Texto(a.SESICON, r, f.sesicon, 29);
    std::memcpy(a.condicion, r + f.condicion, 40);
    SanearCondicion(a.condicion);
    if (f.concierto >= 0) Texto(a.CCONCIERTO, r, f.concierto, 11);
    std::memset(a.CUAD, '.', FranjasPorMarco);
    a.BANDAH = 255;
}

// From O abbreviations widen from 5 to 11 bytes, which moves the ten teachers from 24 to 32 and
// their texts from 64 to 72. The two byte arrays close the record: usos ends at 134 of 136 bytes,
// or at 202 of 204.
void LeerAsigProfDesdeH(const Byte* r, int i, char v) {
    RegAsigProf& p = ListaAsigProf[i];
    std::memset(&p, 0, sizeof p);
    const bool ancho = v >= 'O';
    // The entry counts as used only when its stored number matches its own position.
    p.id = I32(r, 0) == i ? i : NINGUNO;
    p.indNombreAsig = Referencia(I32(r, 4), MaxNombresAsig);
    Texto(p.ASIG, r, 8, ancho ? 11 : 5);
    Texto(p.NIVEL, r, ancho ? 19 : 13, 6);
    Texto(p.CURSO, r, ancho ? 25 : 19, 4);
    for (int n = 0; n < 10; ++n) {
        p.profesores[n] = Referencia(I32(r, (ancho ? 32 : 24) + 4 * n), LimiteProfesores);
        Texto(p.PR[n], r, ancho ? 72 + 11 * n : 64 + 5 * n, ancho ? 11 : 5);
        p.NGR[n] = r[(ancho ? 182 : 114) + n];
        p.usos[n] = r[(ancho ? 192 : 124) + n];
    }
    // An unused entry must not keep pointing at a subject or at teachers, so the references just
    // read are dropped. The texts remain as read.
    if (p.id == NINGUNO) {
        p.indNombreAsig = NINGUNO;
        std::fill(std::begin(p.profesores), std::end(p.profesores), NINGUNO);
    }
}

void LeerAsigDepartDesdeH(const Byte* r, int i, char v) {
    RegAsigDepart& d = ListaAsigDepart[i];
    std::memset(&d, 0, sizeof d);
    const bool ancho = v >= 'O';
    d.id = IdGuardado(I32(r, 0), i);
    d.MARCA = r[4];
    Texto(d.DEPART, r, 5, 43);
    d.indNombreAsig = Referencia(I32(r, 48), MaxNombresAsig);
    Texto(d.ASIG, r, 52, ancho ? 11 : 5);
    const int o = ancho ? 6 : 0; // the wider subject moves what follows it
    Texto(d.NIVEL, r, 57 + o, 6);
    Texto(d.CURSO, r, 63 + o, 4);
    Texto(d.NHORAS, r, 67 + o, 4);
    Texto(d.SESI, r, 71 + o, 29);
    d.TIPO = static_cast<char>(r[100 + o]);
    // From here the shift is 4 rather than 6. The byte before ends at 101 or 107, and padding to a
    // multiple of four puts the integer at 104 or 108.
    d.NGRUPOS = I32(r, ancho ? 108 : 104);
    d.THORAS = I32(r, ancho ? 112 : 108);
    Texto(d.GRUPOS, r, ancho ? 116 : 112, 41);
    d.PROFINDET = r[ancho ? 157 : 153];
    for (int n = 0; n < 10; ++n) {
        d.profesores[n] = Referencia(I32(r, (ancho ? 160 : 156) + 4 * n), LimiteProfesores);
        Texto(d.PR[n], r, ancho ? 200 + 11 * n : 196 + 5 * n, ancho ? 11 : 5);
        d.NGR[n] = I32(r, (ancho ? 312 : 248) + 4 * n);
        // The slots are 21 bytes apart in both layouts; only the width read changes. The last slot
        // ends at 498 or 562, inside records of 500 and 564 bytes.
        Texto(d.GR[n], r, (ancho ? 352 : 288) + 21 * n, ancho ? 21 : 11);
    }
}

// The block holds 1000 fixed records first, and then the cells of the connections whose sizes are
// positive, in the same order. Sizes are therefore collected in one pass and the cells read in a
// second.
Fallo LeerConexionesDesdeH(Lector& l, char v) {
    const Byte* r = l.Registro(1000 * 32);
    if (!r) return Fallo::Defectuoso;
    std::vector<std::pair<int, int>> tablas(1000, {0, 0});
    for (int k = 0; k < 1000; ++k) {
        const Byte* c = r + 32 * k;
        RegConexion& x = ListaConexiones[k];
        ColoresConexion(x, k, I32(c, 4), I32(c, 8), I32(c, 12));
        const int flex = I32(c, 16);
        // A flex value outside 0 to 2 is read as 0.
        x.flex = flex >= 0 && flex <= 2 ? flex : 0;
        x.filas = x.columnas = 0;
        // Versions before K keep the sizes at 0 by 0, so the second pass skips every connection
        // and consumes nothing from the file.
        if (v >= 'K') tablas[k] = {I32(c, 24), I32(c, 28)};
    }
    // Slots in a week: 5 days of 6 hours give 30, or 60 when half hours are in use.
    const int semana = nDias * nHoras * (usarMediasHoras ? 2 : 1);
    std::vector<Byte> imagen;
    for (int k = 0; k < 1000; ++k) {
        const auto [filas, columnas] = tablas[k];
        if (filas < 1 || columnas < 1) continue;
        // A table wider than the week, or with more rows than lines, would overrun its rows.
        if (k < 1 || filas > MaxLineasConexion || columnas + 1 > semana) return Fallo::Defectuoso;
        // The file stores one row and one column more than the sizes say, and its rows are only as
        // wide as the table. The image for LeerCeldasConexion has rows a full week wide, so each
        // stored row has to be placed separately.
        const std::size_t fila = static_cast<std::size_t>(columnas + 1) * TamImagenCelda;
        imagen.assign(static_cast<std::size_t>(filas + 1) * semana * TamImagenCelda, 0);
        CeldaConexion vacia{};
        IniciarCeldaConex(&vacia);
        // Slots the file does not cover must hold an initialised empty cell instead of zero bytes,
        // so the whole image is filled before the stored rows go in.
        for (int c = 0; c < (filas + 1) * semana; ++c)
            EscribirImagenCelda(vacia, imagen.data() + static_cast<std::size_t>(c) * TamImagenCelda);
        for (int f = 0; f <= filas; ++f) {
            const Byte* celdas = l.Registro(fila);
            if (!celdas) return Fallo::Defectuoso;
            // With a week of 30 slots and 9 columns, 10 cells are copied to the start of row f and
            // the other 20 stay empty.
            std::memcpy(imagen.data() + static_cast<std::size_t>(f) * semana * TamImagenCelda, celdas, fila);
        }
        if (!LeerCeldasConexion(ListaConexiones[k], filas, semana, imagen.data(), imagen.size())) return Fallo::Memoria;
    }
    return Fallo::Ninguno;
}

// Unknown types and numbers outside the list of their type leave the entry blank with entidad at
// NINGUNO. That is not an error, and the caller goes on with the next record.
void LeerComentario(const Byte* r, RegComentario& c) {
    std::memset(&c, 0, sizeof c);
    c.entidad = NINGUNO;
    const char tipo = static_cast<char>(r[0]);
    const int id = I32(r, 4);
    const int cuenta = tipo == 'P' ? NumProfesores : tipo == 'G' ? NumGrupos : tipo == 'A' ? NumAulas : -1;
    if (cuenta < 0 || id < 0 || id >= cuenta) return;
    c.tipo = tipo;
    c.entidad = id;
    Texto(c.texto, r, 8, 300);
}

// The comments of older files live beside the document, by abbreviation.
int LeerCompanero(const std::string& documento) {
    const std::string ruta = BuscarConExtension(RutaSinExtension(documento), ".ZOM");
    std::string datos;
    // A missing or unreadable companion file just means no comments, so it does not make the
    // document fail.
    if (ruta.empty() || !LeerArchivoLegado(ruta, datos)) return 0;
    Lector l(std::move(datos));
    if (!l.Registro(14)) return 0;
    int i = 0;
    while (i < MaxComentarios) {
        const Byte* r = l.Registro(316);
        if (!r) break;
        const char tipo = static_cast<char>(r[0]);
        // An unknown type ends the reading. Byte 255 marks a blank entry; it is tested on the raw
        // byte because a signed char would hold -1 there.
        if (tipo != 'P' && tipo != 'G' && tipo != 'A' && r[0] != 255) break;
        // The slot is taken before the entry is resolved, so blank entries and unknown
        // abbreviations still use one up. The returned count includes them.
        RegComentario& c = ListaComentarios[i++];
        std::memset(&c, 0, sizeof c);
        c.entidad = NINGUNO;
        if (r[0] == 255) continue;
        char abrev[6];
        Texto(abrev, r, 1, 5);
        RegEntidad* lista = tipo == 'P' ? ListaProfesores : tipo == 'G' ? ListaGrupos : ListaAulas;
        // BuscaAbrev receives no length. The shared CuentaBusqueda must point to the count of the
        // same list before the call.
        CuentaBusqueda = tipo == 'P' ? &NumProfesores : tipo == 'G' ? &NumGrupos : &NumAulas;
        const int e = BuscaAbrev(lista, abrev, -1);
        if (e < 0 || e >= *CuentaBusqueda) continue;
        c.tipo = tipo;
        c.entidad = e;
        Texto(c.texto, r, 6, 299);
    }
    return i;
}

// Reads the blocks in the order they are stored; nothing in the file marks where one begins.
// LeerCabeceraDesdeH must have run first, because the counts and the size of the week come from
// it. A short record stops the reading with Defectuoso and leaves the global lists partly filled.
Fallo LeerDesdeH(Lector& l, const std::string& ruta) {
    const char v = Letra();
    for (int i = 0; i < NumNombresAsig; ++i) {
        const Byte* r = l.Registro(static_cast<std::size_t>(TamNombreAsigDesdeH(v)));
        if (!r) return Fallo::Defectuoso;
        LeerNombreAsigDesdeH(r, i, v);
    }
    const std::size_t tamEntidad = static_cast<std::size_t>(TamEntidadDesdeH(v));
    for (auto [lista, cuenta, clase] :
         {std::tuple{ListaGrupos, NumGrupos, Clase::Grupo}, std::tuple{ListaProfesores, NumProfesores, Clase::Profesor},
          std::tuple{ListaAulas, NumAulas, Clase::Aula}}) {
        for (int i = 0; i < cuenta; ++i) {
            const Byte* r = l.Registro(tamEntidad);
            if (!r) return Fallo::Defectuoso;
            LeerEntidadDesdeH(lista[i], r, i, v, clase);
        }
        for (int i = 0; i < cuenta; ++i)
            SanearCuadro(lista[i].CUAD, clase == Clase::Aula);
    }
    AnotarDepartamentos(true);
    AjustarProfesores();

    const FormatoLinea f = FormatoLineaDesdeH(v);
    for (int i = 0; i < NumAsignaturas; ++i) {
        const Byte* r = l.Registro(static_cast<std::size_t>(f.tam));
        if (!r) return Fallo::Defectuoso;
        LeerLineaDesdeH(r, i, f);
    }
    // Every search in the loop below is among the rooms, so setting the count once is enough.
    CuentaBusqueda = &NumAulas;
    for (int i = 0; i < NumAsignaturas; ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        // A line without a subject or a valid number is reset as a whole, so that no stray
        // teacher, group or connection survives in it.
        if (!a.ASIG[0] || a.id == NINGUNO) {
            std::memset(&a, 0, sizeof a);
            a.id = a.indNombreAsig = a.indGrupo = a.indProfesor = a.indAula = a.indActividad = NINGUNO;
            a.NCON = a.NCONFLEX = a.NIVELCON = static_cast<int16_t>(NINGUNO);
            std::memset(a.CUAD, '.', FranjasPorMarco);
            a.BANDAH = 0;
            continue;
        }
        int salas = 0;
        for (const char* s : {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4})
            if (s[0]) ++salas;
        // Two or more rooms cannot be held in one index, so the line is marked VARIOS. Alternative
        // rooms are then switched on even if the header had them off.
        a.indAula = salas < 2 ? BuscaAbrev(ListaAulas, a.AULA0, -1) : VARIOS;
        if (salas >= 2) usarAulasAlter = 1;
    }
    OpcionesDeLineas();

    const std::size_t tamAsigProf = v >= 'O' ? 204 : 136;
    for (int i = 0; i < NumAsigProf; ++i) {
        const Byte* r = l.Registro(tamAsigProf);
        if (!r) return Fallo::Defectuoso;
        LeerAsigProfDesdeH(r, i, v);
    }
    AnotarCuentasModelo();
    // The count becomes the last used position plus one, and gaps inside are kept: entries 0, 1
    // and 4 in use give 5. The scan covers the whole array, not just the records read.
    int ultimo = 0;
    for (int i = 0; i < MaxAsigProf; ++i)
        if (ListaAsigProf[i].id != NINGUNO) ultimo = i + 1;
    NumAsigProf = ultimo;
    if (v >= 'L') {
        const std::size_t tam = v >= 'O' ? 564 : 500;
        for (int i = 0; i < NumAsigDepart; ++i) {
            const Byte* r = l.Registro(tam);
            if (!r) return Fallo::Defectuoso;
            LeerAsigDepartDesdeH(r, i, v);
        }
    }
    ultimo = 0;
    for (int i = 0; i < MaxAsigDepart; ++i) {
        // Entries without a department are emptied before the test of the id, so the order of
        // these two lines affects the count. The pass also runs for versions before L, which store
        // no such block.
        if (!ListaAsigDepart[i].DEPART[0]) VaciarAsigDepart(ListaAsigDepart[i]);
        if (ListaAsigDepart[i].id != NINGUNO) ultimo = i + 1;
    }
    NumAsigDepart = ultimo;
    if (v >= 'T') {
        ultimo = 0;
        for (int i = 0; i < NumConciertos; ++i) {
            const Byte* r = l.Registro(68);
            if (!r) return Fallo::Defectuoso;
            RegConcierto& c = ListaConciertos[i];
            std::memset(&c, 0, sizeof c);
            c.id = IdGuardado(I32(r, 0), i);
            Texto(c.CODCONC, r, 4, 11);
            Texto(c.DESCONC, r, 15, 53);
            if (c.id != NINGUNO) ultimo = i + 1;
        }
        NumConciertos = ultimo;
    }
    if (const Fallo c = LeerConexionesDesdeH(l, v); c != Fallo::Ninguno) return c;

    const Byte* comentario = l.Registro(LargoComentarioLegado);
    if (!comentario) return Fallo::Defectuoso;
    std::memcpy(ComentarioDatos, comentario, LargoComentarioLegado);
    ComentarioDatos[LargoComentarioLegado - 1] = '\0';

    // Up to Q a session is 4 bytes shorter. It is copied over a zeroed image, so the missing end
    // reads as zeros and not as bytes left from the previous session.
    const std::size_t tamSesion = v >= 'R' ? 104 : 100;
    Byte imagen[TamImagenSesion];
    // UltimaSesion is an index, not a count, hence the inclusive limit here and below.
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Byte* r = l.Registro(tamSesion);
        if (!r) return Fallo::Defectuoso;
        std::memset(imagen, 0, sizeof imagen);
        std::memcpy(imagen, r, tamSesion);
        // A link outside the array would be made to point home: checked first.
        const int siguiente = I32(imagen, 52);
        if (siguiente < 0 || siguiente > UltimaSesion) return Fallo::Defectuoso;
        if (!LeerImagenSesion(imagen, sizeof imagen, i, ListaSesiones[i])) return Fallo::Defectuoso;
    }
    // The links can only be followed once all sessions are loaded, so the rings are checked after
    // the loop.
    if (!AnillosCerrados(UltimaSesion)) return Fallo::Defectuoso;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].posicion < 0) ListaSesiones[i].estado = 0;

    comentario = l.Registro(LargoComentarioLegado);
    if (!comentario) return Fallo::Defectuoso;
    std::memcpy(ComentarioSolucion, comentario, LargoComentarioLegado);
    // The stored text may fill the whole buffer, so its last byte is given up for the terminator.
    ComentarioSolucion[LargoComentarioLegado - 1] = '\0';

    for (int i = 0; i < NumTextosLibres; ++i) {
        const Byte* r = l.Registro(148);
        if (!r) return Fallo::Defectuoso;
        RegTextoLibre& t = ListaTextosLibres[i];
        t.franja = I16(r, 0);
        // Version H stores 5-byte abbreviations at 2, 7 and 12, followed by the text at 17. Later
        // versions store positions at 4, 8 and 12 and the text at 16, so only H needs the
        // searches.
        if (v == 'H') {
            char abrev[6];
            for (auto [o, lista, cuenta, destino] :
                 {std::tuple{2, ListaProfesores, &NumProfesores, &t.profesor},
                  std::tuple{7, ListaGrupos, &NumGrupos, &t.grupo}, std::tuple{12, ListaAulas, &NumAulas, &t.aula}}) {
                Texto(abrev, r, o, 5);
                CuentaBusqueda = cuenta;
                const int e = BuscaAbrev(lista, abrev, -1);
                *destino = e >= 0 && e < *cuenta ? e : NINGUNO;
            }
            std::memcpy(t.lineas, r + 17, 130);
        } else {
            t.profesor = Referencia(I32(r, 4), NumProfesores);
            t.grupo = Referencia(I32(r, 8), NumGrupos);
            t.aula = Referencia(I32(r, 12), NumAulas);
            std::memcpy(t.lineas, r + 16, 130);
        }
        SanearTextoLibre(t);
    }

    // The companion file goes first and fills the list from entry 0. Comments stored in the
    // document itself then replace those same entries.
    const int companeros = LeerCompanero(ruta);
    (void)companeros;
    const int comentarios = NumProfesores + NumGrupos + NumAulas;
    // This last block is optional: reaching the end of the file, or a short record, stops the loop
    // without rejecting the document.
    for (int i = 0; i < comentarios && i < MaxComentarios && !l.Fin(); ++i) {
        const Byte* r = l.Registro(308);
        if (!r) break;
        LeerComentario(r, ListaComentarios[i]);
    }
    ColocarSesiones();
    if (DataMod) AnotarLineasTextosLibres(DataMod->FDConnectionTemp);
    return Fallo::Ninguno;
}

// Reads thirty integers in a fixed order. From T the integer called opciones packs five switches
// as bits, while earlier versions give the switches an integer each.
Fallo LeerCabeceraDesdeH(Lector& l) {
    const bool bits = Letra() >= 'T';
    int opciones = 0, aulasAlter = 0, bandas = 0, nombres = 0, opcion[7] = {};
    int* campos[] = {&nDias,          &nHoras,      &NumNombresAsig, &NumGrupos,       &NumProfesores, &NumAulas,
                     &NumAsignaturas, &NumAsigProf, &UltimaSesion,   &NumTextosLibres, &Corte1,        &Corte2,
                     &Corte3,         &Corte4,      &Corte5,         &Corte6,          &maxPrDia,      &minPrDia,
                     &opcion[0],      &opcion[1],   &opcion[2],      &opcion[3],       &opcion[4],     &opcion[5],
                     &opcion[6],      &opciones,    &NumAsigDepart,  &aulasAlter,      &bandas,        &nombres};
    // Most values go straight into globals, so a failure halfway leaves the earlier ones already
    // changed.
    for (int* c : campos)
        if (!LeerEntero(l, *c)) return Fallo::Defectuoso;
    usarMediasHoras = opcion[0] != 0;
    ponerEnterasEnMedias = opcion[1] != 0;
    usarPrGrAs = opcion[2] != 0;
    usarProfIndet = opcion[3] != 0;
    usarAulaIndet = opcion[4] != 0;
    usarConexFlex = opcion[5] != 0;
    UsarMacrosPref = opcion[6] != 0;
    if (bits) {
        // A value of 18, which is 2 + 16, turns on alternative rooms and concerts and turns off
        // the other three.
        NoNuevosNomasgProfGrupAula = (opciones & 1) != 0;
        usarAulasAlter = (opciones & 2) != 0;
        usarBandas = (opciones & 4) != 0;
        usarNombresAsig = (opciones & 8) != 0;
        usarConcierto = (opciones & 16) != 0;
        // From T this integer carries the number of concerts that LeerDesdeH will read; before T
        // the same position is the switch for alternative rooms.
        NumConciertos = aulasAlter;
    } else {
        NoNuevosNomasgProfGrupAula = opciones != 0;
        usarAulasAlter = aulasAlter != 0;
        usarBandas = bandas != 0;
        usarNombresAsig = nombres != 0;
        NumConciertos = 0;
    }
    return Fallo::Ninguno;
}

} // namespace legado
