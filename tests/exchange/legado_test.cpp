// Legacy binary documents and solution files. The files are written here,
// field by field, from the byte layouts of each version, without the
// reader's code; then read back, refused when damaged, and mutated.

#include "exchange/legado.h"
#include "exchange/programa_prueba.h"
#include "model/confcelda.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/medidas.h"
#include "printing/horario.h"
#include "printing/impresion.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A record of n bytes, zero-filled, with fields put at their offsets.
struct Reg {
    std::string b;
    explicit Reg(int n) : b(static_cast<std::size_t>(n), '\0') {}
    Reg& T(int o, const std::string& s) {
        b.replace(static_cast<std::size_t>(o), s.size(), s);
        return *this;
    }
    Reg& B(int o, int v) {
        b[static_cast<std::size_t>(o)] = static_cast<char>(v);
        return *this;
    }
    Reg& I16(int o, int v) { return B(o, v & 255).B(o + 1, (v >> 8) & 255); }
    Reg& I32(int o, int v) {
        const auto u = static_cast<unsigned>(v);
        return B(o, u & 255).B(o + 1, (u >> 8) & 255).B(o + 2, (u >> 16) & 255).B(o + 3, (u >> 24) & 255);
    }
};

std::string Cabecera(const std::string& firma, const std::vector<int>& numeros) {
    std::string s = firma;
    for (int n : numeros)
        s += " " + std::to_string(n);
    return s + "\n"; // the one separator byte
}

constexpr int kNinguno = 29999;

// ---------------------------------------------------------------------------
// Versions 2 to G: two subject names, two groups, two teachers, one room, one line.

std::string DocumentoHastaG(const std::string& firma, int dias = 5, int grupos = 2) {
    const char v = firma[8];
    const bool corto = firma.size() > 10 && firma[10] == '0';
    std::string d = Cabecera(firma, {dias, 6, 3 + 21 * 2, 5, 6, 1, 2, grupos, 2, 1, 1, 0, 0, 0, v >= 'A' ? 1 : 0});
    // Subject names.
    const std::pair<std::string, std::string> nombres[] = {{"Matem\xA0ticas", "MAT"}, {"Lengua", "LEN"}};
    for (const auto& [nombre, abrev] : nombres) {
        if (v <= '4')
            d += Reg(26).T(0, nombre).T(21, abrev).b;
        else if (v <= 'B')
            d += corto ? Reg(27).T(0, nombre).T(21, abrev).B(26, 3).b : Reg(47).T(0, nombre).T(41, abrev).B(46, 3).b;
        else if (v == 'C')
            d += Reg(56).T(0, nombre).T(41, abrev).T(46, "MATEMAT").B(55, 3).b;
        else
            d += Reg(68)
                     .T(0, nombre)
                     .T(41, abrev)
                     .T(46, "MATEMAT")
                     .B(55, 3)
                     .I32(56, 0x00FF00)
                     .I32(60, 2)
                     .I32(64, 0x0000FF)
                     .b;
    }
    // One entity record of the version.
    auto entidad = [&](const std::string& nombre, const std::string& abrev, int limite, const std::string& segundo,
                       const std::string& condicion, int n) {
        if (v <= '9') return Reg(37).T(0, nombre.substr(0, 20)).T(21, abrev).I16(26, limite).b;
        if (v <= 'B') return Reg(v == 'A' ? 98 : 100).T(0, nombre).T(41, abrev).I16(46, limite).T(49, condicion).b;
        return Reg(144).I16(0, n).T(2, nombre).T(43, abrev).I16(48, limite).T(50, segundo).T(92, condicion).b;
    };
    auto cuadro = [&](int marca) {
        const int celdas = dias * 6 * (v <= '8' ? 1 : 2);
        std::string c(static_cast<std::size_t>(celdas), '.');
        if (marca >= 0) {
            if (v <= '8')
                c[static_cast<std::size_t>(marca)] = 'x';
            else
                c[2 * static_cast<std::size_t>(marca)] = c[2 * static_cast<std::size_t>(marca) + 1] = 'x';
        }
        return c;
    };
    // Groups: the first without texts (they come from its abbreviation), the second with them.
    std::string area(40, '\0');
    area.replace(0, 1, "M");
    area.replace(2, 3, "ESO");
    area.replace(8, 1, "2");
    area.replace(12, 1, "A");
    area.replace(14, 5, "Tutor");
    const std::string nombreGrupo2 = v == '9' ? std::string("ABCDEFESO2A") : area;
    for (int g = 0; g < grupos; ++g)
        d += g == 0 ? entidad("", "1BA", 30, "Primero", "", 1) : entidad(nombreGrupo2, "2ESA", 28, "", "", 2);
    for (int g = 0; g < grupos; ++g)
        d += cuadro(-1);
    d += entidad("Garc\xA1"
                 "a",
                 "PGA", 5 + 256 * 2, "Ciencias", "Ap04", 7);
    d += entidad("L\xA2pez", "PLO", 4 + 256 * 1, "", "", 8);
    d += cuadro(1 * 6 + 2);
    d += cuadro(-1);
    d += entidad("Aula 1", "A1", 30, "B", "", 1);
    {
        std::string c = cuadro(-1);
        c[0] = '2';
        d += c;
    }
    // The line.
    if (v <= '8')
        d += Reg(42)
                 .T(0, "MAT")
                 .T(5, "1BA")
                 .T(10, "PGA")
                 .T(15, "A1")
                 .B(20, 3)
                 .T(21, "111")
                 .I16(29, 25)
                 .B(31, 'N')
                 .I16(32, 12)
                 .b;
    else if (v <= 'A')
        d += Reg(100)
                 .T(0, "MAT")
                 .T(5, "1BA")
                 .T(10, "PGA")
                 .T(15, "A1")
                 .T(20, "3")
                 .T(24, "111")
                 .I16(39, 25)
                 .B(41, 'N')
                 .I16(42, 12)
                 .T(59, "1p04")
                 .b;
    else if (v == 'B')
        d += Reg(102)
                 .T(0, "MAT")
                 .T(5, "1BA")
                 .T(10, "PGA")
                 .T(15, "A1")
                 .T(20, "3")
                 .T(24, "111")
                 .I16(40, 25)
                 .B(42, 'N')
                 .I16(44, 12)
                 .b;
    else if (v == 'C')
        d += Reg(102)
                 .T(0, "MAT")
                 .T(5, "1BA")
                 .T(10, "PGA")
                 .T(15, "A1")
                 .T(21, "3")
                 .T(25, "111")
                 .I16(40, 25)
                 .B(42, 'N')
                 .I16(44, 12)
                 .b;
    else if (v == 'D')
        d += Reg(106)
                 .T(0, "MAT")
                 .T(5, "1BA")
                 .T(10, "PGA")
                 .T(15, "A1")
                 .T(21, "3")
                 .T(25, "111")
                 .I16(40, 25)
                 .B(42, 'N')
                 .I16(44, 12)
                 .B(46, 'F')
                 .I16(48, 2)
                 .b;
    else
        d += Reg(136)
                 .T(0, "MAT")
                 .T(5, "1BA")
                 .T(10, "PGA")
                 .T(15, "A1")
                 .T(21, "3")
                 .T(25, "111")
                 .I16(54, 25)
                 .B(56, 'N')
                 .I16(58, 12)
                 .I16(60, kNinguno)
                 .I16(64, 2)
                 .b;
    if (v >= 'A') d += Reg(85).T(0, "MAT").T(5, "1").T(11, "B").T(15, "PGA").B(65, 2).B(75, 1).b;
    if (v >= '4') d += Reg(1200).T(0, "Comentario").b;
    if (v >= 'D') {
        Reg colores(16000);
        const int tam = v == 'D' ? 16 : 32;
        colores.I32(12 * tam + 4, 0x123456).I32(12 * tam + 8, 3).I32(12 * tam + 12, 0x654321);
        d += colores.b;
    }
    return d;
}

