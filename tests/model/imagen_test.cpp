/*
 * Checks the byte images of sessions and of connection cell tables, in which every field has a
 * fixed place whatever the layout of the structures in memory. One table of session fields drives
 * both the layout test and the round trip; other tests spoil single values and check that reading
 * replaces them or refuses the image. Cell tables are reserved on a connection, turned into bytes
 * and read back into another connection. All of this works on the global lists of the model, which
 * are emptied before each test.
 */
#include "fixtures/modelo_prueba.h"
#include "model/imagen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

class Imagen : public testing::Test {
protected:
    void SetUp() override { ModeloVacio(); }
};

// Starts at the highest byte and shifts down to the lowest, so 34 12 gives 0x1234. Widths 2 and 4
// are sign-extended, FB FF being -5, while a single byte comes back unsigned. The caller must keep
// the whole field inside the vector.
int64_t LeerLE(const std::vector<unsigned char>& v, int desde, int ancho) {
    uint64_t u = 0;
    for (int k = ancho - 1; k >= 0; k--)
        u = u << 8 | v[desde + k];
    if (ancho == 4) return static_cast<int32_t>(u);
    if (ancho == 2) return static_cast<int16_t>(u);
    return static_cast<int64_t>(u);
}

struct CampoSesion {
    const char* nombre;
    int desplazamiento;
    int ancho;
    // A function sets the field because the members have different types, and one table could not
    // hold pointers to all of them.
    std::function<void(RegSesion&, int)> poner;
};

// The name shown on failure and the member that is set come from the same macro argument, so they
// cannot drift apart. The value is cast to the member's own type.
#define CAMPO(f, off, w)                                                                                               \
    {                                                                                                                  \
#f, off, w, [](RegSesion & s, int v) { s.f = static_cast<decltype(s.f)>(v); }                                  \
    }
// Gaps between entries are padding: estado takes byte 56 and posicion starts at 60, which leaves
// 57 to 59. A field added to the image needs an entry here, and its bytes taken out of the Padding
// list below.
const CampoSesion CamposSesion[] = {
    CAMPO(linea, 0, 4),
    CAMPO(nombreAsig, 4, 4),
    CAMPO(grupo, 8, 4),
    CAMPO(profesor, 12, 4),
    CAMPO(profesorElegido, 16, 4),
    CAMPO(profesorElegidoPrevio, 20, 4),
    CAMPO(aula, 24, 4),
    CAMPO(aulaElegida, 28, 4),
    CAMPO(aulaElegidaPrevia, 32, 4),
    CAMPO(grupoReasignado, 36, 4),
    CAMPO(profesorReasignado, 40, 4),
    CAMPO(aulaReasignada, 44, 4),
    CAMPO(asigProf, 48, 4),
    CAMPO(siguiente, 52, 4),
    CAMPO(estado, 56, 1),
    CAMPO(posicion, 60, 4),
    CAMPO(duracion, 64, 1),
    CAMPO(alumnos, 68, 4),
    CAMPO(tipo, 72, 1),
    CAMPO(desplazamiento, 74, 2),
    CAMPO(parte, 76, 2),
    CAMPO(partes, 78, 2),
    CAMPO(bloque, 80, 2),
    CAMPO(edificio, 82, 1),
    CAMPO(conexion, 84, 2),
    CAMPO(conexionFlex, 86, 2),
    CAMPO(nivelConexion, 88, 2),
    CAMPO(disgregada, 90, 1),
    CAMPO(fila, 91, 1),
    CAMPO(columna, 92, 1),
    CAMPO(emparejada, 96, 4),
    CAMPO(marco, 100, 1),
};
#undef CAMPO

