// The solution files beside legacy documents up to version G, and their
// free texts.
#include "exchange/legado.h"

#include "exchange/legadocomun.h"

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

using namespace legado;

// Versions compare as characters and digits sort before letters, so each test only has to exclude
// what the earlier ones took. Below '4' the size is 0. A size must cover the last field that
// FormatoSesionSolucion places for the same letter: for 'D' the level at 66 takes two bytes, which
// gives 68.
int TamSesionSolucion(char v) {
    if (v < '4') return 0;
    if (v <= '8') return 33;
    if (v == '9') return 34;
    if (v == 'A') return 39;
    if (v <= 'C') return 48;
    if (v == 'D') return 68;
    return v == 'O' ? 122 : 132;
}

namespace {

// Byte offsets inside one stored session record, with -1 for a field the version does not have.
// The members with a default stand last, so a braced list may stop after `tipo` and leave the rest
// absent. `ancho` is the width shared by every name in `textos`.
struct FormatoSesion {
    int ancho;
    int textos[9]; // ASIG, GRUP, PROF, teacher 2, AULA, room 2, reassigned GRUP, PROF, AULA
    int siguiente, estado, posicion, duracion, alumnos, tipo;
    int ncon = -1, desplazamiento = -1, parte = -1, partes = -1, bloque = -1, marca = -1, nivel = -1, flex = -1;
    int trasNivel = -1, fila = -1, columna = -1, marco = -1;
};

// Up to '8' position and duration take one byte each, at 28 and 29. From '9' the position takes
// two bytes, which moves the duration to 30 and the fields behind it one byte further.
FormatoSesion FormatoSesionSolucion(char v) {
    FormatoSesion f{};
    if (v <= '9') {
        f = {5,
             {0, 5, 10, -1, 15, 20, -1, -1, -1},
             25,
             27,
             28,
             v == '9' ? 30 : 29,
             v == '9' ? 31 : 30,
             v == '9' ? 33 : 32};
    } else if (v == 'A') {
        f = {5, {0, 5, 10, 15, 20, 25, -1, -1, -1}, 30, 32, 33, 35, 36, 38};
    } else if (v <= 'C') {
        f = {5, {0, 5, 10, 15, 20, 25, -1, -1, -1}, 30, 33, 34, 36, 37, 39};
        f.ncon = 40, f.parte = 42, f.bloque = 44;
    } else if (v == 'D') {
        f = {5, {0, 5, 10, 15, 20, 25, 30, 35, 40}, 46, 49, 50, 52, 53, 56};
        f.ncon = 58, f.parte = 60, f.bloque = 62, f.marca = 65, f.nivel = 66;
    } else if (v == 'O') {
        // The fields of 'D' with names of 11 characters instead of 5: nine names end at 99 rather
        // than 45, so the link to the next session moves from 46 to 100.
        f = {11, {0, 11, 22, 33, 44, 55, 66, 77, 88}, 100, 103, 104, 106, 107, 110};
        f.ncon = 112, f.parte = 114, f.bloque = 116, f.marca = 119, f.nivel = 120;
    } else {
        f = {11, {0, 11, 22, 33, 44, 55, 66, 77, 88}, 100, 102, 104, 106, 108, 110};
        f.ncon = 112, f.desplazamiento = 114, f.parte = 116, f.partes = 118, f.bloque = 120, f.nivel = 124;
        f.flex = 126, f.trasNivel = 128, f.fila = 129, f.columna = 130, f.marco = 131;
    }
    return f;
}

// Trims `texto` in place and answers NINGUNO for an empty name without searching. CuentaBusqueda
// has to point at the list's own count before BuscaAbrev runs, because the list is passed as a
// bare pointer with no length.
int BuscarEntidad(RegEntidad* lista, int* cuenta, char* texto) {
    RecortaDerecha(texto);
    if (!texto[0]) return NINGUNO;
    CuentaBusqueda = cuenta;
    return BuscaAbrev(lista, texto, -1);
}

} // namespace