// ---------------------------------------------------------------------------
// Versions H and later: the same school with its solution, free text and comments.

struct OpcionesH {
    int dias = 5;
    int siguiente0 = 0; // ring link of session 0
    int posicion0 = 2;
    // The three sessions at slot 2 in room A1, which takes two there, with no group or teacher.
    bool tresEnAula = false;
    // The document ends before its comments (they come from a companion file).
    bool sinComentarios = false;
};

std::string DocumentoDesdeH(const std::string& firma, const OpcionesH& o = {}) {
    const char v = firma[8];
    const bool ancho = v >= 'O';
    std::string d = Cabecera(
        firma,
        {o.dias,           6, 2, 2, 2, 1, 2, 1, 2, 1, 3, 5, 0, 0, 0, 0, 6, 1, 0, 0, 0, 0, 0, 0, 0, v >= 'T' ? 20 : 0, 1,
         v >= 'T' ? 1 : 0, 0, 0});
    const std::pair<std::string, std::string> nombres[] = {{"Matem\xE1ticas", "MAT"}, {"Lengua", "LEN"}};
    for (int i = 0; i < 2; ++i) {
        const auto& [nombre, abrev] = nombres[i];
        if (v <= 'N')
            d += Reg(v <= 'J' ? 72 : 76)
                     .I32(0, i)
                     .T(4, nombre)
                     .T(45, abrev)
                     .T(50, "MATEMAT")
                     .B(59, 3)
                     .I32(60, 0x00FF00)
                     .I32(64, 1)
                     .I32(68, 0)
                     .b;
        else if (v == 'O')
            d += Reg(124).I32(0, i).T(4, nombre).T(85, abrev).T(96, "MATEMAT").B(107, 3).I32(108, 0x00FF00).b;
        else
            d += Reg(136)
                     .I32(0, i)
                     .T(4, nombre)
                     .T(85, abrev)
                     .T(96, "MATEMAT")
                     .B(107, 3)
                     .T(108, "ESO")
                     .T(114, "1")
                     .I32(120, 0x00FF00)
                     .b;
    }
    const int tam = v <= 'J' ? 432 : v <= 'N' ? 440 : v <= 'R' ? 524 : 628;
    auto entidad = [&](int id, const std::string& nombre, const std::string& abrev, int l1, int l2,
                       const std::string& segundo, int banda, const std::string& email) {
        Reg r(tam);
        r.I32(0, id).I32(4, 10 * (id + 1)).T(8, nombre);
        std::string cuadro(280, '.');
        cuadro[5] = 'p';
        cuadro[6] = '#'; // not a mark: becomes "."
        if (o.tresEnAula && abrev == "A1") cuadro[2] = cuadro[3] = '2';
        if (ancho)
            r.T(89, abrev).I32(100, l1).I32(104, l2).T(108, segundo).T(230, cuadro);
        else
            r.T(49, abrev).I32(56, l1).I32(60, l2).T(64, segundo).T(146, cuadro);
        if (v >= 'K') r.I32(ancho ? 516 : 432, banda);
        if (v >= 'S') r.T(524, email);
        return r.b;
    };
    d += entidad(0, "", "1BA", 30, 0, "Primero", 0, "");
    d += entidad(1, "", "2ESA", 28, 0, "", 1, "");
    d += entidad(0,
                 "Garc\xED"
                 "a",
                 "PGA", 5, 2, "Ciencias", 0, "pga@instituto.es");
    d += entidad(1, "L\xF3pez", "PLO", 4, 1, "", 0, "");
    d += entidad(0, "Aula 1", "A1", 30, 0, "B", 0, "");
    // Lines: the first with three rooms from M on; the second without a subject.
    for (int i = 0; i < 2; ++i) {
        const std::string asig = i == 0 ? "MAT" : "";
        if (v <= 'J')
            d += Reg(156)
                     .I32(0, i)
                     .T(4, asig)
                     .T(9, "1BA")
                     .T(14, "PGA")
                     .T(19, "A1")
                     .T(41, "2")
                     .T(45, "11")
                     .I16(74, 25)
                     .B(76, 'N')
                     .I16(78, 12)
                     .I16(80, kNinguno)
                     .I16(84, kNinguno)
                     .b;
        else if (v <= 'L')
            d += Reg(168)
                     .I32(0, i)
                     .T(4, asig)
                     .T(9, "1BA")
                     .T(14, "PGA")
                     .T(19, "A1")
                     .T(53, "2")
                     .T(57, "11")
                     .I16(86, 25)
                     .B(88, 'N')
                     .I16(90, 12)
                     .I16(92, kNinguno)
                     .I16(96, kNinguno)
                     .b;
        else if (v <= 'N')
            d += Reg(188)
                     .I32(0, i)
                     .T(4, asig)
                     .T(9, "1BA")
                     .T(14, "PGA")
                     .T(19, "A1")
                     .T(24, "B2")
                     .T(29, "C3")
                     .T(73, "2")
                     .T(77, "11")
                     .I16(106, 25)
                     .B(108, 'N')
                     .I16(110, 12)
                     .I16(112, kNinguno)
                     .I16(116, kNinguno)
                     .b;
        else {
            Reg r(v <= 'R' ? 520 : v == 'S' ? 524 : 532);
            r.I32(0, i)
                .T(4, asig)
                .T(15, "1BA")
                .T(26, "PGA")
                .T(37, "A1")
                .T(48, "B2")
                .T(59, "C3")
                .T(125, "2")
                .T(129, "11")
                .I16(158, 25)
                .B(160, 'N')
                .I16(162, 12)
                .I16(164, kNinguno)
                .I16(168, kNinguno);
            if (v >= 'T') r.T(521, "C1");
            d += r.b;
        }
    }
    // One teacher subject in its own slot.
    if (v <= 'N')
        d += Reg(136).I32(0, 0).I32(4, 0).T(8, "MAT").T(13, "1").T(19, "B").I32(24, 0).T(64, "PGA").B(114, 2).b;
    else
        d += Reg(204).I32(0, 0).I32(4, 0).T(8, "MAT").T(19, "1").T(25, "B").I32(32, 0).T(72, "PGA").B(182, 2).b;
    if (v >= 'L') {
        if (v <= 'N')
            d += Reg(500).I32(0, 0).T(5, "Ciencias").I32(48, 0).T(52, "MAT").T(57, "1").T(63, "B").b;
        else
            d += Reg(564).I32(0, 0).T(5, "Ciencias").I32(48, 0).T(52, "MAT").T(63, "1").T(69, "B").b;
    }
    if (v >= 'T') d += Reg(68).I32(0, 0).T(4, "C1").T(15, "Concierto uno").b;
    // Connections: number 12 with a table of 1 line row and 3 columns.
    Reg conexiones(32000);
    conexiones.I32(12 * 32 + 4, 0x123456).I32(12 * 32 + 16, 1).I32(12 * 32 + 24, 1).I32(12 * 32 + 28, 3);
    d += conexiones.b;
    if (v >= 'K')
        for (int c = 0; c < 2 * 4; ++c)
            d += Reg(24).I32(0, c < 4 ? 0 : kNinguno).B(4, 2).I16(8, 1).b;
    d += Reg(1200).T(0, "Datos").b;
    // Sessions: two placed, one not.
    const int tamSesion = v >= 'R' ? 104 : 100;
    const int posiciones[] = {o.posicion0, 14, -1};
    for (int s = 0; s < 3; ++s) {
        Reg r(tamSesion);
        const int entidad = o.tresEnAula ? kNinguno : 0;
        r.I32(0, 0).I32(4, 0).I32(8, entidad).I32(12, entidad);
        for (int off : {16, 20, 28, 32, 36, 40, 44})
            r.I32(off, kNinguno);
        r.I32(24, 0)
            .I32(52, s == 0 ? o.siguiente0 : s)
            .B(56, 1)
            .I32(60, o.tresEnAula ? 2 : posiciones[s])
            .B(64, 2)
            .I32(68, 25);
        r.B(72, 'N').I16(78, 1).I16(80, kNinguno).I16(84, kNinguno).I16(86, kNinguno).I16(88, kNinguno);
        d += r.b;
    }
    d += Reg(1200).T(0, "Soluci\xF3n").b;
    if (v == 'H')
        d += Reg(148).I16(0, 4).T(2, "ZZZ").T(7, "1BA").T(12, "A1").T(17, "Recreo").b;
    else
        d += Reg(148).I16(0, 4).I32(4, 0).I32(8, 0).I32(12, 0).T(16, "Recreo").b;
    if (o.sinComentarios) return d;
    d += Reg(308).B(0, 'P').I32(4, 0).T(8, "Jefe de estudios").b;
    for (int k = 0; k < 4; ++k)
        d += Reg(308).b;
    return d;
}

