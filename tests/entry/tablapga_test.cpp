// The teacher-group-subject cross table of the data-entry core, without a
// window: cells of lines, the panel's writes, "Otra Asig." and "Nueva
// Asig.", the drag, and cut, copy, paste and delete of one line.
#include "marco_prueba.h"

#include "model/modelo.h"
#include "model/textos.h"
#include "platform/tabladatos.h"

#include <algorithm>
#include <map>

namespace {

class NucleoPGAPrueba : public NucleoMarcoDatos {
public:
    using NucleoMarcoDatos::NucleoMarcoDatos;
    std::map<std::string, bool> Comandos;
    int Mostradas = 0;
    void HabilitarEdicion(const char* comando, bool activo) override { Comandos[comando] = activo; }

protected:
    void MostrarCeldaPGA(int, int) override { ++Mostradas; }
};

class TablaPGA : public PruebaMarco {
protected:
    void Abrir(const ConstructorDocumento& d) {
        d.CargarEnModelo();
        DatosCargados = 1;
        auto* n = new NucleoPGAPrueba(0);
        marco_.reset(n);
        m_ = n;
        m_->CambiarPagina(TabPGA);
    }
    // Row or column of an entity by its abbreviation on the axis of its kind.
    int En(char tipo, const std::string& abrev) const {
        const EjePGA& e = static_cast<const NucleoPGA*>(m_)->EjeDeTipo(tipo);
        auto it = std::find(e.textos.begin(), e.textos.end(), abrev);
        return it == e.textos.end() ? 0 : static_cast<int>(it - e.textos.begin()) + 1;
    }
    std::string Celda(const std::string& fila, const std::string& columna) const {
        return m_->TextoCeldaPGA(En(m_->TipoFilasPGA, fila), En(m_->TipoColumnasPGA, columna));
    }
    void Actual(const std::string& fila, const std::string& columna) {
        m_->FilaPGA = En(m_->TipoFilasPGA, fila);
        m_->ColumnaPGA = En(m_->TipoColumnasPGA, columna);
    }
    int LineaActual() const { return m_->LineaCeldaPGA(m_->FilaPGA, m_->ColumnaPGA); }
    // The live lines of the model as "ASIG|GRUP|PROF|AULA0|NHORAS|SESI", sorted.
    static std::vector<std::string> Lineas() {
        std::vector<std::string> r;
        for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas); ++i) {
            const RegAsignatura& a = ListaAsignaturas[i];
            if (a.id == i)
                r.push_back(std::string(a.ASIG) + "|" + a.GRUP + "|" + a.PROF + "|" + a.AULA0 + "|" + a.NHORAS + "|" +
                            a.SESI);
        }
        std::sort(r.begin(), r.end());
        return r;
    }
    NucleoPGAPrueba* m_ = nullptr;
};

TEST_F(TablaPGA, LaCeldaDeUnProfesorYUnGrupoMuestraLaAsignaturaDeSuLineaEnCadaDisposicion) {
    Abrir(EscuelaMarco());
    EXPECT_EQ(m_->TipoFilasPGA, 'P');
    EXPECT_EQ(m_->TipoColumnasPGA, 'G');
    EXPECT_EQ(m_->FilasPGA(), 3);
    EXPECT_EQ(m_->ColumnasPGA(), 2);
    EXPECT_EQ(m_->EjeAsigPGA.Cuenta(), 2);
    EXPECT_EQ(Celda("ANA", "1A"), "MAT");
    EXPECT_EQ(Celda("ANA", "1B"), "MAT");
    EXPECT_EQ(Celda("LUIS", "1A"), "LEN");
    EXPECT_EQ(Celda("EVA", "1B"), "LEN");
    EXPECT_EQ(Celda("LUIS", "1B"), "");
    EXPECT_EQ(m_->TituloColumnaPGA(En('G', "1B")), "1B");
    EXPECT_EQ(m_->TituloFilaPGA(En('P', "EVA")), "EVA");
    // Nothing is enabled that the empty clipboard cannot do.
    EXPECT_FALSE(m_->Comandos["MPegar"]);
    EXPECT_FALSE(m_->Comandos["MSuprimirLinea"]);

    // Subjects in rows: the cells show the teacher.
    EXPECT_TRUE(m_->ElegirFilasPGA('A'));
    EXPECT_EQ(Celda("MAT", "1B"), "ANA");
    EXPECT_EQ(Celda("LEN", "1B"), "EVA");
    // Groups in rows while the columns show groups is refused.
    EXPECT_FALSE(m_->ElegirFilasPGA('G'));
    EXPECT_EQ(m_->TipoFilasPGA, 'A');
    EXPECT_TRUE(m_->ElegirColumnasPGA('P'));
    EXPECT_EQ(Celda("LEN", "LUIS"), "1A");
    EXPECT_EQ(m_->LineaCeldaPGA(0, 1), NINGUNO);
    EXPECT_EQ(m_->LineaCeldaPGA(1, m_->ColumnasPGA() + 1), NINGUNO);

    // Every show starts again with teachers against groups.
    m_->CambiarPagina(TabPGA);
    EXPECT_EQ(m_->TipoFilasPGA, 'P');
    EXPECT_EQ(Celda("ANA", "1A"), "MAT");
}

