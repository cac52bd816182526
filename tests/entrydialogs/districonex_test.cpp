/*
 * Builds small connection tables by hand in the global model and checks what the distribution
 * panel does to them: drags, exchanges of columns, fixing, session marks and drawing. A test fills
 * cells, numbers the blocks with NumerarCeldasConex and calls MostrarConexion before it works the
 * panel, because the panel acts on the shared ListaConexiones entry and not on a table of its own.
 * Results are read back from that same entry, as letters per row or as raw bytes when nothing may
 * change. The last test needs no model and checks only how mouse positions become rows and
 * columns.
 */
#include "entrydialogs/districonex.h"

#include "checks/asignaclav.h"
#include "checks/conexiones.h"
#include "fixtures/modelo_prueba.h"
#include "model/modelo.h"
#include "platform/medidas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int C = 7;

class DistriConexPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ModeloVacio();
        for (const char* a : {"AA", "BB", "CC", "DD", "EE", "GG", "HH", "II", "JJ"})
            NuevoNombreAsig(a);
        for (const char* p : {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"})
            NuevoProfesor(p);
        // Lines a..j (0..8); h shares its teacher with b.
        const char* profesores[] = {"P0", "P1", "P2", "P3", "P4", "P5", "P1", "P6", "P7"};
        const char* asig[] = {"AA", "BB", "CC", "DD", "EE", "GG", "HH", "II", "JJ"};
        for (int i = 0; i < 9; ++i)
            NuevaLinea(asig[i], "", profesores[i]);
    }
    void TearDown() override { RestablecerModelo(); }

    // Can be called again within a test, since the old cells are released first. One row more than
    // asked for is reserved, because the row after the last holds the block numbers: two rows of
    // 12 columns need 3 * 12 + 1 = 37 cells.
    void Tabla(int filas, int flex = 1) {
        RegConexion& r = ListaConexiones[C];
        LiberarConexion(r);
        r.flex = flex;
        r.filas = filas;
        r.columnas = 12;
        ASSERT_TRUE(ReservarCeldasConex(r, (r.filas + 1) * r.columnas + 1));
        for (int i = 0; i < (r.filas + 1) * r.columnas; ++i)
            IniciarCeldaConex(r.celdas + i);
    }
    // There is no range check. Row r.filas is valid and reaches the block numbers: En(2, 6) in a
    // table of two rows is cell 2 * 12 + 6 = 30.
    static CeldaConexion& En(int f, int k) {
        RegConexion& r = ListaConexiones[C];
        return r.celdas[f * r.columnas + k];
    }
    // Writes one cell only. A session of several columns needs one call per column, with parte
    // counting from 0 to partes - 1, and the block numbers stay out of date until
    // NumerarCeldasConex runs.
    static void Poner(int f, int k, int linea, int parte = 0, int partes = 1, int conexion = NINGUNO) {
        CeldaConexion& x = En(f, k);
        x.linea = linea;
        x.duracion = 2;
        x.parte = static_cast<int16_t>(parte);
        x.partes = static_cast<int16_t>(partes);
        x.conexion = static_cast<int16_t>(conexion);
    }
    // Columns 0..9 of a row, a line as its letter ('a' for line 0), '-' empty.
    static std::string Fila(int f) {
        std::string s;
        for (int k = 0; k < 10; ++k) {
            const int l = En(f, k).linea;
            s += l == NINGUNO ? '-' : static_cast<char>('a' + l);
        }
        return s;
    }
    // The copy includes the row of block numbers and the marks in the cells, so equal bytes mean
    // that a refused action left no trace there either.
    static std::vector<unsigned char> Bytes() {
        const RegConexion& r = ListaConexiones[C];
        const auto* p = reinterpret_cast<const unsigned char*>(r.celdas);
        return {p, p + sizeof(CeldaConexion) * (r.filas + 1) * r.columnas};
    }

    // Row 0: a b c d f f (f one session of two columns); row 1: e - g - e -,
    // where g shares its teacher with b.
    void TablaArrastre(int flex = 1) {
        Tabla(2, flex);
        for (int k = 0; k < 4; ++k)
            Poner(0, k, k);
        Poner(0, 4, 5, 0, 2);
        Poner(0, 5, 5, 1, 2);
        Poner(1, 0, 4);
        Poner(1, 2, 6);
        Poner(1, 4, 4);
        NumerarCeldasConex(C);
    }

    NucleoDistriConex panel_;
};