// A solution file of version `firma` for the school of DocumentoHastaG.
std::string SolucionHastaG(const std::string& firma) {
    const char v = firma[8];
    std::string d = Cabecera(firma, {1});
    for (int s = 0; s < 2; ++s) {
        if (v <= '8') {
            d += Reg(33)
                     .T(0, "MAT")
                     .T(5, "1BA")
                     .T(10, "PGA")
                     .T(15, "A1")
                     .I16(25, s)
                     .B(28, s == 0 ? 7 : 255)
                     .B(29, 1)
                     .I16(30, 25)
                     .B(32, 'N')
                     .b;
        } else {
            // Versions E to N and P on.
            Reg r(132);
            r.T(0, "MAT")
                .T(11, "1BA  ")
                .T(22, "PGA")
                .T(44, "A1")
                .I16(100, s)
                .B(102, 0)
                .I16(104, s == 0 ? 26 : 40)
                .B(106, 2)
                .I16(108, 25)
                .B(110, 'N')
                .I16(112, 12)
                .I16(118, 1)
                .I16(120, kNinguno);
            r.I16(124, kNinguno).I16(126, kNinguno);
            d += r.b;
        }
    }
    d += Reg(1200).T(0, "Soluci\xA2n").b;
    return d;
}

std::string TextosHastaG(const std::string& firma, int n) {
    const char v = firma[8];
    std::string d = Cabecera(firma, {n});
    for (int i = 0; i < n; ++i) {
        if (v == 'A')
            d += Reg(165).B(0, i == 0 ? 255 : 6).B(1, 0).T(2, "PGA").T(13, "1BA").T(35, "Patio").b;
        else
            d += Reg(148).I16(0, 6).T(2, "PGA").T(7, "1BA").T(12, "A1").T(17, "Patio").b;
    }
    return d;
}