TEST_F(Imagen, CadaCampoDeLaSesionEnSuDesplazamiento) {
    const int Padding[] = {57, 58, 59, 65, 66, 67, 73, 83, 93, 94, 95, 101, 102, 103};
    for (const CampoSesion& c : CamposSesion) {
        RegSesion s;
        // With everything else at zero, any other non-zero byte in the image must come from the
        // one field set below.
        std::memset(&s, 0, sizeof s);
        // Recognisable in every byte the field has, and positive in its width.
        int valor = c.ancho == 1 ? 0x5A : c.ancho == 2 ? 0x1234 : 0x01020304;
        c.poner(s, valor);
        std::vector<unsigned char> im = ImagenSesion(s);
        ASSERT_EQ(im.size(), 104u);
        EXPECT_EQ(LeerLE(im, c.desplazamiento, c.ancho), valor) << c.nombre;
        // Every byte of the test value is non-zero, so the count equals the field's width only
        // when all its bytes are written and nothing else is touched.
        int distintos = 0;
        for (unsigned char b : im)
            distintos += b != 0;
        EXPECT_EQ(distintos, c.ancho) << c.nombre << " writes outside its bytes";
    }
    // Padding is written as zeros whatever the record holds there.
    RegSesion s;
    std::memset(&s, 0xEE, sizeof s);
    std::vector<unsigned char> im = ImagenSesion(s);
    for (int off : Padding)
        EXPECT_EQ(im[off], 0) << off;
}

TEST_F(Imagen, SesionEscritaYLeidaEsIdentica) {
    RegSesion s = ListaSesiones[0]; // a cleared record
    int v = 1;
    for (const CampoSesion& c : CamposSesion)
        c.poner(s, v++);
    // The numbers given by the loop are not all acceptable to the reader: marco would get 32 and
    // come back as 0. These lines put in values that reading keeps, among them the special marks
    // and a negative bloque to test the sign.
    s.linea = 12;
    s.siguiente = 77;
    s.posicion = 30;
    s.duracion = 4;
    s.marco = 1;
    s.grupo = NINGUNO;
    s.profesor = VARIOS;
    s.bloque = -5;
    std::vector<unsigned char> im = ImagenSesion(s);
    RegSesion leida;
    // The 9 is the number of the session being read; it matters only when the stored link has to
    // be replaced.
    ASSERT_TRUE(LeerImagenSesion(im.data(), im.size(), 9, leida));
    // Images are compared and not structures, whose padding bytes may differ.
    EXPECT_EQ(ImagenSesion(leida), im);
    EXPECT_EQ(leida.bloque, -5);
    EXPECT_EQ(leida.profesor, VARIOS);
}

