/*
 * Checks a cursor over an SQLite table: moving, searching, indexes, filters, bookmarks, editing,
 * events and failures. The tests share the open cursor t_ and the connection con_ from the base
 * fixture, which holds five rows with N from 1 to 5. A typical path is to place the cursor, call
 * Editar or Insertar, write through Campo and then post, either with Grabar or by moving away.
 * Guardado then reads the same row through a second cursor, so a test can tell what is stored from
 * what is only pending in t_.
 */
#include "platform/tabladatos.h"

#include "datos_prueba.h"

#include <sqlite3.h>

namespace {

class Tabla : public TablaCincoLineas {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp returns only from that function. The macro passes
        // the return on, so Primero is not called on a table that was not prepared.
        ASSERT_NO_FATAL_FAILURE(TablaCincoLineas::SetUp());
        t_->Primero();
    }
    // The stored value of a column of the row with this N, read through its own cursor.
    std::string Guardado(int n, const char* campo) {
        // A separate, newly opened cursor leaves the position and pending edit of t_ alone and
        // sees only what has reached the database.
        TablaDatos otra(con_, "Asig");
        EXPECT_TRUE(otra.Abrir());
        // The marker keeps a missing row apart from a row whose column is empty.
        if (!otra.Localizar("N", std::to_string(n))) return "<sin fila>";
        return otra.Campo(campo).Texto();
    }
};