// ---------------------------------------------------------------------------

class Legado : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(programa_.Preparar());
        carpeta_ = NuevaCarpetaPrueba("datos");
    }
    void TearDown() override { programa_.Terminar(); }
    std::string Escribir(const std::string& nombre, const std::string& contenido) {
        const std::string ruta = UnirRuta(carpeta_, nombre);
        std::ofstream(ruta, std::ios::binary) << contenido;
        return ruta;
    }
    // The model a refusal leaves.
    void ModeloVacio() {
        EXPECT_FALSE(DatosCargados);
        EXPECT_FALSE(HaySolucion);
        EXPECT_EQ(NumGrupos + NumProfesores + NumAulas + NumAsignaturas + NumNombresAsig, 0);
        EXPECT_GE(nDias, 1);
        EXPECT_LE(nDias, MaxDias);
        EXPECT_GE(nHoras, 1);
        EXPECT_LE(nHoras, MaxHoras);
    }

    ProgramaPrueba programa_;
    std::string carpeta_;
};

std::string Texto(const char* t) {
    return t;
}

TEST_F(Legado, CadaVersionHastaGLeeSusRegistros) {
    for (const std::string firma : {"ZARVIS-V2.00", "ZARVIS-V5.00", "ZARVIS-V5.10", "ZARVIS-V8.00", "ZARVIS-V9.00",
                                    "ZARVIS-VA.00", "ZARVIS-VB.00", "ZARVIS-VC.00", "ZARVIS-VD.00", "ZARVIS-VG.00"}) {
        SCOPED_TRACE(firma);
        const char v = firma[8];
        ASSERT_EQ(Leer(Escribir("CENTRO.DAT", DocumentoHastaG(firma)).c_str()), 1);
        EXPECT_TRUE(DatosCargados);
        EXPECT_FALSE(HaySolucion);
        EXPECT_EQ(Texto(VersionDocumento), firma);
        EXPECT_EQ(nDias, 5);
        EXPECT_EQ(nHoras, 6);
        EXPECT_EQ(Corte1, 3);
        EXPECT_EQ(Corte5, 2);
        EXPECT_EQ(Corte2, 5);
        ASSERT_EQ(NumNombresAsig, 2);
        ASSERT_EQ(NumGrupos, 2);
        ASSERT_EQ(NumProfesores, 2);
        ASSERT_EQ(NumAulas, 1);
        ASSERT_EQ(NumAsignaturas, 1);
        // Subject names: POND 1 before 5; texts of versions before B from the DOS code page.
        EXPECT_EQ(Texto(ListaNombresAsig[0].ABREV), "MAT");
        EXPECT_EQ(ListaNombresAsig[0].POND, v <= '4' ? 1 : 3);
        EXPECT_EQ(Texto(ListaNombresAsig[0].NOMBRE), v < 'B' ? "Matem\xE1ticas" : "Matem\xA0ticas");
        EXPECT_EQ(Texto(ListaNombresAsig[0].ABREV8), v >= 'C' ? "MATEMAT" : "");
        EXPECT_EQ(ListaNombresAsig[1].COLORFONDO, v >= 'D' ? 0x00FF00 : ColorConexion(1));
        // Groups: short names give level, course and letter from the abbreviation.
        const RegEntidad& g0 = ListaGrupos[0];
        EXPECT_EQ(Texto(g0.NIVEL), "1");
        EXPECT_EQ(Texto(g0.CURSO), "B");
        EXPECT_EQ(Texto(g0.GRUPO), "A");
        EXPECT_EQ(Texto(g0.TURNO), "");
        EXPECT_EQ(g0.MAXALUM, 30);
        const RegEntidad& g1 = ListaGrupos[1];
        if (v <= '8') {
            EXPECT_EQ(Texto(g1.NIVEL), "2E");
            EXPECT_EQ(Texto(g1.CURSO), "S");
            EXPECT_EQ(Texto(g1.GRUPO), "A");
        } else if (v == '9') {
            EXPECT_EQ(Texto(g1.NIVEL), "ESO2A");
            EXPECT_EQ(Texto(g1.CURSO), "ABC");
            EXPECT_EQ(Texto(g1.GRUPO), "A");
        } else {
            EXPECT_EQ(Texto(g1.TURNO), "M");
            EXPECT_EQ(Texto(g1.NIVEL), "ESO");
            EXPECT_EQ(Texto(g1.TUTOR), "Tutor");
        }
        EXPECT_EQ(Texto(ListaGrupos[0].DESCRIP), v >= 'C' ? "Primero" : "");
        // Teachers: the limit pair, the first term of the code from C on, N.
        const RegEntidad& p = ListaProfesores[0];
        EXPECT_EQ(Texto(p.ABREV), "PGA");
        EXPECT_EQ(p.MAXHDIA, v == '2' ? 6 : 5);
        EXPECT_EQ(p.MINHDIA, v == '2' ? 1 : 2);
        EXPECT_EQ(p.N, v >= 'C' ? 7 : 10);
        EXPECT_EQ(Texto(p.NOMBRE), v < 'B' ? "Garc\xED"
                                             "a"
                                           : "Garc\xA1"
                                             "a");
        EXPECT_EQ(Texto(p.DEPART), v >= 'C' ? "Ciencias" : "-");
        EXPECT_EQ(p.condicion[0], v >= 'A' ? 'A' : '\0');
        EXPECT_EQ(UsarMacrosPref, v >= '9' ? 1 : 0); // the line's code of 9 and A, the teacher's from A
        // Grids: day 1, period 2 is half periods 16 and 17.
        EXPECT_EQ(p.CUAD[16], 'x');
        EXPECT_EQ(p.CUAD[17], 'x');
        EXPECT_EQ(p.CUAD[15], '.');
        EXPECT_EQ(ListaAulas[0].CUAD[0], '2');
        EXPECT_EQ(Texto(ListaAulas[0].EDIFICIO), v >= 'C' ? "B" : "");
        // The line, its names resolved.
        const RegAsignatura& a = ListaAsignaturas[0];
        EXPECT_EQ(Texto(a.NHORAS), "3");
        EXPECT_EQ(Texto(a.SESI), "111");
        EXPECT_EQ(a.NALUM, 25);
        EXPECT_EQ(a.indNombreAsig, 0);
        EXPECT_EQ(a.indGrupo, 0);
        EXPECT_EQ(a.indProfesor, 0);
        EXPECT_EQ(a.indAula, 0);
        EXPECT_EQ(a.NCON, v == 'D' ? kNinguno : 12);
        EXPECT_EQ(a.NCONFLEX, v == 'D' ? 12 : kNinguno);
        EXPECT_EQ(usarConexFlex, v == 'D' ? 1 : 0);
        EXPECT_EQ(a.NIVELCON, v >= 'D' ? 2 : kNinguno);
        if (v == '9') {
            EXPECT_EQ(a.condicion[0], 'A');
        }
        // Teacher subjects, comment and connection colours.
        EXPECT_EQ(NumAsigProf, v >= 'A' ? 1 : 0);
        if (v >= 'A') {
            EXPECT_EQ(ListaAsigProf[0].indNombreAsig, 0);
            EXPECT_EQ(ListaAsigProf[0].profesores[0], 0);
            EXPECT_EQ(ListaAsigProf[0].NGR[0], 2);
        }
        EXPECT_EQ(Texto(ComentarioDatos), v >= '4' ? "Comentario" : "");
        EXPECT_EQ(ListaConexiones[12].COLORFONDO, v >= 'D' ? 0x123456 : ColorConexion(12));
    }
}