// Turns the names of one record into indices of the model's lists, so the document's data must
// already be loaded. `r` must hold TamSesionSolucion(Letra()) bytes and `sesion` must be an index
// of ListaSesiones; neither is checked here.
void LeerSesionSolucion(int sesion, const unsigned char* r) {
    const char v = Letra();
    const FormatoSesion f = FormatoSesionSolucion(v);
    RegSesion s{};
    // These defaults stand for the versions whose record lacks the field: no connection, level or
    // block, and a single part.
    s.conexion = s.conexionFlex = s.nivelConexion = s.bloque = static_cast<int16_t>(NINGUNO);
    s.partes = 1;
    // Twelve bytes hold the widest stored name, 11 characters, and its terminator.
    char t[9][12] = {};
    for (int k = 0; k < 9; ++k)
        if (f.textos[k] >= 0) Texto(t[k], r, f.textos[k], f.ancho);
    // Converted before the lookups below, which compare with the names in the model. Six names are
    // enough, since before 'B' the three reassigned ones have offset -1 and stay empty.
    if (v < 'B')
        for (char* x : {t[0], t[1], t[2], t[3], t[4], t[5]})
            OemAAnsi(x, 12);
    // Names stored with trailing blanks are looked up without them, the line's too.
    for (char* x : t)
        RecortaDerecha(x);
    // The stored number is kept apart from the result of Conexion(), because a 'D' record marked
    // 'F' needs it unchanged further down.
    const int16_t nconGuardada = f.ncon >= 0 ? I16(r, f.ncon) : static_cast<int16_t>(NINGUNO);
    s.conexion = Conexion(nconGuardada);
    // Before 'B' the record has no connection number, so subject, group and teacher alone find the
    // line; from 'B' on the connection is part of the key.
    s.linea = v < 'B' ? BuscaAsignatura(t[0], t[1], t[2]) : BuscaAsignaturaConex(t[0], t[1], t[2], s.conexion);
    s.nombreAsig = BuscaAbrevAsig(t[0], -1);
    s.grupo = BuscarEntidad(ListaGrupos, &NumGrupos, t[1]);
    s.grupoReasignado = BuscarEntidad(ListaGrupos, &NumGrupos, t[6]);
    s.profesor = BuscarEntidad(ListaProfesores, &NumProfesores, t[2]);
    s.profesorReasignado = BuscarEntidad(ListaProfesores, &NumProfesores, t[7]);
    s.profesorElegido = s.profesorElegidoPrevio = BuscarEntidad(ListaProfesores, &NumProfesores, t[3]);
    s.aula = BuscarEntidad(ListaAulas, &NumAulas, t[4]);
    s.aulaReasignada = BuscarEntidad(ListaAulas, &NumAulas, t[8]);
    s.aulaElegida = s.aulaElegidaPrevia = BuscarEntidad(ListaAulas, &NumAulas, t[5]);
    s.asigProf = NINGUNO;
    s.siguiente = I16(r, f.siguiente);
    s.estado = r[f.estado];
    if (v <= '8') {
        // Up to '8' the stored values are doubled on reading, so a position byte of 7 becomes 14,
        // and 255 means not placed (-1). Later versions store both values ready to use.
        s.posicion = r[f.posicion] == 255 ? -1 : 2 * r[f.posicion];
        s.duracion = static_cast<unsigned char>(2 * r[f.duracion]);
    } else {
        s.posicion = I16(r, f.posicion);
        s.duracion = r[f.duracion];
    }
    s.alumnos = I16(r, f.alumnos);
    s.tipo = static_cast<char>(r[f.tipo]);
    if (f.desplazamiento >= 0) s.desplazamiento = I16(r, f.desplazamiento);
    if (f.parte >= 0) s.parte = I16(r, f.parte);
    if (f.partes >= 0) s.partes = I16(r, f.partes);
    if (f.bloque >= 0) s.bloque = I16(r, f.bloque);
    if (f.flex >= 0) s.conexionFlex = I16(r, f.flex);
    if (f.nivel >= 0) s.nivelConexion = I16(r, f.nivel);
    if (f.trasNivel >= 0) s.disgregada = r[f.trasNivel];
    if (f.fila >= 0) s.fila = r[f.fila];
    if (f.columna >= 0) s.columna = r[f.columna];
    if (f.marco >= 0) s.marco = r[f.marco];
    // The older records take their connection from the line just found. The range test is needed
    // because the lookup may find no line.
    if (v < 'B' && s.linea >= 0 && s.linea < MaxAsignaturas) s.conexion = ListaAsignaturas[s.linea].NCON;
    // With mark 'F' the stored number is that of a flexible connection, so it moves to
    // conexionFlex and the session is left without an ordinary one.
    if (v == 'D' && r[f.marca] == 'F') {
        s.conexionFlex = nconGuardada;
        s.conexion = static_cast<int16_t>(NINGUNO);
    }
    // Through the session image, whose reader keeps every reference within the model.
    Byte imagen[TamImagenSesion];
    EscribirImagenSesion(s, imagen);
    AnotarSesionEscrita(sesion);
    LeerImagenSesion(imagen, sizeof imagen, sesion, ListaSesiones[sesion]);
}

