// The ZarviControl export: the XML of a small model against a file worked
// out by hand, and the whole export through the FTP and HTTP stand-ins.

#include "exchange/zarvicontrol.h"
#include "fixtures/modelo_prueba.h"
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"
#include "support/servidores_prueba.h"

#include <gtest/gtest.h>

namespace {

// Teachers ANA (marked, a name with markup characters), "*" (marked), LUIS
// (unmarked) and PEP (marked, no lines); ANA's lines: one without a group,
// one whose subject has no name. Sessions: ANA's starting on the second half
// of period 3 on Tuesday for three half periods, LUIS's first period on
// Monday, an unplaced one and one of "*" without a chosen teacher.
void ModeloZC(std::vector<ProfeZC>& profes, std::vector<AsigZC>& asigs) {
    ModeloVacio();
    nDias = 5;
    nHoras = 6;
    NuevoProfesor("ANA");
    NuevoProfesor("LUIS");
    NuevoGrupo("1A");
    NuevaAula("A1");
    CopiarTexto(ListaNombresAsig[NuevoNombreAsig("MAT")].NOMBRE, "Matem\xE1ticas");
    CopiarTexto(ListaNombresAsig[NuevoNombreAsig("GUA")].NOMBRE, "Guardia");
    const int mat = NuevaLinea("MAT", "1A", "ANA", "A1");
    const int gua = NuevaLinea("GUA", "1A", "LUIS");
    const int varios = NuevaLinea("MAT", "1A", "*");
    ListaSesiones[NuevaSesion(mat, 3)].posicion = 2 * 6 * 1 + 5;
    ListaSesiones[NuevaSesion(gua)].posicion = 0;
    NuevaSesion(mat);
    ListaSesiones[NuevaSesion(varios)].posicion = 4;
    UltimaSesion = 3;
    profes = {{"ANA",
               "Ana <P\xE9rez> & C\xED"
               "a",
               true},
              {"*", "Varios", true},
              {"LUIS", "Luis", false},
              {"PEP", "Pep", true}};
    asigs = {{"ANA", "1A", "MAT"}, {"ANA", "", "GUA"}, {"ANA", "1A", "XYZ"}, {"LUIS", "1A", "MAT"}};
}

// Worked out by hand from the model above.
const char* const XmlEsperado =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><zcexport>"
    "<profe><idprof>ANA</idprof><nombre>Ana &lt;P\xE9rez&gt; &amp; C\xED"
    "a</nombre><clave>12345</clave>"
    "<ndias>5</ndias><nhoras>6</nhoras><curso>2024</curso>"
    "<asigprof><idgrup>1A</idgrup><idasig>MAT</idasig><texto>Matem\xE1ticas</texto></asigprof>"
    "<asigprof><idgrup>1A</idgrup><idasig>XYZ</idasig><texto>XYZ</texto></asigprof></profe>"
    "<profe><idprof>PEP</idprof><nombre>Pep</nombre><clave>12345</clave>"
    "<ndias>5</ndias><nhoras>6</nhoras><curso>2024</curso></profe>"
    "<sesion><idprof>ANA</idprof><idgrup>1A</idgrup><idasig>MAT</idasig><idaula>A1</idaula>"
    "<dia>2</dia><hora>3,5</hora><dura>1,5</dura></sesion>"
    "<sesion><idprof>LUIS</idprof><idgrup>1A</idgrup><idasig>GUA</idasig><idaula></idaula>"
    "<dia>1</dia><hora>1</hora><dura>1</dura></sesion>"
    "</zcexport>";

TEST(ZarviControl, ElXmlEsElCalculadoAMano) {
    std::vector<ProfeZC> profes;
    std::vector<AsigZC> asigs;
    ModeloZC(profes, asigs);
    int escritos = -1;
    EXPECT_EQ(XmlZarviControl(profes, asigs, "2024", "12345", escritos), XmlEsperado);
    EXPECT_EQ(escritos, 2);
    // With nobody marked the sessions still go.
    for (ProfeZC& p : profes)
        p.marcado = false;
    const std::string xml = XmlZarviControl(profes, asigs, "2024", "12345", escritos);
    EXPECT_EQ(escritos, 0);
    EXPECT_EQ(xml.find("<profe>"), std::string::npos);
    EXPECT_NE(xml.find("<dia>2</dia><hora>3,5</hora>"), std::string::npos);
    EXPECT_EQ(NombreXmlZarviControl("../x"), "fiexport.._x.xml");
}

TEST(ZarviControl, SeSubeAHtmlYSeAvisaConElCursoCodificado) {
    ServidorFtpPrueba ftp;
    ftp.CrearCarpeta("html");
    ServidorHttpPrueba http;
    http.Responder("/clv22/zcexporta.php", "  3 profesores \r\n");
    ASSERT_TRUE(EscribirAjuste("HostServicio", "127.0.0.1"));
    ASSERT_TRUE(EscribirAjusteEntero("PuertoServicio", http.Puerto()));
    ASSERT_TRUE(EscribirAjuste("HostFtpZarviControl", "127.0.0.1"));
    ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpZarviControl", ftp.Puerto()));
    ASSERT_TRUE(EscribirAjuste("IdCentroZC", "C 7"));
    const std::string programa = NuevaCarpetaPrueba("programa-zc");
    CarpetaPrograma = programa;
    std::vector<ProfeZC> profes;
    std::vector<AsigZC> asigs;
    ModeloZC(profes, asigs);
    int escritos = 0;
    std::string respuesta, error;
    ASSERT_TRUE(ExportarZarviControl(profes, "2024/25", true, escritos, respuesta, error)) << error;
    EXPECT_EQ(escritos, 2);
    EXPECT_EQ(respuesta, "3 profesores");
    const auto archivos = ftp.Archivos();
    ASSERT_EQ(archivos.count("html/fiexportC 7.xml"), 1u);
    std::string local;
    ASSERT_TRUE(LeerArchivo(UnirRuta(programa, "fiexportC 7.xml"), local));
    EXPECT_EQ(archivos.at("html/fiexportC 7.xml"), local);
    const auto p = http.Peticiones();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].metodo, "POST");
    EXPECT_EQ(p[0].ruta, "/clv22/zcexporta.php?idcentrozc=C%207&curso=2024%2F25&borrar=si");
    EXPECT_LT(ftp.Ordenes().back().secuencia, p[0].secuencia);

    // No FTP server: the failure is told and nobody is notified.
    ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpZarviControl", PuertoCerrado()));
    EXPECT_FALSE(ExportarZarviControl(profes, "2024", false, escritos, respuesta, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(http.Peticiones().size(), 1u);
}

} // namespace