TEST_F(Legado, CadaVersionDesdeHTraeSuSolucion) {
    for (const std::string firma : {"ZARVIS-VH.00", "ZARVIS-VK.00", "ZARVIS-VM.00", "ZARVIS-VO.00", "ZARVIS-VR.00",
                                    "ZARVIS-VS.00", "ZARVIS-VT.00", "ZARVIS-VX.00"}) {
        SCOPED_TRACE(firma);
        const char v = firma[8];
        ASSERT_EQ(Leer(Escribir("CENTRO.DAT", DocumentoDesdeH(firma)).c_str()), 1);
        EXPECT_TRUE(DatosCargados);
        EXPECT_TRUE(HaySolucion);
        EXPECT_FALSE(DatosModificados);
        EXPECT_EQ(NumNombresAsig, 2);
        // Cuts 3 and 5 of a 6-period day: three intervals.
        EXPECT_EQ(NumIntervalos, 3);
        EXPECT_EQ(std::vector<int>(LimitesIntervalos, LimitesIntervalos + 5), (std::vector<int>{0, 6, 10, 12, -1}));
        EXPECT_EQ(Texto(ListaNombresAsig[0].DENIVEL), v >= 'P' ? "ESO" : "");
        EXPECT_EQ(Texto(ListaProfesores[0].NOMBRE), "Garc\xED"
                                                    "a");
        EXPECT_EQ(ListaProfesores[0].MAXHDIA, 5);
        EXPECT_EQ(ListaProfesores[0].MINHDIA, 2);
        EXPECT_EQ(Texto(ListaProfesores[0].EMAIL), v >= 'S' ? "pga@instituto.es" : "");
        EXPECT_EQ(ListaProfesores[0].CUAD[5], 'p');
        EXPECT_EQ(ListaProfesores[0].CUAD[6], '.');
        EXPECT_EQ(ListaGrupos[1].marco, v >= 'K' ? 1 : 0);
        // The line without a subject is freed; three rooms make alternative rooms.
        EXPECT_EQ(ListaAsignaturas[1].id, kNinguno);
        EXPECT_EQ(ListaAsignaturas[0].indAula, v >= 'M' ? 29998 : 0);
        EXPECT_EQ(usarAulasAlter, v >= 'M' ? 1 : 0);
        EXPECT_EQ(NumAsigProf, 1);
        EXPECT_EQ(NumAsigDepart, v >= 'L' ? 1 : 0);
        EXPECT_EQ(NumConciertos, v >= 'T' ? 1 : 0);
        EXPECT_EQ(usarBandas, v >= 'T' ? 1 : 0);
        EXPECT_EQ(usarConcierto, v >= 'T' ? 1 : 0);
        EXPECT_EQ(usarNombresAsig, 0);
        // The connection's cell table has a whole week of columns.
        const RegConexion& c = ListaConexiones[12];
        EXPECT_EQ(c.COLORFONDO, 0x123456);
        EXPECT_EQ(c.filas, 1);
        EXPECT_EQ(c.columnas, 30);
        // The solution: two sessions in the grids, one unplaced.
        EXPECT_EQ(UltimaSesion, 2);
        EXPECT_EQ(ListaGrupos[0].ocupacion[2], 0);
        EXPECT_EQ(ListaGrupos[0].ocupacion[3], 0);
        EXPECT_EQ(ListaProfesores[0].ocupacion[14], 1);
        EXPECT_EQ(ListaSesiones[2].posicion, -1);
        EXPECT_EQ(ListaSesiones[2].estado, 0);
        EXPECT_EQ(Texto(ComentarioSolucion), "Soluci\xF3n");
        // The free text: an unknown teacher of version H keeps none.
        EXPECT_EQ(ListaTextosLibres[0].franja, 4);
        EXPECT_EQ(ListaTextosLibres[0].profesor, v == 'H' ? kNinguno : 0);
        EXPECT_EQ(ListaTextosLibres[0].grupo, 0);
        EXPECT_EQ(Texto(ListaTextosLibres[0].lineas[0]), "Recreo");
        EXPECT_EQ(ListaComentarios[0].tipo, 'P');
        EXPECT_EQ(Texto(ListaComentarios[0].texto), "Jefe de estudios");
        EXPECT_EQ(ListaComentarios[1].entidad, kNinguno);
    }
}