TEST_F(TablaPGA, ElPanelEscribeLaLineaQueLaConfirmacionLlevaATablaAsig) {
    Abrir(EscuelaMarco());
    Actual("ANA", "1A");
    PanelPGA p;
    ASSERT_TRUE(m_->PanelDeCeldaPGA(m_->FilaPGA, m_->ColumnaPGA, p));
    EXPECT_EQ(p.asig, "MAT");
    EXPECT_EQ(p.prof, "ANA");
    EXPECT_EQ(p.aula, "A1");
    EXPECT_EQ(p.nhoras, "3");
    EXPECT_EQ(p.ncon, "");
    p.nhoras = "5";
    p.sesion = "2111";
    p.ncon = "0";
    p.nivelcon = " ";
    p.nalum = "25";
    m_->EscribirPanelPGA(m_->FilaPGA, m_->ColumnaPGA, p);
    const RegAsignatura& a = ListaAsignaturas[LineaActual()];
    EXPECT_STREQ(a.NHORAS, "5");
    EXPECT_EQ(a.NALUM, 25);
    EXPECT_EQ(a.NCON, static_cast<int16_t>(NINGUNO));
    EXPECT_EQ(a.NIVELCON, static_cast<int16_t>(NINGUNO));

    // Leaving the subject combo changes the third kind's text and the room.
    p.asig = "LEN";
    p.aula = "A2";
    m_->SalirComboPGA(p, true);
    EXPECT_STREQ(a.ASIG, "LEN");
    EXPECT_STREQ(a.AULA0, "A2");

    m_->CambiarPagina(TabAsig);
    const auto filas = Filas("Asig", {"ASIG", "GRUP", "PROF", "AULA0", "NHORAS", "SESI", "NALUM"});
    EXPECT_NE(std::find(filas.begin(), filas.end(), "LEN|1A|ANA|A2|5|2111|25"), filas.end());
    EXPECT_EQ(filas.size(), 4u);
}

TEST_F(TablaPGA, UnaLineaNuevaSoloNaceAlElegirLaEntidadDelTercerTipo) {
    Abrir(EscuelaMarco());
    Actual("LUIS", "1B");
    PanelPGA p;
    EXPECT_FALSE(m_->PanelDeCeldaPGA(m_->FilaPGA, m_->ColumnaPGA, p));
    EXPECT_EQ(p.prof, "LUIS");
    EXPECT_EQ(p.grup, "1B");
    EXPECT_EQ(p.asig, "");
    // A plain edit over an empty cell makes no line.
    p.nhoras = "4";
    m_->EscribirPanelPGA(m_->FilaPGA, m_->ColumnaPGA, p);
    EXPECT_EQ(LineaActual(), NINGUNO);
    // Nor does leaving a lookup combo while no subject is chosen.
    m_->SalirComboPGA(p, false);
    EXPECT_EQ(LineaActual(), NINGUNO);
    p.asig = "MAT";
    p.aula = "A2";
    m_->SalirComboPGA(p, true);
    ASSERT_NE(LineaActual(), NINGUNO);
    const RegAsignatura& a = ListaAsignaturas[LineaActual()];
    EXPECT_EQ(a.id, LineaActual());
    EXPECT_STREQ(a.ASIG, "MAT");
    EXPECT_STREQ(a.AULA0, "A2");
    EXPECT_STREQ(a.NHORAS, "4");
    EXPECT_EQ(Abrev(ListaProfesores, MaxProfesores, a.indProfesor), "LUIS");
    EXPECT_EQ(Abrev(ListaGrupos, MaxGrupos, a.indGrupo), "1B");
    EXPECT_EQ(Celda("LUIS", "1B"), "MAT");
    EXPECT_TRUE(m_->AbrevNuevaPGA.empty());
    EXPECT_EQ(Lineas().size(), 5u);
}