// Each case drags a session of row 1 in a freshly built table. An empty expected row stands for a
// refusal, where Soltar must return false and every byte must stay the same. A drop far to the
// right lands just after the last used column: from 0 to 9 the session ends in column 6, because f
// fills column 5.
TEST_F(DistriConexPrueba, ArrastresDentroDeUnaFila) {
    struct Caso {
        const char* nombre;
        int desde, hasta;
        std::string fila1; // "" when nothing may change
        int flex = 1;
        char tipo = 0;
        bool colocada = false;
    };
    const std::vector<Caso> casos = {
        {"AColumnaLibre", 0, 3, "--gee-----"},
        {"MismaColumnaCancela", 0, 0, ""},
        {"DestinoOcupado", 0, 2, ""},
        // g's teacher teaches b in row 0 at column 1.
        {"ProfesorEnOtraFila", 2, 1, ""},
        // Column 5 is in the block of column 4, where e already starts a session.
        {"ReglaDeBloque", 0, 5, ""},
        {"ReglaDeBloqueTipoB", 0, 5, "--g-ee----", 1, 'B'},
        {"TrasLaUltimaColumna", 0, 9, "--g-e-e---"},
        {"SesionColocadaNoSeArrastra", 0, 3, "", 1, 0, true},
        {"ConexionNormalSoloSelecciona", 0, 3, "", 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TablaArrastre(caso.flex);
        ListaAsignaturas[4].TIPO = caso.tipo;
        if (caso.colocada) En(1, 0).posicion = 3;
        panel_.MostrarConexion(C);
        if (caso.colocada) En(1, 0).posicion = 3; // no session marks it: keep it placed
        // Taken after MostrarConexion, which itself rewrites the session marks in the cells.
        const std::vector<unsigned char> antes = Bytes();
        const std::string fila0 = Fila(0);
        // Rows count from the top of the grid, where table row 0 is row 2, so 3 means table row 1.
        // The column is already a table column.
        panel_.IniciarArrastre(3, caso.desde);
        EXPECT_EQ(panel_.FilaActual, 1);
        const bool movida = panel_.Soltar(caso.hasta);
        EXPECT_EQ(Fila(0), fila0);
        if (caso.fila1.empty()) {
            EXPECT_FALSE(movida);
            EXPECT_EQ(Bytes(), antes);
        } else {
            EXPECT_TRUE(movida);
            EXPECT_EQ(Fila(1), caso.fila1.substr(0, 10));
        }
        EXPECT_EQ(panel_.DistribucionVigente, 0);
        ListaAsignaturas[4].TIPO = 0;
    }
}

TEST_F(DistriConexPrueba, UnaConexionNormalDentroSeMueveEnTodasLasFilas) {
    TablaArrastre();
    // h and i belong to normal connection 40 and stand in the same column of different rows.
    // Dragging h alone must carry i along.
    ListaAsignaturas[7].NCON = ListaAsignaturas[8].NCON = 40;
    Poner(0, 8, 7, 0, 1, 40);
    Poner(1, 8, 8, 0, 1, 40);
    NumerarCeldasConex(C);
    panel_.MostrarConexion(C);
    panel_.IniciarArrastre(2, 8);
    ASSERT_TRUE(panel_.Soltar(6));
    EXPECT_EQ(Fila(0), "abcdffh---");
    EXPECT_EQ(Fila(1), "e-g-e-i---");
    // The moved cells are the connection's: the block numbers follow them.
    EXPECT_EQ(En(2, 6).duracion, En(2, 4).duracion + 1);
}

TEST_F(DistriConexPrueba, OtraCombinacionPorNivelMuestraOrdenesNuevosYVuelveAEmpezar) {
    Tabla(2);
    for (int k = 0; k < 3; ++k)
        Poner(0, k, k);
    Poner(1, 0, 4);
    NumerarCeldasConex(C);
    panel_.MostrarConexion(C);
    std::vector<std::string> vistas;
    for (int i = 0; i < 5; ++i) {
        panel_.BOtra2Click(2);
        vistas.push_back(Fila(0).substr(0, 3));
    }
    // Three exchanges of the columns 0-1, 0-2 and 1-2; then the choices run
    // out and the row stays; the next press starts again with a fresh history.
    EXPECT_EQ(vistas, (std::vector<std::string>{"bac", "cab", "cba", "cba", "bca"}));
    EXPECT_EQ(Fila(1).substr(0, 3), "e--");
}

TEST_F(DistriConexPrueba, OtraCombinacionPorNivelNoCambiaLoQueNoPuede) {
    struct Caso {
        const char* nombre;
        int flex;
        int lineasFila0;
    };
    for (const Caso& caso : {Caso{"UnaSolaColumna", 1, 1}, Caso{"ConexionFijada", 2, 3}, Caso{"Normal", 0, 3}}) {
        SCOPED_TRACE(caso.nombre);
        Tabla(1, caso.flex);
        for (int k = 0; k < caso.lineasFila0; ++k)
            Poner(0, k, k);
        NumerarCeldasConex(C);
        panel_.MostrarConexion(C);
        // A single used column has nothing to exchange, and a fixed or normal connection refuses
        // the change, so all three must keep these bytes.
        const std::vector<unsigned char> antes = Bytes();
        panel_.BOtra2Click(2);
        EXPECT_EQ(Bytes(), antes);
    }
}

// No arrangement shown gives a line two sessions in one block, and a search
// that runs out leaves no refused exchange behind.
TEST_F(DistriConexPrueba, OtraCombinacionPorNivelRespetaLosBloques) {
    Tabla(2);
    Poner(0, 0, 4);
    Poner(0, 1, 0);
    // Row 0 is now e a e. Exchanging columns 1 and 2 would give e e a, with both sessions of e in
    // the block joined below.
    Poner(0, 2, 4);
    Poner(1, 0, 5, 0, 2); // f joins columns 0 and 1 into one block
    Poner(1, 1, 5, 1, 2);
    NumerarCeldasConex(C);
    panel_.MostrarConexion(C);
    for (int i = 0; i < 4; ++i) {
        panel_.BOtra2Click(2);
        SCOPED_TRACE(Fila(0));
        EXPECT_NE(Fila(0).substr(0, 2), "ee");
        EXPECT_EQ(Fila(1).substr(0, 3), "ff-");
    }
}

TEST_F(DistriConexPrueba, MarcasDeSesionesColocadasYDiaHora) {
    Tabla(2);
    Poner(0, 0, 0);
    Poner(0, 1, 1);
    NumerarCeldasConex(C);
    const int s = NuevaSesion(0);
    ListaSesiones[s].conexionFlex = C;
    ListaSesiones[s].fila = 0;
    ListaSesiones[s].columna = 0;
    ListaSesiones[s].posicion = 7;
    panel_.MostrarConexion(C);
    EXPECT_EQ(En(0, 0).posicion, 7);
    EXPECT_EQ(En(0, 0).sesion, s);
    EXPECT_EQ(En(0, 1).posicion, -1);
    // Position 7 reads as hour 4.5, that is 1 + 7 / 2. The literal is split because a hexadecimal
    // escape takes in every hex digit that follows, and the "a" would become part of it.
    EXPECT_EQ(panel_.TextoDiaHora(0, 0), "D\xED"
                                         "a: 1, Hora: 4.5");
    EXPECT_EQ(panel_.TextoDiaHora(0, 1), "");
    // A row outside the table gives an empty text.
    EXPECT_EQ(panel_.TextoDiaHora(5, 0), "");

    // Shown from its normal connection, a session of a flexible one gives no day and hour and no mark.
    ListaSesiones[s].conexion = C;
    ListaConexiones[C].flex = 0;
    panel_.MostrarConexion(C);
    EXPECT_EQ(panel_.TextoDiaHora(0, 0), "");
    MedidorFijo medidor;
    const ListaDibujo d = panel_.Dibujar(panel_.Geometria(medidor), -1, -1);
    for (const ElementoDibujo& e : d.elementos)
        EXPECT_FALSE(e.tipo == TipoElemento::Caja && e.relleno == 255 && e.conRelleno);
}

TEST_F(DistriConexPrueba, DibujoDeLaRejilla) {
    Tabla(2);
    for (int k = 0; k < 11; ++k)
        Poner(0, k, k % 2);
    ListaNombresAsig[0].COLORFONDO = 0x00FF00;
    ListaNombresAsig[0].COLORFUENT = 0x0000FF;
    ListaAsignaturas[0].NIVELCON = 1;
    NumerarCeldasConex(C);
    const int s = NuevaSesion(1);
    ListaSesiones[s].conexionFlex = C;
    ListaSesiones[s].fila = 0;
    ListaSesiones[s].columna = 1;
    // Zero is a real position, since unplaced sessions are negative, so this one must get the red
    // mark.
    ListaSesiones[s].posicion = 0;
    panel_.MostrarConexion(C);
    // One column for the level and twelve numbered ones; the two table rows start at grid row 2,
    // which makes four.
    EXPECT_EQ(panel_.ColumnasRejilla(), 13);
    EXPECT_EQ(panel_.FilasRejilla(), 4);
    MedidorFijo medidor;
    const GeometriaConex g = panel_.Geometria(medidor);
    // Here both numbers are grid coordinates: row 2, column 1 is the first cell of table row 0, as
    // the level takes column 0.
    const ListaDibujo d = panel_.Dibujar(g, 2, 1);
    std::vector<std::string> cabecera, fila;
    bool marcaRoja = false;
    const double yFila = g.Y(2) * PuntosPorPixel;
    for (std::size_t i = 0; i < d.elementos.size(); ++i) {
        const ElementoDibujo& e = d.elementos[i];
        if (e.tipo == TipoElemento::Texto && e.rect.arriba < g.Y(1) * PuntosPorPixel) cabecera.push_back(e.texto);
        if (e.tipo == TipoElemento::Texto && e.rect.arriba > yFila && e.rect.arriba < yFila + 5) {
            fila.push_back(e.texto);
            if (e.texto == "AA" && e.rect.izq < 2 * g.X(1) * PuntosPorPixel) {
                // The current cell of a flexible connection is drawn inverted.
                EXPECT_EQ(e.trazo, 0x00FF00u);
                // The element just before a text is the box behind it. It takes the font colour
                // while the text takes the background colour.
                EXPECT_EQ(d.elementos[i - 1].relleno, 0x0000FFu);
            }
        }
        if (e.tipo == TipoElemento::Caja && e.relleno == 255 && e.rect.Alto() < 1.0) marcaRoja = true;
    }
    EXPECT_EQ(cabecera.front(), " 1");
    EXPECT_EQ(cabecera[9], "10");
    EXPECT_EQ(cabecera.size(), 12u);
    // The level heads the row; the texts are cut to two characters.
    ASSERT_GE(fila.size(), 3u);
    EXPECT_EQ(fila[0], "1");
    EXPECT_EQ(fila[1], "AA");
    EXPECT_EQ(fila[2], "BB");
    EXPECT_TRUE(marcaRoja);
}

TEST_F(DistriConexPrueba, FijarYOtraCombinacion) {
    Tabla(2);
    for (int k = 0; k < 4; ++k)
        Poner(0, k, k);
    Poner(1, 0, 4);
    NumerarCeldasConex(C);
    panel_.MostrarConexion(C);
    panel_.CBFijarConexClick(true);
    EXPECT_EQ(ListaConexiones[C].flex, 2);
    const std::vector<unsigned char> antes = Bytes();
    panel_.BOtraClick(); // a fixed connection keeps its distribution
    EXPECT_EQ(Bytes(), antes);
    panel_.CBFijarConexClick(false);
    EXPECT_EQ(ListaConexiones[C].flex, 1);
    panel_.BOtraClick();
    // Once released, the connection is laid out anew and e goes from column 0 to column 3.
    EXPECT_EQ(Fila(1), "---e------");
    ListaConexiones[C].flex = 0;
    // Fixing applies only to flexible connections; a normal one stays at 0.
    panel_.CBFijarConexClick(true);
    EXPECT_EQ(ListaConexiones[C].flex, 0);
}

// A position on a border belongs to the column or row that starts there: 15.9 is still column 0
// and 16 is column 1. Left of the grid gives -1.
TEST(GeometriaConex, ColumnaYFilaBajoElRaton) {
    GeometriaConex g;
    EXPECT_EQ(g.ColumnaEn(-1), -1);
    EXPECT_EQ(g.ColumnaEn(0), 0);
    EXPECT_EQ(g.ColumnaEn(15.9), 0);
    EXPECT_EQ(g.ColumnaEn(16), 1);
    EXPECT_EQ(g.FilaEn(10), 0);
    EXPECT_EQ(g.FilaEn(17), 1);
    EXPECT_EQ(g.FilaEn(g.Y(2) + 1), 2);
    EXPECT_EQ(g.FilaEn(g.Y(3)), 3);
}

} // namespace