namespace {

// Reads a signature, a count, one separating byte and then fixed-size records straight into
// ListaTextosLibres. A failure midway leaves the records read so far in the list, which the caller
// must clear.
Fallo LeerTextosSolucion(const std::string& ruta) {
    std::string datos;
    if (!LeerArchivoLegado(ruta, datos)) return Fallo::Abrir;
    Lector l(std::move(datos));
    std::string firma;
    int n = 0;
    if (!l.Token(firma) || !LeerEntero(l, n) || n < 0 || !l.Registro(1)) return Fallo::Defectuoso;
    CopiarTexto(VersionDocumento, firma);
    // The version letter is the ninth character of the signature. A shorter signature gives '\0',
    // which sorts below '8' and selects the oldest layout.
    const char v = firma.size() >= 9 ? firma[8] : '\0';
    n = std::min(n, MaxTextosLibres);
    // Each size follows from the slot, three names and 130 bytes of lines: 1 + 33 + 130 = 164, and
    // 2 + 33 + 130 = 165 for 'A'. The 5-character layout uses 2 + 15 + 130 = 147 bytes and leaves
    // the last of its 148 unread.
    const std::size_t tam = v <= '8' ? 164 : (v == 'A' ? 165 : 148);
    for (int i = 0; i < n; ++i) {
        const Byte* r = l.Registro(tam);
        if (!r) return Fallo::Defectuoso;
        RegTextoLibre& t = ListaTextosLibres[i];
        int abrev = 12, lineas = 17, ancho = 5;
        if (v <= '8' || v == 'A') {
            t.franja = r[0] == 255 ? -1 : r[0];
            abrev = v == 'A' ? 2 : 1;
            lineas = abrev + 33;
            ancho = 11;
        } else {
            t.franja = I16(r, 0);
            abrev = 2;
        }
        char texto[12];
        // `k` is the place of the name in the record, so the order teacher, group, room is part of
        // the format. A result outside the list's count is stored as NINGUNO.
        for (auto [k, lista, cuenta, destino] :
             {std::tuple{0, ListaProfesores, &NumProfesores, &t.profesor},
              std::tuple{1, ListaGrupos, &NumGrupos, &t.grupo}, std::tuple{2, ListaAulas, &NumAulas, &t.aula}}) {
            Texto(texto, r, abrev + k * ancho, ancho);
            CuentaBusqueda = cuenta;
            const int e = BuscaAbrev(lista, texto, -1);
            *destino = e >= 0 && e < *cuenta ? e : NINGUNO;
        }
        std::memcpy(t.lineas, r + lineas, 130);
        SanearTextoLibre(t);
    }
    // Set only once every record has been read, so the count never covers a half-read list.
    NumTextosLibres = n;
    return Fallo::Ninguno;
}

// `sesionesLeidas` becomes true only when the sessions were read and placed but the free texts
// failed; it tells the caller to keep the solution despite the failure returned. On success it
// stays false.
Fallo LeerArchivoSolucion(const std::string& ruta, bool& sesionesLeidas) {
    std::string datos;
    if (!LeerArchivoLegado(ruta, datos)) return Fallo::Abrir;
    BorrarSolucion(true);
    Lector l(std::move(datos));
    std::string firma;
    if (!l.Token(firma)) return Fallo::Incompatible;
    CopiarTexto(VersionDocumento, firma);
    int ultima = 0;
    const bool numero = LeerEntero(l, ultima);
    // The signature is judged before the number, so a file of another kind is reported as
    // incompatible and not as damaged.
    if (!FirmaValida(VersionDocumento, '4')) return Fallo::Incompatible;
    if (!numero || ultima < 0) return Fallo::Defectuoso;
    // `ultima` is the highest index, not a count: 0 still means one record, and MaxSesiones itself
    // would already need one place too many.
    if (ultima >= MaxSesiones) return Fallo::NoCabe;
    if (!l.Registro(1)) return Fallo::Defectuoso;
    AvisoTrabajando aviso;
    ActualizarTablasDerivadas();
    const std::size_t tam = static_cast<std::size_t>(TamSesionSolucion(Letra()));
    const int enlace = FormatoSesionSolucion(Letra()).siguiente;
    UltimaSesion = ultima;
    AnotarCuentasModelo();
    for (int i = 0; i <= ultima; ++i) {
        const Byte* r = l.Registro(tam);
        if (!r) return Fallo::Defectuoso;
        const int siguiente = I16(r, enlace);
        // Links are checked on the raw record, before it is decoded. With `ultima` at 10, a link
        // to 11 is refused, so following the links cannot leave the sessions read.
        if (siguiente < 0 || siguiente > ultima) return Fallo::Defectuoso;
        LeerSesionSolucion(i, r);
    }
    if (!AnillosCerrados(UltimaSesion)) return Fallo::Defectuoso;
    const Byte* comentario = l.Registro(LargoComentarioLegado);
    if (!comentario) return Fallo::Defectuoso;
    std::memcpy(ComentarioSolucion, comentario, LargoComentarioLegado);
    ComentarioSolucion[LargoComentarioLegado - 1] = '\0';
    if (Letra() < 'B') OemAAnsi(ComentarioSolucion, LargoComentarioLegado);

    ColocarSesiones();

    // The free texts: the same name with "T" in place of the extension's "R".
    std::string extension = MayusculasLatin1(ExtensionDeRuta(ruta));
    // Index 0 is the dot, so the letter tested is the first of the extension: ".R01" leads to
    // ".T01". Any other extension skips the free texts without an error.
    if (extension.size() >= 2 && extension[1] == 'R') {
        extension[1] = 'T';
        const std::string textos = BuscarConExtension(RutaSinExtension(ruta), extension);
        if (!textos.empty() && ExisteArchivo(textos)) {
            if (const Fallo f = LeerTextosSolucion(textos); f != Fallo::Ninguno) {
                // The sessions stay placed; the free texts of a file that fails are dropped.
                for (int i = 0; i < MaxTextosLibres; ++i) {
                    ListaTextosLibres[i] = RegTextoLibre{};
                    ListaTextosLibres[i].franja = -1;
                    ListaTextosLibres[i].profesor = ListaTextosLibres[i].grupo = ListaTextosLibres[i].aula = NINGUNO;
                }
                NumTextosLibres = 0;
                sesionesLeidas = true;
                return f;
            }
        }
    }
    if (Letra() < 'B')
        for (int i = 0; i < NumTextosLibres; ++i)
            for (auto& linea : ListaTextosLibres[i].lineas)
                OemAAnsi(linea, 25);
    if (DataMod) AnotarLineasTextosLibres(DataMod->FDConnectionTemp);
    return Fallo::Ninguno;
}

} // namespace

