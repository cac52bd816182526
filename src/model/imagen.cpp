/*
 * Turns session records and connection cells into byte images and back. Every field has a fixed
 * offset and the integers go low byte first, so an image depends on neither struct padding nor the
 * machine's byte order; a writer and its reader must change together. Values read back are checked
 * before the caller gets them: sessions in LeerImagenSesion, cells in LeerCeldasConexion.
 */
#include "model/imagen.h"

#include <algorithm>
#include <cstring>

namespace {

void PonerI32(unsigned char* p, int v) {
    // The unsigned copy makes the shifts well defined for negative values: -2 is stored as FE FF
    // FF FF.
    auto u = static_cast<std::uint32_t>(v);
    p[0] = u & 0xFF;
    p[1] = (u >> 8) & 0xFF;
    p[2] = (u >> 16) & 0xFF;
    p[3] = (u >> 24) & 0xFF;
}
void PonerI16(unsigned char* p, int16_t v) {
    auto u = static_cast<std::uint16_t>(v);
    p[0] = u & 0xFF;
    p[1] = (u >> 8) & 0xFF;
}
int LeerI32(const unsigned char* p) {
    // Each byte is widened to unsigned before its shift, as a high byte moved 24 places would not
    // fit an int.
    return static_cast<int>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}
int16_t LeerI16(const unsigned char* p) {
    // The cast restores the sign: FF FF is 65535 as an int and -1 as int16_t.
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

// The twelve ints from `linea` to `aulaReasignada`, then `asigProf` and `siguiente`, at offsets 0 to 52.
constexpr int RegSesion::*EnterosIniciales[] = {&RegSesion::linea,
                                                &RegSesion::nombreAsig,
                                                &RegSesion::grupo,
                                                &RegSesion::profesor,
                                                &RegSesion::profesorElegido,
                                                &RegSesion::profesorElegidoPrevio,
                                                &RegSesion::aula,
                                                &RegSesion::aulaElegida,
                                                &RegSesion::aulaElegidaPrevia,
                                                &RegSesion::grupoReasignado,
                                                &RegSesion::profesorReasignado,
                                                &RegSesion::aulaReasignada,
                                                &RegSesion::asigProf,
                                                &RegSesion::siguiente};

} // namespace

void EscribirImagenSesion(const RegSesion& s, unsigned char* im) {
    // The gaps between fields, such as bytes 57 to 59, stay 0, so sessions with equal fields give
    // equal images.
    std::memset(im, 0, TamImagenSesion);
    // The place in the list sets the offset, `asigProf` being entry 12 at byte 48, so reordering
    // the list changes the stored format.
    for (int k = 0; int RegSesion::*campo : EnterosIniciales)
        PonerI32(im + 4 * k++, s.*campo);
    im[56] = s.estado;
    PonerI32(im + 60, s.posicion);
    im[64] = s.duracion;
    PonerI32(im + 68, s.alumnos);
    im[72] = static_cast<unsigned char>(s.tipo);
    PonerI16(im + 74, s.desplazamiento);
    PonerI16(im + 76, s.parte);
    PonerI16(im + 78, s.partes);
    PonerI16(im + 80, s.bloque);
    im[82] = static_cast<unsigned char>(s.edificio);
    PonerI16(im + 84, s.conexion);
    PonerI16(im + 86, s.conexionFlex);
    PonerI16(im + 88, s.nivelConexion);
    im[90] = s.disgregada;
    im[91] = s.fila;
    im[92] = s.columna;
    PonerI32(im + 96, s.emparejada);
    im[100] = s.marco;
}

std::vector<unsigned char> ImagenSesion(const RegSesion& s) {
    std::vector<unsigned char> v(TamImagenSesion);
    EscribirImagenSesion(s, v.data());
    return v;
}

bool LeerImagenSesion(const unsigned char* im, std::size_t n, int indice, RegSesion& s) {
    // The size must match exactly. Decoding goes into a local record copied out at the end, so `s`
    // is untouched when the result is false.
    if (!im || n != TamImagenSesion || indice < 0 || indice >= MaxSesiones) return false;
    RegSesion r;
    std::memset(&r, 0, sizeof r);
    for (int k = 0; int RegSesion::*campo : EnterosIniciales)
        r.*campo = LeerI32(im + 4 * k++);
    r.estado = im[56];
    r.posicion = LeerI32(im + 60);
    r.duracion = im[64];
    r.alumnos = LeerI32(im + 68);
    r.tipo = static_cast<char>(im[72]);
    r.desplazamiento = LeerI16(im + 74);
    r.parte = LeerI16(im + 76);
    r.partes = LeerI16(im + 78);
    r.bloque = LeerI16(im + 80);
    r.edificio = static_cast<char>(im[82]);
    r.conexion = LeerI16(im + 84);
    r.conexionFlex = LeerI16(im + 86);
    r.nivelConexion = LeerI16(im + 88);
    r.disgregada = im[90];
    r.fila = im[91];
    r.columna = im[92];
    r.emparejada = LeerI32(im + 96);
    r.marco = im[100];

    // A link outside the array is turned back to the record itself, so following it stays in
    // range.
    if (r.siguiente < 0 || r.siguiente >= MaxSesiones) r.siguiente = indice;
    // A reference is a record of its array, VARIOS or NINGUNO; anything else becomes NINGUNO.
    auto referencia = [](auto& x, int capacidad) {
        // With a capacity of 100, 99 stays and 100 becomes NINGUNO.
        if (x != NINGUNO && x != VARIOS && (x < 0 || x >= capacidad)) x = NINGUNO;
    };
    referencia(r.linea, MaxAsignaturas);
    // Unlike the other references, the line may not be VARIOS.
    if (r.linea == VARIOS) r.linea = NINGUNO;
    referencia(r.nombreAsig, MaxNombresAsig);
    for (int* x : {&r.grupo, &r.grupoReasignado})
        referencia(*x, MaxGrupos);
    for (int* x : {&r.profesor, &r.profesorElegido, &r.profesorElegidoPrevio, &r.profesorReasignado})
        referencia(*x, MaxProfesores);
    for (int* x : {&r.aula, &r.aulaElegida, &r.aulaElegidaPrevia, &r.aulaReasignada})
        referencia(*x, MaxAulas);
    referencia(r.asigProf, MaxAsigProf);
    for (int16_t* x : {&r.conexion, &r.conexionFlex}) {
        // Connection numbers run from 1 to MaxConexion, so the lower bound is 1 here, not 0.
        if (*x != NINGUNO && (*x < 1 || *x > MaxConexion)) *x = NINGUNO;
    }
    // The start is bounded before the duration is added. A session must also end within the frame:
    // starting in its last slot with a duration of 2, it gets -1.
    if (r.posicion < -1 || r.posicion >= FranjasPorMarco || r.posicion + r.duracion > FranjasPorMarco) r.posicion = -1;
    if (r.marco >= NumMarcos) r.marco = 0;
    s = r;
    return true;
}

void EscribirImagenCelda(const CeldaConexion& c, unsigned char* im) {
    std::memset(im, 0, TamImagenCelda);
    PonerI32(im, c.linea);
    im[4] = c.duracion;
    PonerI16(im + 6, c.parte);
    PonerI16(im + 8, c.partes);
    PonerI16(im + 10, c.desplazamiento);
    PonerI16(im + 12, c.conexion);
    PonerI16(im + 14, c.bloque);
    PonerI32(im + 16, c.posicion);
    PonerI32(im + 20, c.sesion);
}

// Only decodes; LeerCeldasConexion checks the ranges afterwards.
void LeerImagenCelda(const unsigned char* im, CeldaConexion& c) {
    std::memset(&c, 0, sizeof c);
    c.linea = LeerI32(im);
    c.duracion = im[4];
    c.parte = LeerI16(im + 6);
    c.partes = LeerI16(im + 8);
    c.desplazamiento = LeerI16(im + 10);
    c.conexion = LeerI16(im + 12);
    c.bloque = LeerI16(im + 14);
    c.posicion = LeerI32(im + 16);
    c.sesion = LeerI32(im + 20);
}

std::vector<unsigned char> ImagenCeldasConexion(const RegConexion& c) {
    if (!c.celdas || c.filas <= 0 || c.columnas <= 0) return {};
    // The table has one row more than `filas`: 3 rows of 5 columns make 20 cells.
    const int celdas = (c.filas + 1) * c.columnas;
    // The stored table has always carried one byte more than its cells; it is written as 0.
    std::vector<unsigned char> v(static_cast<std::size_t>(celdas) * TamImagenCelda + 1, 0);
    for (int k = 0; k < celdas; k++)
        EscribirImagenCelda(c.celdas[k], v.data() + k * TamImagenCelda);
    return v;
}

bool LeerCeldasConexion(RegConexion& c, int filas, int columnas, const unsigned char* datos, std::size_t n) {
    // `c` owns its cells. They are released before any check, so after a false result the old
    // table is gone and both dimensions are 0.
    delete[] c.celdas;
    c.celdas = nullptr;
    c.filas = c.columnas = 0;
    if (filas < 1 || filas > MaxLineasConexion || columnas < 1 || columnas > FranjasPorMarco || !datos) return false;
    const int celdas = (filas + 1) * columnas;
    // Extra bytes are accepted, so the trailing byte written by ImagenCeldasConexion may be there
    // or not.
    if (n < static_cast<std::size_t>(celdas) * TamImagenCelda) return false;
    // Room for the layout to grow to a whole week of columns.
    const int reserva = std::max(celdas, (filas + 1) * nDias * nHoras * (usarMediasHoras + 1) + 2);
    if (!ReservarCeldasConex(c, reserva)) return false;
    for (int k = 0; k < celdas; k++) {
        CeldaConexion& x = c.celdas[k];
        LeerImagenCelda(datos + k * TamImagenCelda, x);
        // A bad value resets only its own field; the cell and the rest of the table are still
        // loaded.
        if (x.linea != NINGUNO && (x.linea < 0 || x.linea >= MaxAsignaturas)) x.linea = NINGUNO;
        if (x.sesion < -1 || x.sesion >= MaxSesiones) x.sesion = -1;
        if (x.posicion < -1 || x.posicion >= FranjasPorMarco) x.posicion = -1;
    }
    // Set last, so the dimensions are non-zero only once every cell has been read and checked.
    c.filas = filas;
    c.columnas = columnas;
    return true;
}