TEST_F(Imagen, ValoresGuardadosFueraDeRangoNoIndexanFuera) {
    struct Caso {
        const char* que;
        std::function<void(RegSesion&)> estropear;
        // Each case spoils one value with estropear, and saneado says what must be read in its
        // place. A bad link becomes 9, the session's own number, so it points to itself; bad
        // references become NINGUNO and bad positions -1.
        std::function<bool(const RegSesion&)> saneado;
    } casos[] = {
        {"enlace negativo", [](RegSesion& s) { s.siguiente = -3; },
         [](const RegSesion& s) { return s.siguiente == 9; }},
        {"enlace fuera", [](RegSesion& s) { s.siguiente = 30000; },
         [](const RegSesion& s) { return s.siguiente == 9; }},
        {"linea fuera", [](RegSesion& s) { s.linea = 10000; }, [](const RegSesion& s) { return s.linea == NINGUNO; }},
        {"posicion fuera", [](RegSesion& s) { s.posicion = 280; }, [](const RegSesion& s) { return s.posicion == -1; }},
        {"posicion mas duracion",
         [](RegSesion& s) {
             // 278 is a valid position by itself, but 278 + 4 = 282 goes past the 280 there are.
             s.posicion = 278;
             s.duracion = 4;
         },
         [](const RegSesion& s) { return s.posicion == -1; }},
        {"posicion negativa", [](RegSesion& s) { s.posicion = -7; },
         [](const RegSesion& s) { return s.posicion == -1; }},
        {"marco", [](RegSesion& s) { s.marco = 7; }, [](const RegSesion& s) { return s.marco == 0; }},
        {"grupo fuera", [](RegSesion& s) { s.grupo = 1000; }, [](const RegSesion& s) { return s.grupo == NINGUNO; }},
        {"aula elegida negativa", [](RegSesion& s) { s.aulaElegida = -2; },
         [](const RegSesion& s) { return s.aulaElegida == NINGUNO; }},
        {"profesor VARIOS", [](RegSesion& s) { s.profesor = VARIOS; },
         [](const RegSesion& s) { return s.profesor == VARIOS; }},
        {"asigProf fuera", [](RegSesion& s) { s.asigProf = 1000; },
         [](const RegSesion& s) { return s.asigProf == NINGUNO; }},
        {"conexion fuera", [](RegSesion& s) { s.conexion = 1000; },
         [](const RegSesion& s) { return s.conexion == NINGUNO; }},
        {"conexion valida", [](RegSesion& s) { s.conexionFlex = 999; },
         [](const RegSesion& s) { return s.conexionFlex == 999; }},
        {"al final de la semana",
         [](RegSesion& s) {
             // 276 + 4 = 280 ends exactly at the limit and must be kept.
             s.posicion = 276;
             s.duracion = 4;
         },
         [](const RegSesion& s) { return s.posicion == 276; }},
    };
    for (const Caso& c : casos) {
        RegSesion s = ListaSesiones[0];
        s.linea = 1;
        s.siguiente = 9;
        s.duracion = 2;
        c.estropear(s);
        std::vector<unsigned char> im = ImagenSesion(s);
        RegSesion leida;
        // A value out of range does not make the reading fail; only that value is replaced.
        ASSERT_TRUE(LeerImagenSesion(im.data(), im.size(), 9, leida)) << c.que;
        EXPECT_TRUE(c.saneado(leida)) << c.que;
    }
    std::vector<unsigned char> corta(103);
    RegSesion leida{};
    // The mark shows that a refused image leaves the caller's record as it was.
    leida.linea = 4;
    EXPECT_FALSE(LeerImagenSesion(corta.data(), corta.size(), 0, leida));
    // The image has the right length here, but MaxSesiones is one past the last valid session
    // number.
    EXPECT_FALSE(LeerImagenSesion(std::vector<unsigned char>(104).data(), 104, MaxSesiones, leida));
    EXPECT_EQ(leida.linea, 4);
}

TEST_F(Imagen, CeldaCampoACampo) {
    CeldaConexion c{};
    // Every byte across the fields is different, so two fields swapped or bytes in the wrong order
    // cannot pass.
    c.linea = 0x01020304;
    c.duracion = 0xAB;
    c.relleno5 = 0xEE; // not stored
    c.parte = 0x1112;
    c.partes = 0x2122;
    c.desplazamiento = 0x3132;
    c.conexion = 0x4142;
    c.bloque = 0x5152;
    c.posicion = 0x61626364;
    c.sesion = 0x71727374;
    unsigned char im[24];
    EscribirImagenCelda(c, im);
    const std::vector<unsigned char> v(im, im + 24);
    const std::pair<int, int64_t> esperado[] = {{0, 0x01020304}, {6, 0x1112},  {8, 0x2122},      {10, 0x3132},
                                                {12, 0x4142},    {14, 0x5152}, {16, 0x61626364}, {20, 0x71727374}};
    // Fields at offsets 0, 16 and 20 have four bytes and those from 6 to 14 have two. The single
    // byte at 4 is checked apart, below.
    for (auto [off, valor] : esperado)
        EXPECT_EQ(LeerLE(v, off, off < 6 || off >= 16 ? 4 : 2), valor) << off;
    EXPECT_EQ(im[4], 0xAB);
    EXPECT_EQ(im[5], 0);
}