// A null `ruta` reads again the path kept in RutaSolucion. The result is false also when only the
// free texts failed, although the solution is then loaded and HaySolucion is 1, so false does not
// mean that there is no solution.
bool LeerSolucion(const char* ruta) {
    if (ruta) RutaSolucion = ruta;
    const std::string archivo = RutaSolucion;
    bool sesionesLeidas = false;
    const Fallo f = LeerArchivoSolucion(archivo, sesionesLeidas);
    if (f != Fallo::Ninguno && !sesionesLeidas) {
        // A solution that cannot be read leaves none; the data stay.
        BorrarSolucion(true);
        UltimaSesion = 0;
        HaySolucion = 0;
        MostrarFallo(f, nullptr);
        return false;
    }
    // Here `f` is either Fallo::Ninguno or the failure of the free texts; the sessions are in
    // place in both cases.
    MostrarFallo(f, nullptr);
    HaySolucion = 1;
    SesionesAlDia = 0;
    SolucionModificada = 0;
    ClavesPendientes = 1;
    Gancho(GanchosDeDocumento().ActualizarTitulo);
    ActualizarTablasDerivadas();
    return f == Fallo::Ninguno;
}

// The chosen file must carry the open document's name, compared without regard to case, and an
// extension starting with R. Cancelling the dialog returns false without a message.
bool MAbrirSolClick() {
    const std::string nombre = NombreDeRuta(RutaSinExtension(RutaDocumento));
    EleccionArchivo e;
    e.carpeta = CarpetaDeDatos();
    // The filter is text: the name in it as the dialog lists the file.
    const std::string visible = TextoDeRuta(nombre);
    e.filtro = Traduce("SArchiSoluc", "Archivos de soluciones de Zarvis", TextoMensaje) + " (" + visible + ".R\?\?)|" +
               visible + ".R??";
    const std::string elegido = Interfaz().ElegirArchivo(e);
    if (elegido.empty()) return false;
    if (!IgualesSinMayusculas(NombreDeRuta(RutaSinExtension(elegido)), nombre)) {
        MensajeIdioma("SIgualNombre",
                      "El nombre del fichero 'soluci\xF3n', debe ser el mismo que el del fichero 'datos'.",
                      TituloAtencion, MB_OK | MB_ICONSTOP);
        return false;
    }
    const std::string extension = ExtensionDeRuta(elegido);
    if (extension.size() < 2 || (extension[1] != 'R' && extension[1] != 'r')) {
        MensajeIdioma("SPriLetraR", "La primera letra de la extensi\xF3n debe ser 'R'", TituloAtencion,
                      MB_OK | MB_ICONSTOP);
        return false;
    }
    // Names differ by case here: the file keeps the spelling it has.
    return LeerSolucion(elegido.c_str());
}