TEST_F(Tabla, RecorridoConInicioYFin) {
    std::vector<int> adelante, atras;
    // Fin turns true when a step is tried beyond the last row, not on reaching it. That is why row
    // 5 is still visited and NumFila is still 5 after the loop; Inicio mirrors this going
    // backwards.
    for (t_->Primero(); !t_->Fin(); t_->Siguiente())
        adelante.push_back(static_cast<int>(t_->Campo("n").Entero()));
    EXPECT_EQ(adelante, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(t_->NumFila(), 5);
    for (t_->Ultimo(); !t_->Inicio(); t_->Anterior())
        atras.push_back(static_cast<int>(t_->Campo("N").Entero()));
    EXPECT_EQ(atras, (std::vector<int>{5, 4, 3, 2, 1}));
    // Desplazar returns the rows really moved. From row 1, three steps reach row 4; of the next
    // ten only one is possible, to row 5, and the shortfall sets Fin.
    EXPECT_EQ(t_->Desplazar(3), 3);
    EXPECT_EQ(t_->NumFila(), 4);
    EXPECT_EQ(t_->Desplazar(10), 1);
    EXPECT_TRUE(t_->Fin());
    EXPECT_TRUE(t_->IrAFila(2));
    EXPECT_EQ(t_->Campo("ASIG").Texto(), "LEN");
    // Row positions count from 1, and one out of range is refused without moving the cursor.
    EXPECT_FALSE(t_->IrAFila(9));
    EXPECT_EQ(t_->NumFila(), 2);
}

TEST_F(Tabla, TablaVaciaYCampoInexistente) {
    TablaDatos vacia(con_, "Asig");
    // The table still has its five rows; the filter alone makes the view empty. An empty view is
    // at both ends at once, has row number 0, and refuses to move or delete.
    vacia.FijarFiltro(FiltroDatos::Igual("ASIG", "nada"));
    vacia.FijarFiltrado(true);
    ASSERT_TRUE(vacia.Abrir());
    EXPECT_TRUE(vacia.Vacia());
    EXPECT_TRUE(vacia.Inicio() && vacia.Fin());
    EXPECT_EQ(vacia.NumFila(), 0);
    EXPECT_FALSE(vacia.Siguiente());
    EXPECT_EQ(vacia.Campo("ASIG").Texto(), "");
    EXPECT_FALSE(vacia.Borrar());

    // Campo gives a usable reference even for an unknown name, so callers need no null check;
    // BuscarCampo is the one that returns nullptr.
    CampoDatos& falta = t_->Campo("NOEXISTE");
    EXPECT_FALSE(falta.Existe());
    EXPECT_EQ(falta.Texto(), "");
    // Writing outside an edit is refused as well, so the row is put in edit state first. The
    // refusal below can then only come from the missing field.
    t_->Editar();
    EXPECT_FALSE(falta.PonerTexto("x"));
    EXPECT_NE(t_->UltimoError().find("NOEXISTE"), std::string::npos);
    EXPECT_EQ(t_->BuscarCampo("noexiste"), nullptr);
    EXPECT_EQ(t_->BuscarCampo("asig"), &t_->Campo("ASIG"));
}

TEST_F(Tabla, ErroresDeAperturaNoSonSql) {
    // The whole string is looked up as one table name, so it ends as a missing table and none of
    // it runs as SQL. The last check of the test confirms that Asig is still there.
    TablaDatos sinTabla(con_, "Asig; DROP TABLE Asig");
    EXPECT_FALSE(sinTabla.Abrir());
    EXPECT_NE(sinTabla.UltimoError().find("No existe la tabla"), std::string::npos);
    TablaDatos malIndice(con_, "Asig", "N;NADA:D");
    EXPECT_FALSE(malIndice.Abrir());
    EXPECT_FALSE(malIndice.Abierta());
    // One unknown field rejects the whole index, although PROF is valid, and the previous index
    // stays in force.
    EXPECT_FALSE(t_->FijarIndice("PROF;XX"));
    EXPECT_EQ(t_->Indice(), "N");
    EXPECT_TRUE(con_.ExisteTabla("ASIG"));
}

TEST_F(Tabla, IndiceDeVariosCamposConSentido) {
    t_->IrAFila(3); // N 3
    // Index fields are separated by ";" and ":D" makes one descending. PROF runs from P3 down to
    // P1, while ASIG still ascends among rows with the same PROF.
    ASSERT_TRUE(t_->FijarIndice("PROF:D;ASIG"));
    EXPECT_EQ(Numeros(*t_), (std::vector<int>{5, 2, 3, 4, 1})); // P3; P2 LEN, MAT; P1 ING, MAT
    // This also relies on Numeros leaving the cursor where it was.
    EXPECT_EQ(t_->Campo("N").Entero(), 3);                      // the current row stays current
    ASSERT_TRUE(t_->FijarIndice("ASIG;N:D"));
    EXPECT_EQ(Numeros(*t_), (std::vector<int>{4, 2, 3, 1, 5})); // "mat" sorts after upper case
    // With ":N" the case is ignored, so "MAT" and "mat" tie and N descending decides among them:
    // 5, 3, 1. In the index before, row 5 came last on its own.
    ASSERT_TRUE(t_->FijarIndice("ASIG:N;N:D"));
    EXPECT_EQ(Numeros(*t_), (std::vector<int>{4, 2, 5, 3, 1}));
    ASSERT_TRUE(t_->FijarIndice(""));
    EXPECT_EQ(Numeros(*t_), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Tabla, LocalizarDejaElCursorSiNoEncuentra) {
    t_->IrAFila(2);
    EXPECT_FALSE(t_->Localizar("ASIG", "FIS"));
    EXPECT_EQ(t_->NumFila(), 2);
    // The values must match in one and the same row: MAT exists, but not with P9. A failed search
    // leaves the cursor on row 2.
    EXPECT_FALSE(t_->LocalizarCampos({"ASIG", "PROF"}, {"MAT", "P9"}));
    EXPECT_EQ(t_->NumFila(), 2);
    ASSERT_TRUE(t_->LocalizarCampos({"asig", "prof"}, {"MAT", "P2"}));
    EXPECT_EQ(t_->Campo("N").Entero(), 3);
    // Walking the rows with equal keys.
    std::vector<int> encontrados;
    // With these options "MAT" also finds the "mat" of row 5.
    OpcionesBusqueda op{true, false, false};
    for (bool hay = t_->Localizar("ASIG", "MAT", op); hay; hay = t_->Localizar("ASIG", "MAT", op)) {
        encontrados.push_back(static_cast<int>(t_->Campo("N").Entero()));
        // The first search starts at the top and later ones go on from the current row. Without
        // this change the loop would find row 1 for ever.
        op.desdeActual = true;
    }
    EXPECT_EQ(encontrados, (std::vector<int>{1, 3, 5}));
    // "p" matches "P1" as a part of the value and without regard to case. The cursor was on row 5,
    // whose P3 would match too, so the result N 1 shows that the search began at the top.
    EXPECT_TRUE(t_->Localizar("PROF", "p", {true, true, false}));
    EXPECT_EQ(t_->Campo("N").Entero(), 1);
    ASSERT_TRUE(t_->FijarIndice("ASIG;N"));
    // One value is enough for an index of two fields: it is compared with the leading field, ASIG.
    EXPECT_TRUE(t_->BuscarClave({"ING"}));
    EXPECT_EQ(t_->Campo("N").Entero(), 4);
    EXPECT_FALSE(t_->BuscarClave({"FIS"}));
    EXPECT_EQ(t_->Campo("N").Entero(), 4);
    EXPECT_FALSE(t_->Localizar("NADA", "x"));
    EXPECT_FALSE(t_->UltimoError().empty());
}

TEST_F(Tabla, MarcadoresSobrevivenAlBorrado) {
    t_->IrAFila(2);
    Marcador dos = t_->MarcadorActual();
    t_->IrAFila(4);
    Marcador cuatro = t_->MarcadorActual();
    t_->IrAFila(1);
    Marcador uno = t_->MarcadorActual();
    t_->IrAFila(3);
    // Row 3 goes before row 1, so position 1 still means N 1 afterwards. Rows 2, 4 and 5 remain,
    // which puts N 4 at position 2: a bookmark follows its row, not its position.
    ASSERT_TRUE(t_->Borrar());
    t_->IrAFila(1);
    ASSERT_TRUE(t_->Borrar());
    EXPECT_FALSE(t_->MarcadorValido(uno));
    EXPECT_FALSE(t_->IrAMarcador(uno));
    ASSERT_TRUE(t_->IrAMarcador(cuatro));
    EXPECT_EQ(t_->Campo("N").Entero(), 4);
    ASSERT_TRUE(t_->IrAMarcador(dos));
    EXPECT_EQ(t_->Campo("N").Entero(), 2);
    std::vector<Marcador> lista = {cuatro, uno, dos};
    // Bookmarks are sorted by the current index, and one whose row is gone goes last. Reversing
    // the index below swaps the two valid ones, but "uno" stays at the end.
    t_->OrdenarMarcadores(lista);
    EXPECT_EQ(lista, (std::vector<Marcador>{dos, cuatro, uno}));
    t_->FijarIndice("N:D");
    t_->OrdenarMarcadores(lista);
    EXPECT_EQ(lista, (std::vector<Marcador>{cuatro, dos, uno}));
}

TEST_F(Tabla, GrabarEscribeAlMomentoYTomaSuSitio) {
    t_->IrAFila(1);
    ASSERT_TRUE(t_->Editar());
    t_->Campo("PROF").PonerTexto("Jos\xe9");
    t_->Campo("N").PonerTexto("9");
    EXPECT_TRUE(t_->Modificada());
    EXPECT_EQ(Guardado(1, "PROF"), "P1"); // not yet written
    ASSERT_TRUE(t_->Grabar());
    EXPECT_EQ(t_->Estado(), EstadoTabla::Navegacion);
    // The row has to be looked up by its new N, because the edit changed the very column Guardado
    // searches by.
    EXPECT_EQ(Guardado(9, "PROF"), "Jos\xe9");
    EXPECT_EQ(t_->NumFila(), 5); // it moved to its place in the index and stays current
    EXPECT_EQ(t_->Campo("N").Entero(), 9);
    EXPECT_EQ(t_->Campo("N").TextoUtf8(), "9");
    EXPECT_EQ(t_->Campo("NOTA").Texto(), ""); // defaults come back from the table
}

TEST_F(Tabla, MoverseGrabaLaFilaEditadaYCancelarLaDeja) {
    t_->IrAFila(2);
    t_->Editar();
    t_->Campo("GRUP").PonerTexto("2C");
    // The move posts the pending edit before it leaves the row, with no call to Grabar.
    ASSERT_TRUE(t_->Siguiente());
    EXPECT_EQ(Guardado(2, "GRUP"), "2C");
    EXPECT_EQ(t_->Campo("N").Entero(), 3);
    t_->Editar();
    t_->Campo("GRUP").PonerTexto("XX");
    t_->Cancelar();
    EXPECT_EQ(t_->Campo("GRUP").Texto(), "1B");
    EXPECT_EQ(Guardado(3, "GRUP"), "1B");
    // Writing a field outside edit state is refused.
    EXPECT_FALSE(t_->Campo("GRUP").PonerTexto("YY"));
    EXPECT_EQ(t_->Campo("GRUP").Texto(), "1B");
}

// Renumbering as the data-entry window does it: edits posted by the walk itself.
TEST_F(Tabla, RenumerarRecorriendoYEditando) {
    // This order is 4, 2, 3, 1, 5 by N. AULAN takes 1 to 5 along it and is not part of the index,
    // so posting it cannot move a row during the walk.
    ASSERT_TRUE(t_->FijarIndice("ASIG;N:D"));
    std::vector<std::string> antes;
    int i = 0;
    t_->DesactivarControles();
    for (t_->Primero(); !t_->Fin(); t_->Siguiente()) {
        antes.push_back(t_->Campo("ASIG").Texto() + t_->Campo("PROF").Texto());
        ASSERT_TRUE(t_->Editar());
        t_->Campo("AULAN").PonerEntero(++i);
    }
    // N belongs to the old index, so rewriting it there could move rows under the walk. Ordered by
    // AULAN they stay put while N is copied. The first post gives old row 4 the N 1 while old row
    // 1 still has it, so the column must accept passing duplicates.
    ASSERT_TRUE(t_->FijarIndice("AULAN"));
    for (t_->Primero(); !t_->Fin(); t_->Siguiente()) {
        t_->Editar();
        t_->Campo("N").PonerEntero(t_->Campo("AULAN").Entero());
    }
    ASSERT_TRUE(t_->FijarIndice("N"));
    t_->ActivarControles();
    EXPECT_EQ(t_->Estado(), EstadoTabla::Navegacion);
    std::vector<std::string> despues;
    for (t_->Primero(); !t_->Fin(); t_->Siguiente())
        despues.push_back(t_->Campo("ASIG").Texto() + t_->Campo("PROF").Texto());
    EXPECT_EQ(Numeros(*t_), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(antes.front(), "INGP1");
    EXPECT_EQ(Guardado(5, "ASIG"), "mat");
}

TEST_F(Tabla, InsertarAntesDeLaFilaActualYAnadirAlFinal) {
    t_->IrAFila(3);
    ASSERT_TRUE(t_->Insertar());
    EXPECT_EQ(t_->Estado(), EstadoTabla::Insercion);
    EXPECT_EQ(t_->NumFila(), 3);
    // The view counts the pending row, which takes position 3 ahead of the row that was current;
    // NumRegistros counts stored rows only.
    EXPECT_EQ(t_->NumFilasVista(), 6);
    EXPECT_EQ(t_->NumRegistros(), 5);
    // Left untouched, moving away drops it.
    ASSERT_TRUE(t_->Primero());
    EXPECT_EQ(t_->NumRegistros(), 5);
    ASSERT_TRUE(t_->Anadir());
    EXPECT_EQ(t_->NumFila(), 6);
    t_->Campo("N").PonerEntero(0);
    t_->Campo("ASIG").PonerTexto("FIS");
    ASSERT_TRUE(t_->Grabar());
    // Added at position 6, the row moves to the front once posted, since N 0 sorts first.
    EXPECT_EQ(t_->NumFila(), 1);
    EXPECT_EQ(Numeros(*t_), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(t_->Insertar());
    // Cancelling returns to the row that was current before the insertion.
    t_->Cancelar();
    EXPECT_EQ(t_->Campo("N").Entero(), 0);
}

TEST_F(Tabla, FilaQueDejaDePasarElFiltroSaleDeLaVista) {
    t_->FijarFiltro(FiltroDatos::Igual("ASIG", "MAT"));
    t_->FijarFiltrado(true);
    EXPECT_EQ(Numeros(*t_), (std::vector<int>{1, 3}));
    t_->Editar();
    t_->Campo("ASIG").PonerTexto("LEN");
    // Row 1 now holds LEN and no longer passes the filter, so it leaves the view and the cursor
    // falls on the next row, N 3.
    ASSERT_TRUE(t_->Grabar());
    EXPECT_EQ(Numeros(*t_), (std::vector<int>{3}));
    EXPECT_EQ(t_->Campo("N").Entero(), 3);
}

TEST_F(Tabla, AbortoSilenciosoAntesDeGrabarDejaLaEdicion) {
    int despues = 0;
    t_->AntesDeGrabar = [](TablaDatos& t) {
        if (t.Campo("PROF").Texto() == "NO") AbortarEnSilencio();
    };
    t_->DespuesDeGrabar = [&](TablaDatos&) { ++despues; };
    t_->IrAFila(2);
    t_->Editar();
    t_->Campo("PROF").PonerTexto("NO");
    EXPECT_FALSE(t_->Grabar());
    EXPECT_TRUE(t_->Abortada());
    // A silent abort leaves no error text, so a caller must ask Abortada to tell it from a failure
    // worth showing.
    EXPECT_TRUE(t_->UltimoError().empty());
    EXPECT_EQ(t_->Estado(), EstadoTabla::Edicion);
    EXPECT_EQ(t_->Campo("PROF").Texto(), "NO");
    EXPECT_EQ(Guardado(2, "PROF"), "P2");
    // A move is refused too, and the cursor stays on the row.
    EXPECT_FALSE(t_->Siguiente());
    EXPECT_EQ(t_->NumFila(), 2);
    t_->Campo("PROF").PonerTexto("SI");
    EXPECT_TRUE(t_->Siguiente());
    EXPECT_EQ(Guardado(2, "PROF"), "SI");
    // The refused Grabar and the refused move did not run DespuesDeGrabar; only the post made by
    // the last Siguiente did.
    EXPECT_EQ(despues, 1);
}

TEST_F(Tabla, AbortoAntesDeBorrarConservaLaFila) {
    int despues = 0;
    t_->AntesDeBorrar = [](TablaDatos& t) {
        if (t.Campo("ASIG").Texto() == "LEN") AbortarEnSilencio();
    };
    t_->DespuesDeBorrar = [&](TablaDatos&) { ++despues; };
    t_->IrAFila(2);
    EXPECT_FALSE(t_->Borrar());
    EXPECT_TRUE(t_->Abortada());
    EXPECT_EQ(t_->NumRegistros(), 5);
    EXPECT_EQ(Guardado(2, "ASIG"), "LEN");
    t_->Siguiente();
    EXPECT_TRUE(t_->Borrar());
    EXPECT_EQ(t_->Campo("N").Entero(), 4); // the next row becomes current
    EXPECT_EQ(Guardado(3, "ASIG"), "<sin fila>");
    EXPECT_EQ(despues, 1);
}

TEST_F(Tabla, ReglaDeNuevaFilaRellenaGrabaOLaDescarta) {
    int libres = 1;
    t_->AlNuevoRegistro = [&](TablaDatos& t) {
        if (libres == 0) {
            // Moving off a row nobody has changed drops it, so a rule can refuse this way and
            // Anadir still returns true.
            t.Primero(); // no room: the new row is dropped without a message
            return;
        }
        --libres;
        // NumRegistros leaves out the row being inserted: 5 stored rows give N 6.
        t.Campo("N").PonerEntero(t.NumRegistros() + 1);
        t.Campo("ASIG").PonerTexto(".");
        EXPECT_TRUE(t.Grabar());
    };
    // The rule has already posted the row when Insertar returns, so the caller finds the table in
    // navigation state and must not assume an insertion is open.
    ASSERT_TRUE(t_->Insertar());
    EXPECT_EQ(t_->Estado(), EstadoTabla::Navegacion);
    EXPECT_EQ(t_->Campo("N").Entero(), 6);
    EXPECT_EQ(Guardado(6, "ASIG"), ".");
    ASSERT_TRUE(t_->Anadir());
    EXPECT_EQ(t_->Estado(), EstadoTabla::Navegacion);
    EXPECT_EQ(t_->NumRegistros(), 6);
    EXPECT_EQ(t_->NumFila(), 1);
    // A refusal by abort cancels the insertion and says so.
    t_->AlNuevoRegistro = [](TablaDatos&) { AbortarEnSilencio(); };
    EXPECT_FALSE(t_->Anadir());
    EXPECT_TRUE(t_->Abortada());
    EXPECT_EQ(t_->Estado(), EstadoTabla::Navegacion);
    EXPECT_EQ(t_->NumRegistros(), 6);
}

TEST_F(Tabla, LoQueRellenaLaReglaNoCuentaComoCambio) {
    t_->AlNuevoRegistro = [](TablaDatos& t) { t.Campo("ASIG").PonerTexto("."); };
    ASSERT_TRUE(t_->Anadir());
    // Values written by the rule do not mark the row as changed, so leaving it drops it. The
    // user's own change to N further down makes the same move post it.
    EXPECT_FALSE(t_->Modificada());
    EXPECT_EQ(t_->Campo("ASIG").Texto(), ".");
    t_->Primero();
    EXPECT_EQ(t_->NumRegistros(), 5);
    ASSERT_TRUE(t_->Anadir());
    t_->Campo("N").PonerEntero(7);
    t_->Primero();
    EXPECT_EQ(t_->NumRegistros(), 6);
    EXPECT_EQ(Guardado(7, "ASIG"), "."); // posted with what the rule filled in
}

TEST_F(Tabla, AvisosDeCambioYControlesDesactivados) {
    std::vector<std::string> avisos;
    bool modificadaAlAvisar = false;
    int id = t_->ObservarCambios([&](const CampoDatos* c) {
        // A null field means the notice concerns the row as a whole. Siguiente, Editar and Grabar
        // give one each, and the write to PROF gives one with its name.
        avisos.push_back(c ? c->Nombre() : "-");
        if (c) modificadaAlAvisar = t_->Modificada();
    });
    int movidas = 0;
    t_->DespuesDeMover = [&](TablaDatos&) { ++movidas; };
    t_->Siguiente();
    t_->Editar();
    t_->Campo("PROF").PonerTexto("X");
    t_->Grabar();
    EXPECT_EQ(avisos, (std::vector<std::string>{"-", "-", "PROF", "-"}));
    EXPECT_TRUE(modificadaAlAvisar);
    avisos.clear();
    t_->DesactivarControles();
    // The calls nest: the first ActivarControles still holds notices back, and the second sends a
    // single one for the whole walk.
    t_->DesactivarControles();
    for (t_->Primero(); !t_->Fin(); t_->Siguiente()) {
    }
    t_->ActivarControles();
    EXPECT_TRUE(avisos.empty());
    t_->ActivarControles();
    EXPECT_EQ(avisos, (std::vector<std::string>{"-"}));
    // One move came from the earlier Siguiente and at least five from walking the five rows.
    EXPECT_GE(movidas, 6); // the events run while controls are disabled
    t_->DejarDeObservar(id);
    t_->Primero();
    EXPECT_EQ(avisos.size(), 1u);
}

// Handlers nest inside the layer's own operations: a data-change handler that
// completes and posts the row, and a new-row rule that posts and edits again.
TEST_F(Tabla, ManejadoresAnidadosEnLasOperaciones) {
    int cambios = 0;
    t_->ObservarCambios([&](const CampoDatos* c) {
        // Writing GRUP and posting both send notices back into this same handler. The checks on
        // the name and the null field stop it from calling itself without end.
        if (!c || c->Nombre() != "ASIG" || !t_->Modificada()) return;
        ++cambios;
        t_->Campo("GRUP").PonerTexto("de " + c->Texto());
        EXPECT_TRUE(t_->Grabar());
    });
    t_->IrAFila(4);
    t_->Editar();
    // The handler has posted the row before PonerTexto returns, so the write must cope with the
    // edit having ended beneath it and still report success.
    EXPECT_TRUE(t_->Campo("ASIG").PonerTexto("QUI"));
    EXPECT_EQ(cambios, 1);
    EXPECT_EQ(t_->Estado(), EstadoTabla::Navegacion);
    EXPECT_EQ(Guardado(4, "GRUP"), "de QUI");
    EXPECT_TRUE(t_->Grabar()); // nothing left to post
    t_->AlNuevoRegistro = [](TablaDatos& t) {
        t.Campo("N").PonerEntero(40);
        EXPECT_TRUE(t.Grabar());
        EXPECT_TRUE(t.Editar());
    };
    ASSERT_TRUE(t_->Anadir());
    // Anadir keeps the state the rule left behind, here a new edit of the row just posted.
    EXPECT_EQ(t_->Estado(), EstadoTabla::Edicion);
    EXPECT_EQ(t_->Campo("N").Entero(), 40);
    EXPECT_EQ(Guardado(40, "N"), "40");
}

TEST_F(Tabla, DosCursoresSeVenTrasRefrescar) {
    TablaDatos otra(con_, "asig", "N");
    ASSERT_TRUE(otra.Abrir());
    AnadirLineas(*t_, {{6, "FIS", "P1", "2A"}});
    // Each cursor keeps its own list of rows, so the row added through t_ is not seen here until
    // Refrescar.
    EXPECT_EQ(otra.NumRegistros(), 5);
    otra.Ultimo();
    ASSERT_TRUE(otra.Refrescar());
    EXPECT_EQ(otra.NumRegistros(), 6);
    EXPECT_EQ(otra.Campo("N").Entero(), 5); // still on its row
    otra.Ultimo();
    ASSERT_TRUE(otra.Borrar());
    t_->Ultimo();
    t_->Editar();
    t_->Campo("ASIG").PonerTexto("QUI");
    EXPECT_FALSE(t_->Grabar()); // the row is gone: a clear error, still editing
    EXPECT_NE(t_->UltimoError().find("ya no existe"), std::string::npos);
    EXPECT_EQ(t_->Estado(), EstadoTabla::Edicion);
    t_->Cancelar();
    ASSERT_TRUE(t_->Refrescar());
    EXPECT_EQ(t_->NumRegistros(), 5);
}

TEST_F(Tabla, VaciarBorraTambienLoFiltrado) {
    TablaDatos otra(con_, "Asig");
    ASSERT_TRUE(otra.Abrir());
    t_->FijarFiltro(FiltroDatos::Igual("ASIG", "MAT"));
    t_->FijarFiltrado(true);
    // The filter shows only rows 1 and 3, yet the whole table is emptied, as the unfiltered cursor
    // confirms.
    ASSERT_TRUE(t_->Vaciar());
    EXPECT_TRUE(t_->Abierta());
    EXPECT_TRUE(t_->Vacia());
    EXPECT_TRUE(otra.Vacia()); // cursors on the emptied table follow
    TablaDatos cerrada(con_, "Asig");
    AnadirLineas(otra, {{1, "A", "P", "G"}});
    // A cursor that was never opened can empty the table too, and it stays closed.
    ASSERT_TRUE(cerrada.Vaciar());
    EXPECT_FALSE(cerrada.Abierta());
    EXPECT_TRUE(otra.Vacia());
    TablaDatos falta(con_, "NoEsta");
    EXPECT_FALSE(falta.Vaciar());
    EXPECT_FALSE(falta.UltimoError().empty());
}

TEST_F(Tabla, CamposFijosConEtiquetas) {
    TablaDatos lista(con_, "Asig", "ASIG");
    lista.FijarCamposFijos({"ASIG", "PROF", "N"});
    // With fixed fields the field objects exist before Abrir, so labels and visibility can be set
    // early and survive the opening. Opening adds the type and size.
    lista.Campo("ASIG").FijarEtiqueta("Abrev");
    lista.Campo("N").FijarVisible(false);
    ASSERT_TRUE(lista.Abrir()) << lista.UltimoError();
    ASSERT_EQ(lista.NumCampos(), 3);
    // Positions follow the fixed list, and GRUP, which is not in it, cannot be found even though
    // the table has it.
    EXPECT_EQ(lista.Campo(0).Nombre(), "ASIG");
    EXPECT_EQ(lista.Campo(0).Etiqueta(), "Abrev");
    EXPECT_EQ(lista.Campo(0).Tamano(), 10);
    EXPECT_EQ(lista.Campo(2).Tipo(), TipoCampo::Entero);
    EXPECT_FALSE(lista.Campo("n").Visible());
    EXPECT_EQ(lista.BuscarCampo("GRUP"), nullptr);
    CampoDatos* prof = &lista.Campo("PROF");
    lista.Cerrar();
    ASSERT_TRUE(lista.Abrir());
    EXPECT_EQ(&lista.Campo("PROF"), prof); // fields keep their identity across a reopen
    TablaDatos mala(con_, "Asig");
    mala.FijarCamposFijos({"ASIG", "NADA"});
    EXPECT_FALSE(mala.Abrir());
}

TEST_F(Tabla, ValoresPorTipo) {
    t_->Primero();
    t_->Editar();
    // The explicit length is needed because the first byte is NUL; built from the plain literal,
    // the string would be empty.
    const std::string blob("\0\x01\xff", 3);
    t_->Campo("CUAD").PonerBlob(blob);
    t_->Campo("AULAN").PonerTexto(" 29998 ");
    t_->Campo("ID").PonerTexto("");
    ASSERT_TRUE(t_->Grabar());
    EXPECT_EQ(t_->Campo("CUAD").Blob(), blob);
    // The text is trimmed and stored as the column's type, so it comes back as an integer and not
    // as the string typed.
    EXPECT_EQ(t_->Campo("AULAN").Valor().tipo, TipoValor::Entero);
    EXPECT_EQ(t_->Campo("AULAN").Entero(), 29998);
    EXPECT_TRUE(t_->Campo("ID").EsNulo());
    EXPECT_EQ(t_->Campo("ASIG").Entero(), 0);
    EXPECT_DOUBLE_EQ(ValorDatos::DeTexto("2.5").Real(), 2.5);
    // Reading a real as an integer rounds instead of cutting: 2.5 gives 3.
    EXPECT_EQ(ValorDatos::DeTexto("2.5").Entero(), 3);
    EXPECT_EQ(ValorDatos::DeReal(4).Texto(), "4");
    EXPECT_EQ(ValorDatos::DeTextoUtf8("\xe2\x82\xac").Texto(), "?"); // no Latin-1 form
}

TEST_F(Tabla, RestriccionDevuelveErrorYSigueEditando) {
    t_->Editar();
    // An explicit null is sent as such and breaks the column's constraint. The edit stays open, so
    // correcting the value and posting again is enough.
    t_->Campo("NOTA").PonerNulo();
    EXPECT_FALSE(t_->Grabar());
    EXPECT_NE(t_->UltimoError().find("falta un dato obligatorio en Asig.NOTA"), std::string::npos) << t_->UltimoError();
    EXPECT_EQ(t_->Estado(), EstadoTabla::Edicion);
    t_->Campo("NOTA").PonerTexto("bien");
    EXPECT_TRUE(t_->Grabar());
}

TEST_F(Tabla, BaseDeSoloLecturaDaErrorClaro) {
    // This SQLite setting makes the connection refuse writes while reads go on working.
    ASSERT_TRUE(con_.Ejecutar("PRAGMA query_only=1"));
    t_->Editar();
    t_->Campo("PROF").PonerTexto("X");
    EXPECT_FALSE(t_->Grabar());
    EXPECT_FALSE(t_->UltimoError().empty());
    EXPECT_EQ(t_->Estado(), EstadoTabla::Edicion);
    EXPECT_FALSE(t_->Siguiente());
    // The pending edit is dropped first, so that the refusal of Borrar concerns the deletion
    // itself.
    t_->Cancelar();
    EXPECT_FALSE(t_->Borrar());
    EXPECT_EQ(t_->NumRegistros(), 5);
    EXPECT_FALSE(t_->Vaciar());
    EXPECT_EQ(t_->NumRegistros(), 5);
}

TEST_F(Tabla, BaseBloqueadaPorOtroProcesoDaError) {
    ConexionSQLite otra(con_.Ruta());
    ASSERT_TRUE(otra.Abrir());
    ASSERT_TRUE(otra.Ejecutar("BEGIN EXCLUSIVE"));
    // The lock is released only further down in this same thread, so waiting longer could not
    // help; the short wait just brings the error sooner.
    con_.FijarEspera(20);
    t_->Editar();
    t_->Campo("PROF").PonerTexto("X");
    EXPECT_FALSE(t_->Grabar());
    EXPECT_NE(t_->UltimoError().find("otro programa est\xE1 usando la base de datos"), std::string::npos)
        << t_->UltimoError();
    EXPECT_EQ(t_->Estado(), EstadoTabla::Edicion);
    ASSERT_TRUE(otra.Ejecutar("COMMIT"));
    EXPECT_TRUE(t_->Grabar());
}

TEST_F(Tabla, CerrarLaConexionCierraSusTablasYGrabaLaEdicion) {
    t_->Editar();
    t_->Campo("PROF").PonerTexto("Z");
    std::string ruta = con_.Ruta();
    // Changing the path posts the pending edit to the old file, then closes the connection and its
    // tables. The cursor object stays usable: back on the old path it opens again and finds "Z".
    con_.FijarRuta(UnirRuta(NuevaCarpetaPrueba("otra"), "otra.db"));
    EXPECT_FALSE(t_->Abierta());
    EXPECT_FALSE(con_.Abierta());
    EXPECT_FALSE(t_->Abrir()); // the new file does not exist
    con_.FijarRuta(ruta);
    ASSERT_TRUE(t_->Abrir());
    EXPECT_EQ(t_->Campo("PROF").Texto(), "Z");
}

} // namespace