TEST_F(TablaPGA, OtraAsigRecorreLasLineasDeLaCeldaYNuevaAsigLaVacia) {
    ConstructorDocumento d = EscuelaMarco();
    const int len = d.Linea("LEN", "1A", "ANA", "A2", "2", "11");
    d.Conexion(7, {len, 3}, "11");
    Abrir(d);
    Actual("ANA", "1A");
    // The higher slot stays in the cell, drawn grey with yellow text while current.
    EXPECT_EQ(LineaActual(), len);
    EXPECT_EQ(m_->CuentaLineasCeldaPGA(m_->FilaPGA, m_->ColumnaPGA), 2);
    ColoresPGA c = m_->ColoresCeldaPGA(m_->FilaPGA, m_->ColumnaPGA);
    EXPECT_EQ(c.fondo, 0x00808080u);
    EXPECT_EQ(c.letra, 0x0000FFFFu);
    // A line of the same connection as the current one is drawn black on white.
    c = m_->ColoresCeldaPGA(En('P', "EVA"), En('G', "1B"));
    EXPECT_EQ(c.fondo, 0u);
    EXPECT_EQ(c.letra, 0x00FFFFFFu);
    c = m_->ColoresCeldaPGA(En('P', "LUIS"), En('G', "1B"));
    EXPECT_EQ(c.fondo, 0x00F5FFFFu);

    m_->SiguienteLineaCeldaPGA(m_->FilaPGA, m_->ColumnaPGA);
    EXPECT_EQ(Celda("ANA", "1A"), "MAT");
    m_->SiguienteLineaCeldaPGA(m_->FilaPGA, m_->ColumnaPGA);
    EXPECT_EQ(LineaActual(), len);

    // One line: the cell alternates between it and empty.
    Actual("LUIS", "1A");
    const int luis = LineaActual();
    m_->SiguienteLineaCeldaPGA(m_->FilaPGA, m_->ColumnaPGA);
    EXPECT_EQ(LineaActual(), NINGUNO);
    m_->SiguienteLineaCeldaPGA(m_->FilaPGA, m_->ColumnaPGA);
    EXPECT_EQ(LineaActual(), luis);
    // "Nueva Asig." empties it; the line stays in the model and the cell turns grey.
    m_->NuevaAsigPGA();
    EXPECT_EQ(LineaActual(), NINGUNO);
    EXPECT_EQ(ListaAsignaturas[luis].id, luis);
    EXPECT_EQ(m_->ColoresCeldaPGA(m_->FilaPGA, m_->ColumnaPGA).fondo, 0x00808080u);
}

TEST_F(TablaPGA, CortarYPegarEnOtraCeldaDaLaLineaConElProfesorYElGrupoDeDestino) {
    Abrir(EscuelaMarco());
    Actual("ANA", "1A");
    const int origen = LineaActual();
    m_->Cortar();
    EXPECT_EQ(Celda("ANA", "1A"), "");
    EXPECT_EQ(ListaAsignaturas[origen].id, NINGUNO);
    EXPECT_TRUE(m_->Comandos["MPegar"]);
    EXPECT_TRUE(DatosModificados);
    Actual("EVA", "1A");
    m_->Pegar();
    EXPECT_EQ(Celda("EVA", "1A"), "MAT");
    const auto lineas = Lineas();
    EXPECT_NE(std::find(lineas.begin(), lineas.end(), "MAT|1A|EVA|A1|3|111"), lineas.end());
    EXPECT_EQ(lineas.size(), 4u);

    // Copy keeps the line; a second paste makes another.
    m_->Copiar();
    Actual("LUIS", "1B");
    m_->Pegar();
    EXPECT_EQ(Lineas().size(), 5u);
    EXPECT_EQ(Celda("LUIS", "1B"), "MAT");

    // Delete empties the cell and the clipboard: a following paste does nothing.
    m_->Borrar();
    EXPECT_EQ(Celda("LUIS", "1B"), "");
    EXPECT_EQ(Lineas().size(), 4u);
    m_->Pegar();
    EXPECT_EQ(Lineas().size(), 4u);
    EXPECT_TRUE(m_->DepositoPGAVacio());

    // The lines reach table Asig when the tab is confirmed.
    m_->CambiarPagina(TabAsig);
    EXPECT_EQ(Filas("Asig", {"ASIG"}).size(), 4u);
}

TEST_F(TablaPGA, ArrastrarUnaLineaLaLlevaALaCeldaDondeSeSuelta) {
    Abrir(EscuelaMarco());
    const int ana = En('P', "ANA"), luis = En('P', "LUIS"), a1 = En('G', "1A"), b1 = En('G', "1B");
    // The first press after the show is ignored and its release clears that.
    m_->PulsarPGA(ana, a1, true);
    EXPECT_FALSE(m_->ArrastrandoPGA);
    EXPECT_FALSE(m_->SoltarPGA(luis, b1));
    // Onto its own cell or a heading the line stays.
    for (auto [f, c] : {std::pair{ana, a1}, std::pair{0, b1}, std::pair{luis, 0}}) {
        m_->PulsarPGA(ana, a1, true);
        EXPECT_TRUE(m_->ArrastrandoPGA);
        EXPECT_FALSE(m_->SoltarPGA(f, c));
        EXPECT_EQ(Celda("ANA", "1A"), "MAT");
    }
    // Not from the table's edge.
    m_->PulsarPGA(ana, a1, false);
    EXPECT_FALSE(m_->SoltarPGA(luis, b1));
    m_->PulsarPGA(ana, a1, true);
    EXPECT_TRUE(m_->SoltarPGA(luis, b1));
    EXPECT_EQ(Celda("ANA", "1A"), "");
    EXPECT_EQ(Celda("LUIS", "1B"), "MAT");
    EXPECT_EQ(m_->FilaPGA, luis);
    const auto lineas = Lineas();
    EXPECT_NE(std::find(lineas.begin(), lineas.end(), "MAT|1B|LUIS|A1|3|111"), lineas.end());
    EXPECT_EQ(lineas.size(), 4u);
}

} // namespace