TEST_F(Legado, UnDocumentoHSeAbreConSuSolucionYSeImprime) {
    // Through the opener, which asks for no solution file from version H on.
    InstalarLectorLegado();
    AbrirDocumento(Escribir("CENTRO.DAT", DocumentoDesdeH("ZARVIS-VH.00")));
    ASSERT_TRUE(DatosCargados);
    EXPECT_TRUE(HaySolucion);
    EXPECT_TRUE(InterfazDePrueba().Elecciones().empty());
    for (int m = 0; m < NumModelos; ++m)
        for (int v = 1; v <= NumVistas; ++v)
            PonerConfCeldaDefecto(v, m, 0);
    ReiniciarFiltrosImpresion();
    MedidorFijo medidor;
    const DocumentoImpreso doc = InformeHorarios(1, EstadoVistaImpresion{}, medidor);
    ASSERT_FALSE(doc.paginas.empty());
    // Both placed sessions of the teacher print their subject in a cell.
    int celdas = 0;
    for (const PaginaImpresa& p : doc.paginas)
        for (const ElementoDibujo& q : p.lista.elementos)
            celdas += q.tipo == TipoElemento::Texto && q.texto == "MAT";
    EXPECT_GE(celdas, 2);
    LiberarFuentesConfCeldas();
}

TEST_F(Legado, LaUltimaMediaHoraDelDiaSeColocaYLaSiguienteNo) {
    OpcionesH o;
    o.posicion0 = 58; // 5 x 6 periods: 60 half periods
    ASSERT_EQ(Leer(Escribir("A.DAT", DocumentoDesdeH("ZARVIS-VT.00", o)).c_str()), 1);
    EXPECT_EQ(ListaSesiones[0].posicion, 58);
    EXPECT_EQ(ListaGrupos[0].ocupacion[59], 0);
    o.posicion0 = 59;
    ASSERT_EQ(Leer(Escribir("A.DAT", DocumentoDesdeH("ZARVIS-VT.00", o)).c_str()), 1);
    EXPECT_EQ(ListaSesiones[0].posicion, -1);
    EXPECT_EQ(ListaGrupos[0].ocupacion[59], -1);
}

