#include "documento_prueba.h"

#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

void PruebaDocumento::SetUp() {
    RestablecerModelo();
    programa_ = NuevaCarpetaPrueba(nombrePrograma_);
    documentos_ = NuevaCarpetaPrueba("documentos");
    std::string error;
    ASSERT_TRUE(PrepararCarpetaPrograma(programa_, CarpetaSuministrada(), error)) << error;
    CarpetaPrograma = programa_;
    NombreRespaldo = "RESPALDO";
    modulo_ = std::make_unique<TDataMod>(programa_);
    ASSERT_TRUE(ReiniciarBasesTrabajo());
    // Window hooks start unset.
    GanchosDeDocumento() = {};
    EsperaCopiaBak = 0;
    // "zarviwin.ini" is written into the current directory: keep it in the test's folder.
    actual_ = std::filesystem::current_path().string();
    std::filesystem::current_path(NuevaCarpetaPrueba("actual"));
}

void PruebaDocumento::TearDown() {
    std::filesystem::current_path(actual_);
    modulo_.reset();
    RestablecerModelo();
}

std::string PruebaDocumento::Plantilla() {
    return UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db");
}

std::string PruebaDocumento::Escribir(const ConstructorDocumento& d, const std::string& nombre) {
    const std::string ruta = UnirRuta(documentos_, nombre);
    std::string error;
    EXPECT_TRUE(d.Escribir(ruta, Plantilla(), &error)) << error;
    // The builder leaves its document in the model; the tests start from an empty one.
    InicializarDatos();
    BorrarSolucion(true);
    DatosCargados = 0;
    return ruta;
}

bool PruebaDocumento::Abrir(const std::string& ruta) {
    EXPECT_TRUE(ReiniciarBasesTrabajo());
    AbrirDocumento(ruta);
    return DatosCargados != 0;
}

namespace {

std::string Hex(const std::string& bytes) {
    static const char* digitos = "0123456789abcdef";
    std::string r;
    for (unsigned char c : bytes) {
        r += digitos[c >> 4];
        r += digitos[c & 15];
    }
    return r;
}

} // namespace

std::vector<std::string> VolcarTabla(const std::string& ruta, const std::string& tabla) {
    ConexionSQLite con(ruta);
    if (!con.Abrir()) return {"(no abre)"};
    return VolcarTabla(con, tabla);
}

std::vector<std::string> VolcarTabla(ConexionSQLite& con, const std::string& tabla) {
    std::vector<std::string> filas;
    SentenciaSQL s = con.Preparar("SELECT * FROM " + IdentificadorSQL(tabla) + " ORDER BY rowid");
    while (s.Siguiente()) {
        std::string fila;
        for (int c = 0; c < s.NumColumnas(); ++c) {
            const ValorDatos v = s.Valor(c);
            fila += s.NombreColumna(c) + "=";
            switch (v.tipo) {
            case TipoValor::Nulo:
                fila += "null";
                break;
            case TipoValor::Entero:
                fila += "i" + std::to_string(v.entero);
                break;
            case TipoValor::Real:
                fila += "r" + std::to_string(v.real);
                break;
            case TipoValor::Texto:
                fila += "t" + v.bytes;
                break;
            case TipoValor::Blob:
                fila += "b" + Hex(v.bytes);
                break;
            }
            fila += ";";
        }
        filas.push_back(fila);
    }
    return filas;
}

std::map<std::string, std::vector<std::string>> VolcarBase(const std::string& ruta) {
    std::map<std::string, std::vector<std::string>> r;
    std::vector<std::string> tablas;
    {
        ConexionSQLite con(ruta);
        if (!con.Abrir()) return r;
        tablas = con.Tablas();
    }
    for (const std::string& t : tablas)
        r[t] = VolcarTabla(ruta, t);
    return r;
}

void EjecutarEn(const std::string& ruta, const std::string& sql) {
    ConexionSQLite con(ruta);
    ASSERT_TRUE(con.Abrir()) << con.UltimoError();
    ASSERT_TRUE(con.Ejecutar(sql)) << sql << ": " << con.UltimoError();
}