TEST_F(Imagen, TablaDeCeldasConFilaDeReserva) {
    RegConexion& c = ListaConexiones[4];
    c.filas = 3;
    c.columnas = 10;
    // Three rows of ten need 30 cells; the other ten are a spare row that is stored with them.
    ASSERT_TRUE(ReservarCeldasConex(c, 40));
    for (int k = 0; k < 40; k++) {
        c.celdas[k].linea = k < 30 ? k : NINGUNO;
        c.celdas[k].duracion = static_cast<unsigned char>(k < 30 ? 2 : k - 30); // spare row: block numbers
        c.celdas[k].parte = 0;
        c.celdas[k].partes = 1;
    }
    std::vector<unsigned char> blob = ImagenCeldasConexion(c);
    // 40 cells of 24 bytes make 960, and the image has one byte more.
    ASSERT_EQ(blob.size(), 961u);

    RegConexion& d = ListaConexiones[5];
    // The rows and columns are passed in by the caller.
    ASSERT_TRUE(LeerCeldasConexion(d, 3, 10, blob.data(), blob.size()));
    EXPECT_EQ(d.filas, 3);
    EXPECT_EQ(d.columnas, 10);
    for (int k = 0; k < 40; k++) {
        EXPECT_EQ(d.celdas[k].linea, c.celdas[k].linea) << k;
        EXPECT_EQ(d.celdas[k].duracion, c.celdas[k].duracion) << k;
    }
    // Row 3 counted from zero is the spare one, so this is cell 39, which was given 39 - 30 = 9.
    EXPECT_EQ(PtrCeldaConex(5, 3, 9)->duracion, 9);
    EXPECT_EQ(ImagenCeldasConexion(d), blob);

    // Without rows or columns the connection has no stored table.
    c.columnas = 0;
    EXPECT_TRUE(ImagenCeldasConexion(c).empty());
    EXPECT_TRUE(ImagenCeldasConexion(ListaConexiones[6]).empty());
}

TEST_F(Imagen, TablaDeCeldasInvalidaSeRechaza) {
    // The spare row counts here too: 4 rows of 10 cells of 24 bytes, plus one, is the size for a 3
    // by 10 table.
    std::vector<unsigned char> blob(4 * 10 * 24 + 1);
    struct Caso {
        int filas, columnas;
        std::size_t n;
    } casos[] = {{0, 10, blob.size()},  {3, 0, blob.size()},      {201, 1, blob.size()},
                 {3, 281, blob.size()}, {3, 10, blob.size() - 2}, {-1, 10, blob.size()}};
    RegConexion& c = ListaConexiones[7];
    for (const Caso& k : casos) {
        EXPECT_FALSE(LeerCeldasConexion(c, k.filas, k.columnas, blob.data(), k.n)) << k.filas << "x" << k.columnas;
        // A refused table leaves the connection with no cells, and PtrCeldaConex must then return
        // null.
        EXPECT_EQ(c.celdas, nullptr);
        EXPECT_EQ(PtrCeldaConex(7, 0, 0), nullptr);
    }
    // A cell naming a line or session outside the model is emptied.
    unsigned char celda[24];
    CeldaConexion x = {};
    x.linea = 99999;
    x.sesion = 40000;
    x.posicion = 500;
    EscribirImagenCelda(x, celda);
    std::memcpy(blob.data(), celda, 24);
    // The last byte may be missing: 960 bytes are accepted here, while the 959 of the case above
    // were refused.
    ASSERT_TRUE(LeerCeldasConexion(c, 3, 10, blob.data(), blob.size() - 1));
    EXPECT_EQ(c.celdas[0].linea, NINGUNO);
    // Only the bad values are replaced, the session and position by -1, and the table as a whole
    // is still accepted.
    EXPECT_EQ(c.celdas[0].sesion, -1);
    EXPECT_EQ(c.celdas[0].posicion, -1);
}

} // namespace