TEST_F(Legado, UnAulaQueAdmiteDosLevantaLaTerceraSesion) {
    OpcionesH o;
    o.tresEnAula = true;
    ASSERT_EQ(Leer(Escribir("A.DAT", DocumentoDesdeH("ZARVIS-VT.00", o)).c_str()), 1);
    EXPECT_EQ(ListaSesiones[0].posicion, 2);
    EXPECT_EQ(ListaSesiones[1].posicion, 2);
    EXPECT_EQ(ListaSesiones[2].posicion, -1);
    EXPECT_EQ(ListaAulas[0].ocupacion[2], 0);
    EXPECT_EQ(ListaAulas[0].ocupacion[FranjasPorMarco + 2], 1);
    EXPECT_EQ(ListaAulas[0].ocupacion[2 * FranjasPorMarco + 2], -1);
}

TEST_F(Legado, LosComentariosDelArchivoCompaneroHastaUnTipoDesconocido) {
    OpcionesH o;
    o.sinComentarios = true;
    const std::string companero = std::string(14, 'c') + Reg(316).B(0, 'G').T(1, "2ESA").T(6, "Grupo bilingue").b +
                                  Reg(316).B(0, 'X').T(1, "PGA").T(6, "Otro").b +
                                  Reg(316).B(0, 'P').T(1, "PGA").T(6, "Tras el desconocido").b;
    Escribir("CENTRO.ZOM", companero);
    ASSERT_EQ(Leer(Escribir("CENTRO.DAT", DocumentoDesdeH("ZARVIS-VK.00", o)).c_str()), 1);
    EXPECT_EQ(ListaComentarios[0].tipo, 'G');
    EXPECT_EQ(ListaComentarios[0].entidad, 1);
    EXPECT_EQ(Texto(ListaComentarios[0].texto), "Grupo bilingue");
    EXPECT_EQ(ListaComentarios[1].entidad, kNinguno);
    EXPECT_EQ(ListaComentarios[2].entidad, kNinguno);
}