std::string LeerBytes(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

ConstructorDocumento EscuelaPequena() {
    ConstructorDocumento d;
    d.Marco(5, 6).Cortes({3});
    d.Hora(0, 0, "08:30", "55", "Primera");
    d.Hora(1, 2, "09:45", "50");
    d.EtiquetaCelda(0, 0, 0, "Lunes 1\xBA");
    d.NombreAsig("MAT", "Matemáticas");
    d.NombreAsig("ESP", "Español y ½ taller");
    d.NombreAsig("REL", "Religión");
    d.NombreAsig("VAL", "Valores éticos");
    d.NombreAsig("FRA", "Francés");
    d.NombreAsig("LAT", "Latín");
    d.Concierto("C1", "Concierto de música");
    const int nun = d.Profesor("NUÑ", "Begoña Núñez", "Matemáticas", "begona@ejemplo.es");
    d.Profesor("PEP", "José Peña", "Lengua");
    d.Profesor("RAM", "Ramón Ibáñez", "Religión");
    d.Profesor("SOF", "Sofía Martín");
    const int a1 = d.Grupo("1ºA", "1ESO", "1", "A", 25, "Begoña");
    d.Grupo("1ºB", "1ESO", "1", "B", 24);
    d.Aula("A1", "Aula 1", 30, "A");
    d.Aula("A2", "Aula 2", 30, "A");
    const int lab = d.Aula("LAB", "Laboratorio", 20, "B");

    d.Marcar(d.ProfesorEn(nun).CUAD, 4, 4, 5, 'x');
    d.Marcar(d.ProfesorEn(nun).CUAD, 0, 0, 0, 'p');
    ConstructorDocumento::Condicion(d.ProfesorEn(nun).condicion, "2x(0,2)");
    d.Marcar(d.GrupoEn(a1).CUAD, 2, 5, 5, 'z');
    d.Marcar(d.AulaEn(lab).CUAD, 0, 0, 5, '2');

    d.Linea("MAT", "1ºA", "NUÑ", "A1", "4", "211");
    d.Linea("MAT", "1ºB", "NUÑ", "A2", "3", "111");
    const int esp = d.Linea("ESP", "1ºA", "PEP", "A1", "3", "21");
    ConstructorDocumento::Condicion(d.LineaEn(esp).condicion, "Mp(½,2½)");
    const int rel = d.Linea("REL", "1ºA", "RAM", "A1", "1", "1");
    const int val = d.Linea("VAL", "1ºA", "SOF", "LAB", "1", "1");
    d.Conexion(1, {rel, val}, "1");
    const int fra = d.Linea("FRA", "1ºB", "SOF", "A2", "2", "11");
    const int lat = d.Linea("LAT", "1ºB", "PEP", "LAB A2", "2", "11");
    d.ConexionFlexible(2, {fra, lat}, {1, 2}, "11");

    d.ConstruirSesiones();
    d.Colocar(d.SesionesDeLinea(0)[0], d.Franja(0, 0)); // the two-period session on Monday
    d.Colocar(d.SesionesDeLinea(0)[1], d.Franja(1, 3));
    d.Colocar(d.SesionesDeLinea(esp)[0], d.Franja(2, 1));
    d.Colocar(d.SesionesDeConexion(1)[0], d.Franja(3, 4));
    d.SesionEn(d.SesionesDeLinea(esp)[0]).estado = ESTADO_FIJA;

    d.Comentario('P', nun, "Jefa de departamento; prefiere mañanas");
    d.Comentario('G', a1, "Grupo bilingüe");
    d.ComentarioSolucion("Solución de prueba: año 2º");
    d.ComentarioDatos("Datos del curso ½");
    d.TextoLibre(d.Franja(4, 0), nun, -1, -1, {"Guardia", "de recreo", "", "", "línea 5"}, 0);
    d.TextoLibre(d.Franja(1, 1), -1, a1, -1, {"Excursión"}, 1);
    return d;
}
