// A stored solution that cannot be right: out-of-range session fields and
// rings whose members disagree are lifted when the document is read, so no
// operation afterwards reads outside its arrays or saves a clash.

#include "documento_prueba.h"
#include "fixtures/operaciones_prueba.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The base fixture is set up first and torn down last, so the windowless operations start and end
// while the document environment they run in still exists.
class SolucionLeida : public PruebaDocumento {
protected:
    void SetUp() override {
        PruebaDocumento::SetUp();
        PrepararOperacionesSinVentana();
    }
    void TearDown() override {
        TerminarOperacionesSinVentana();
        PruebaDocumento::TearDown();
    }
};

// Writes the value low byte first. The cast to unsigned keeps the shifts well defined for negative
// values: -1 becomes four 0xFF bytes.
void PonerI32(std::string& b, int o, int v) {
    for (int k = 0; k < 4; ++k)
        b[o + k] = static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xFF);
}
// Keeps just the low 16 bits, low byte first, so -3 is stored as FD FF and 32767 as FF 7F.
void PonerI16(std::string& b, int o, int v) {
    b[o] = static_cast<char>(v & 0xFF);
    b[o + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// Rebuilds the value from the highest byte down. Without the cast to unsigned char, a byte of 0x80
// or more would sign-extend and spoil the bytes already gathered.
int I32(const std::string& b, int o) {
    unsigned v = 0;
    for (int k = 3; k >= 0; --k)
        v = v << 8 | static_cast<unsigned char>(b[o + k]);
    return static_cast<int>(v);
}

// Rewrites the session image of every SOL row through `cambiar` (top, blob).
void CambiarSesiones(const std::string& ruta, const std::function<void(int, std::string&)>& cambiar) {
    ConexionSQLite con(ruta);
    ASSERT_TRUE(con.Abrir());
    std::vector<std::pair<int, std::string>> filas;
    // The rows are all collected before the first UPDATE, so the SELECT does not step through a
    // table that is being changed.
    SentenciaSQL s = con.Preparar("SELECT top, sesion FROM SOL ORDER BY top");
    while (s.Siguiente())
        filas.emplace_back(static_cast<int>(s.Entero(0)), s.Blob(1));
    SentenciaSQL u = con.Preparar("UPDATE SOL SET sesion=?1 WHERE top=?2");
    for (auto& [top, blob] : filas) {
        cambiar(top, blob);
        u.VincularBlob(1, blob.data(), blob.size());
        u.VincularEntero(2, top);
        ASSERT_TRUE(u.Ejecutar()) << u.Error();
    }
}

// Byte offsets inside the stored session image. The tests write kSiguiente and kPosicion as four
// bytes, kDesplazamiento, kParte and kPartes as two, and kDuracion as one.
constexpr int kDesplazamiento = 74, kParte = 76, kPartes = 78, kDuracion = 64, kPosicion = 60, kSiguiente = 52;

// The two members of the two-period session placed on Monday at slot 0.
// The one-period session of the same line, group and teacher on Tuesday.
struct Sesiones {
    int doble, pareja, sencilla;
};
// Builds the school just to learn its session indices. The tests write EscuelaPequena again for
// each case, so the indices hold as long as it numbers its sessions the same way on every call.
Sesiones DeLaEscuela() {
    ConstructorDocumento d = EscuelaPequena();
    const int doble = d.SesionesDeLinea(0)[0];
    return {doble, d.SesionEn(doble).siguiente, d.SesionesDeLinea(0)[1]};
}
// Both lines are initialized in order of declaration before the tests run, so kSes must stay above
// the constants taken from it.
const Sesiones kSes = DeLaEscuela();
const int kDoble = kSes.doble, kPareja = kSes.pareja;

TEST_F(SolucionLeida, CamposFueraDeRangoSeLevantanYNingunaOperacionLeeFuera) {
    struct Caso {
        const char* nombre;
        // A field left at -1 is not written, so -1 itself cannot be used as a bad value here.
        int desplazamiento = -1, parte = -1, partes = -1, duracion = -1;
    };
    // An offset of 5 with two parts would need (5 + 2) * 2 = 14 half periods. Parts count from 0,
    // so part 2 of 2 is already one too far.
    const Caso casos[] = {
        {"desplazamiento enorme", 32767},
        {"desplazamiento negativo", -3},
        {"desplazamiento que saca la sesión del día", 5},
        {"parte enorme", -1, 32767},
        {"parte fuera de las partes", -1, 2, 2},
        {"sin partes", -1, -1, 0},
        {"partes negativas", -1, -1, -7},
        {"partes de más de un día", -1, -1, 13},
        {"duración de más de un día", -1, -1, -1, 200},
    };
    for (const Caso& c : casos) {
        for (Operacion operacion : {Operacion::MoverNoCondic, Operacion::Optimizar}) {
            SCOPED_TRACE(std::string(c.nombre) + ", " + NombreOperacion(operacion));
            const std::string ruta = Escribir(EscuelaPequena(), "campos.dat");
            CambiarSesiones(ruta, [&](int top, std::string& b) {
                // Damage goes into one member only, yet both must end up unplaced, which is why
                // the message below counts 2.
                if (top != kDoble) return;
                if (c.desplazamiento != -1) PonerI16(b, kDesplazamiento, c.desplazamiento);
                if (c.parte != -1) PonerI16(b, kParte, c.parte);
                if (c.partes != -1) PonerI16(b, kPartes, c.partes);
                if (c.duracion != -1) b[kDuracion] = static_cast<char>(c.duracion);
            });
            // The message comes up while the document opens, so it has to be expected before
            // Abrir.
            InterfazDePrueba().Esperar("sin colocar: 2.");
            ASSERT_TRUE(Abrir(ruta));
            for (int k = 0; k <= UltimaSesion; ++k) {
                const RegSesion& s = ListaSesiones[k];
                EXPECT_TRUE(s.partes >= 1 && s.parte >= 0 && s.parte < s.partes) << k;
                EXPECT_TRUE(s.desplazamiento >= 0 && (s.desplazamiento + s.partes) * 2 <= 2 * nHoras) << k;
                EXPECT_LE(s.duracion, 2 * nHoras) << k;
            }
            EXPECT_EQ(ListaSesiones[kDoble].posicion, -1);
            EXPECT_EQ(ListaSesiones[kPareja].posicion, -1);
            EjecutarOperacionSinVentana(operacion);
            EXPECT_EQ(FallosDelResultado(UnirRuta(documentos_, "resultado.dat")), std::vector<std::string>{});
        }
    }
}

TEST_F(SolucionLeida, AnillosIncoherentesSeLevantanEnterosYSeAvisa) {
    struct Caso {
        const char* nombre;
        const char* aviso; // null: the document opens as stored
        std::function<void(int, std::string&)> cambiar;
    };
    const Caso casos[] = {
        {"doble medio colocado", "sin colocar: 1.",
         [](int top, std::string& b) {
             // The expected count covers members stored with a position: 1 here, where the partner
             // is already at -1, and 2 when both had one.
             if (top == kPareja) PonerI32(b, kPosicion, -1);
         }},
        {"miembros en momentos distintos", "sin colocar: 2.",
         [](int top, std::string& b) {
             // The partner moves from slot 2 to 6, while a double starting at 0 needs it at 2.
             if (top == kPareja) PonerI32(b, kPosicion, I32(b, kPosicion) + 4);
         }},
        {"miembro que sale del día", "sin colocar: 2.",
         [](int top, std::string& b) {
             // Slots 11 and 13 keep the right distance of two, so the members agree with each
             // other and only the day boundary is wrong.
             if (top == kDoble) PonerI32(b, kPosicion, 11);
             if (top == kPareja) PonerI32(b, kPosicion, 13);
         }},
        {"un anillo por todas las sesiones", "han quedado sin colocar",
         [](int top, std::string& b) { PonerI32(b, kSiguiente, top + 1); }},
        // Every session of the line on the same Monday slots as the double period.
        {"dos anillos a la vez en un grupo", "han quedado sin colocar",
         [](int top, std::string& b) {
             if (top == kSes.sencilla) PonerI32(b, kPosicion, 0);
         }},
        {"sesión fija y marcada a la vez", nullptr, [](int top, std::string& b) { b[56] = 3; }},
    };
    for (const Caso& c : casos) {
        for (Operacion operacion : {Operacion::MoverNoCondic, Operacion::PonerNoColocadas}) {
            SCOPED_TRACE(std::string(c.nombre) + ", " + NombreOperacion(operacion));
            const std::string ruta = Escribir(EscuelaPequena(), "anillos.dat");
            int sesiones = 0;
            {
                // The inner block closes this connection before CambiarSesiones opens its own on
                // the same file.
                ConexionSQLite con(ruta);
                ASSERT_TRUE(con.Abrir());
                SentenciaSQL s = con.Preparar("SELECT max(top) FROM SOL");
                ASSERT_TRUE(s.Siguiente());
                sesiones = static_cast<int>(s.Entero(0)) + 1;
            }
            CambiarSesiones(ruta, [&](int top, std::string& b) {
                c.cambiar(top, b);
                // Closes the ring of the case that links each session to top + 1: with n sessions
                // the last one would point to n, one past the end, and goes back to 0.
                if (I32(b, kSiguiente) == sesiones) PonerI32(b, kSiguiente, 0);
            });
            if (c.aviso) InterfazDePrueba().Esperar(c.aviso);
            ASSERT_TRUE(Abrir(ruta));
            for (int k = 0; k <= UltimaSesion; ++k)
                EXPECT_NE(ListaSesiones[k].estado, 3) << k;
            // Checked before the operation as well, so a clash left by reading is not mistaken for
            // one the operation made.
            EXPECT_EQ(FallosDelResultado(UnirRuta(documentos_, "leido.dat")), std::vector<std::string>{});
            EjecutarOperacionSinVentana(operacion);
            EXPECT_EQ(FallosDelResultado(UnirRuta(documentos_, "resultado.dat")), std::vector<std::string>{});
        }
    }
}

TEST_F(SolucionLeida, UnaSolucionSanaSeLeeComoSeGuardo) {
    const std::string ruta = Escribir(EscuelaPequena(), "sana.dat");
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_EQ(ListaSesiones[kDoble].posicion, 0);
    EXPECT_EQ(ListaSesiones[kPareja].posicion, 2);
    EXPECT_EQ(ListaGrupos[0].ocupacion[0], kDoble);
    EXPECT_EQ(ListaGrupos[0].ocupacion[2], kPareja);
    // A one-period session fills two half-period slots, so the double's first member, placed at 0,
    // also occupies slot 1.
    EXPECT_EQ(ListaProfesores[0].ocupacion[1], kDoble);
}

} // namespace