TEST_F(Legado, LosArchivosDanadosSeRechazanYDejanElModeloVacio) {
    const std::string g = DocumentoHastaG("ZARVIS-VG.00");
    OpcionesH ocho, roto;
    ocho.dias = 8;
    roto.siguiente0 = 99;
    const struct {
        const char* caso;
        std::string contenido;
        const char* mensaje;
    } casos[] = {
        {"firma", "ZARVIZ-VG.00" + g.substr(12), "incompatible"},
        {"version 1", "ZARVIS-V1.00" + g.substr(12), "incompatible"},
        {"demasiados grupos", DocumentoHastaG("ZARVIS-VG.00", 5, 1001), "no cabe"},
        {"grupos negativos", DocumentoHastaG("ZARVIS-VG.00", 5, -1), "defectuoso"},
        {"ocho dias", DocumentoHastaG("ZARVIS-VG.00", 8), "defectuoso"},
        {"ocho dias H", DocumentoDesdeH("ZARVIS-VT.00", ocho), "defectuoso"},
        {"cortado", g.substr(0, g.size() - 10), "defectuoso"},
        {"cortado H", DocumentoDesdeH("ZARVIS-VT.00").substr(0, 4000), "defectuoso"},
        {"anillo roto", DocumentoDesdeH("ZARVIS-VT.00", roto), "defectuoso"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A document read before: the refusal leaves nothing of either.
        ASSERT_EQ(Leer(Escribir("BIEN.DAT", g).c_str()), 1);
        InterfazDePrueba().Esperar(c.mensaje);
        EXPECT_EQ(Leer(Escribir("MAL.DAT", c.contenido).c_str()), 0);
        ModeloVacio();
    }
    InterfazDePrueba().Esperar("Imposible abrir");
    EXPECT_EQ(Leer(UnirRuta(carpeta_, "NOEXISTE.DAT").c_str()), 0);
}

TEST_F(Legado, LaSolucionDeVersionGYSusTextos) {
    const std::string doc = Escribir("CENTRO.DAT", DocumentoHastaG("ZARVIS-VG.00"));
    const std::string sol = Escribir("CENTRO.R07", SolucionHastaG("ZARVIS-VG.00"));
    Escribir("CENTRO.T07", TextosHastaG("ZARVIS-VG.00", 2));
    ASSERT_EQ(Leer(doc.c_str()), 1);
    CopiarTexto(CarpetaDatos, carpeta_);
    InterfazDePrueba().ResponderArchivo(sol);
    ASSERT_TRUE(MAbrirSolClick());
    ASSERT_FALSE(InterfazDePrueba().Elecciones().empty());
    EXPECT_NE(InterfazDePrueba().Elecciones().back().filtro.find("CENTRO.R??"), std::string::npos);
    EXPECT_TRUE(HaySolucion);
    EXPECT_EQ(UltimaSesion, 1);
    const RegSesion& s = ListaSesiones[0];
    EXPECT_EQ(s.linea, 0);
    EXPECT_EQ(s.grupo, 0); // stored with trailing blanks
    EXPECT_EQ(s.profesor, 0);
    EXPECT_EQ(s.posicion, 26);
    EXPECT_EQ(ListaGrupos[0].ocupacion[26], 0);
    EXPECT_EQ(ListaAulas[0].ocupacion[40], 1);
    EXPECT_EQ(NumTextosLibres, 2);
    EXPECT_EQ(ListaTextosLibres[0].franja, 6);
    EXPECT_EQ(ListaTextosLibres[0].profesor, 0);
    EXPECT_EQ(Texto(ListaTextosLibres[1].lineas[0]), "Patio");
}

TEST_F(Legado, LaSolucionDeVersion6EnPeriodosEnteros) {
    ASSERT_EQ(Leer(Escribir("CENTRO.DAT", DocumentoHastaG("ZARVIS-V6.00")).c_str()), 1);
    ASSERT_TRUE(LeerSolucion(Escribir("CENTRO.R01", SolucionHastaG("ZARVIS-V6.00")).c_str()));
    EXPECT_EQ(ListaSesiones[0].posicion, 14);
    EXPECT_EQ(ListaSesiones[0].duracion, 2);
    EXPECT_EQ(ListaSesiones[0].conexion, 12); // from its line
    EXPECT_EQ(ListaSesiones[1].posicion, -1);
    EXPECT_EQ(Texto(ComentarioSolucion), "Soluci\xF3n");
    EXPECT_EQ(NumTextosLibres, 0);
}

TEST_F(Legado, LaEleccionDeSolucionExigeElNombreYLaR) {
    ASSERT_EQ(Leer(Escribir("CENTRO.DAT", DocumentoHastaG("ZARVIS-VG.00")).c_str()), 1);
    InterfazDePrueba().ResponderArchivo(Escribir("OTRO.R01", SolucionHastaG("ZARVIS-VG.00")));
    InterfazDePrueba().Esperar("debe ser el mismo");
    EXPECT_FALSE(MAbrirSolClick());
    InterfazDePrueba().ResponderArchivo(Escribir("CENTRO.X01", SolucionHastaG("ZARVIS-VG.00")));
    InterfazDePrueba().Esperar("debe ser 'R'");
    EXPECT_FALSE(MAbrirSolClick());
    InterfazDePrueba().ResponderArchivo(Escribir("CENTRO.R02", "ZARVIS-V3.00 1\n"));
    InterfazDePrueba().Esperar("incompatible");
    EXPECT_FALSE(MAbrirSolClick());
    EXPECT_FALSE(HaySolucion);
    EXPECT_TRUE(DatosCargados);
}

TEST_F(Legado, ElAbridorLeeElDocumentoYPideLaSolucion) {
    InstalarLectorLegado();
    const std::string doc = Escribir("CENTRO.DAT", DocumentoHastaG("ZARVIS-VG.00"));
    InterfazDePrueba().ResponderArchivo(Escribir("CENTRO.R01", SolucionHastaG("ZARVIS-VG.00")));
    AbrirDocumento(doc);
    EXPECT_TRUE(DatosCargados);
    EXPECT_TRUE(HaySolucion);
    EXPECT_EQ(Texto(VersionDocumento), "ZARVIS-VG.00");
    EXPECT_EQ(ListaGrupos[0].ocupacion[26], 0);
    // The tables of the working copy follow the model.
    SentenciaSQL s = DataMod->FDConnection.Preparar("SELECT COUNT(*) FROM Prof");
    ASSERT_TRUE(s.Siguiente());
    EXPECT_GE(s.Entero(0), 2);
}

// Silent answers for the mutated files, whose message is not known beforehand.
class InterfazMuda : public InterfazUsuario {
public:
    int Mensaje(const std::string&, const std::string&, int) override {
        ++mensajes;
        return IDOK;
    }
    int mensajes = 0;
};

TEST_F(Legado, CopiasMutadasNoSalenDeLasListas) {
    const std::string bases[] = {DocumentoHastaG("ZARVIS-V8.00"), DocumentoHastaG("ZARVIS-VG.00"),
                                 DocumentoDesdeH("ZARVIS-VH.00"), DocumentoDesdeH("ZARVIS-VT.00")};
    InterfazMuda muda;
    FijarInterfaz(&muda);
    std::mt19937 azar(20240601);
    const std::string ruta = UnirRuta(carpeta_, "MUTADO.DAT");
    int leidos = 0;
    for (int k = 0; k < 400; ++k) {
        std::string d = bases[k % 4];
        // Mostly the header and the first records, where counts and lengths live.
        const int cambios = 1 + static_cast<int>(azar() % 6);
        for (int c = 0; c < cambios; ++c) {
            const std::size_t zona = azar() % 3 == 0 ? d.size() : std::min<std::size_t>(d.size(), 400);
            const std::size_t p = azar() % zona;
            if (azar() % 2 == 0)
                d[p] = static_cast<char>(azar() % 256);
            else
                d[p] = "0123456789- \n"[azar() % 13];
        }
        if (azar() % 5 == 0) d.resize(azar() % d.size());
        std::ofstream(ruta, std::ios::binary | std::ios::trunc) << d;
        if (Leer(ruta.c_str()) == 1) {
            ++leidos;
            ASSERT_TRUE(DatosCargados);
            ASSERT_LE(NumGrupos, MaxGrupos);
            ASSERT_LE(NumAsignaturas, MaxAsignaturas);
            ASSERT_LT(UltimaSesion, MaxSesiones);
            ASSERT_TRUE(nDias >= 1 && nDias <= MaxDias && nHoras >= 1 && nHoras <= MaxHoras);
        } else {
            ASSERT_FALSE(DatosCargados);
            ASSERT_EQ(NumGrupos, 0);
        }
    }
    FijarInterfaz(&InterfazDePrueba());
    EXPECT_GT(leidos, 0);
    EXPECT_GT(muda.mensajes, 0);
}

} // namespace
