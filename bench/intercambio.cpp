// Data exchange on large inputs:
//  - the merge of two timetables of 150 teachers, groups and rooms and
//    2,000 subject lines each with their 4,000 placed sessions (the two
//    copies, the merge, then the result opened);
//  - the reader of legacy binary documents on a version-T document of the
//    model's largest capacities: 4,000 subject names, 1,000 groups, teachers
//    and rooms, 10,000 lines, 30,000 sessions, 3,000 free texts.
// The goal is 2 s at most for the merge and for the read.
//
//   intercambio [carpeta-de-trabajo]

#include "constructor/constructor_documento.h"
#include "exchange/fusion.h"
#include "exchange/legado.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// steady_clock never goes backwards, so a change of the system time during a run cannot distort
// the result.
double Milisegundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - desde).count();
}

// Teachers, groups and rooms "P0".."P149" of the first school, "P75".."P224"
// of the second: half in common. Line l belongs to the teacher, group and
// room l mod 150; its two sessions take slots 2k and 2k + 1 of the week
// (k = l div 150), so that neither school has a clash.
ConstructorDocumento Escuela(int desde) {
    ConstructorDocumento d;
    d.Marco(5, 6);
    for (int i = 0; i < 40; ++i)
        d.NombreAsig("M" + std::to_string(i), "Materia " + std::to_string(i));
    for (int i = 0; i < 150; ++i) {
        d.Profesor("P" + std::to_string(desde + i), "Profesor " + std::to_string(desde + i), "Dep");
        d.Grupo("G" + std::to_string(desde + i), "1ESO", "1", "A", 25);
        d.Aula("A" + std::to_string(desde + i), "Aula", 30);
    }
    for (int l = 0; l < 2000; ++l) {
        const std::string e = std::to_string(desde + l % 150);
        d.Linea("M" + std::to_string(l % 40), "G" + e, "P" + e, "A" + e, "2", "11");
    }
    // The sessions are built once all the lines are in, since the loop below asks for them line by
    // line.
    d.ConstruirSesiones();
    for (int l = 0; l < 2000; ++l) {
        const std::vector<int> anillos = d.SesionesDeLinea(l);
        for (std::size_t j = 0; j < anillos.size(); ++j) {
            const int franja = 2 * (l / 150) + static_cast<int>(j);
            d.Colocar(anillos[j], d.Franja(franja % 5, franja / 5));
        }
    }
    return d;
}

// A little-endian record with fields at their offsets.
struct Reg {
    std::string b;
    // The record starts as n zero bytes, so a field that is not written reads as zero and a short
    // text is followed by zeros.
    explicit Reg(int n) : b(static_cast<std::size_t>(n), '\0') {}
    // The replaced stretch is as long as the text, so the record keeps its size as long as the
    // text ends inside it. A longer one would lengthen the record and shift all that follows in
    // the document.
    Reg& T(int o, const std::string& s) {
        b.replace(static_cast<std::size_t>(o), s.size(), s);
        return *this;
    }
    // Low byte first: 29,999 is 0x752F and is stored as 2F 75.
    Reg& I16(int o, int v) {
        b[static_cast<std::size_t>(o)] = static_cast<char>(v & 255);
        b[static_cast<std::size_t>(o) + 1] = static_cast<char>((v >> 8) & 255);
        return *this;
    }
    Reg& I32(int o, int v) {
        // The value is made unsigned before the shift, so a negative one is stored as its two's
        // complement bytes.
        for (int k = 0; k < 4; ++k)
            b[static_cast<std::size_t>(o + k)] = static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 255);
        return *this;
    }
};

// A version-T document at the model's capacities.
std::string DocumentoLegado() {
    constexpr int nombres = 4000, entidades = 1000, lineas = 10000, asigProf = 1000, depart = 2555;
    constexpr int conciertos = 100, sesiones = 30000, textos = 3000, ninguno = 29999;
    // The header is text: the tag and the counts separated by spaces, closed by a line feed. The
    // binary records follow with nothing between them, so the counts here and the loops below must
    // change together. For the sessions the header carries the last index, 29,999, and not the
    // count.
    std::string d = "ZARVIS-VT.00";
    for (int n : {5,          6, nombres, entidades, entidades, entidades, lineas, asigProf, sesiones - 1,
                  textos,     3, 0,       0,         0,         0,         0,      6,        1,
                  0,          0, 0,       0,         0,         0,         0,      0,        depart,
                  conciertos, 0, 0})
        d += " " + std::to_string(n);
    d += "\n";
    // The text at offset 85, such as M12, is the one the line records repeat at offset 4 to refer
    // to this name.
    for (int i = 0; i < nombres; ++i)
        d += Reg(136).I32(0, i).T(4, "Materia").T(85, "M" + std::to_string(i)).b;
    // The 280 characters go in at offset 230 and end at 510, inside the 628 bytes of the record.
    const std::string cuadro(280, '.');
    // Groups, teachers and rooms share one record layout and are written as three tables in this
    // order.
    for (const char* prefijo : {"G", "P", "A"})
        for (int i = 0; i < entidades; ++i)
            d += Reg(628)
                     .I32(0, i)
                     .I32(4, i + 1)
                     .T(8, "Nombre")
                     .T(89, prefijo + std::to_string(i))
                     .I32(100, 30)
                     .T(230, cuadro)
                     .b;
    for (int l = 0; l < lineas; ++l)
        d += Reg(532)
                 .I32(0, l)
                 .T(4, "M" + std::to_string(l % nombres))
                 .T(15, "G" + std::to_string(l % entidades))
                 .T(26, "P" + std::to_string(l % entidades))
                 .T(37, "A" + std::to_string(l % entidades))
                 .T(125, "3")
                 .T(129, "111")
                 .I16(162, ninguno)
                 .I16(164, ninguno)
                 .I16(168, ninguno)
                 .b;
    for (int i = 0; i < asigProf; ++i)
        d += Reg(204).I32(0, i).I32(4, i % nombres).T(8, "M" + std::to_string(i)).T(72, "P" + std::to_string(i)).b;
    for (int i = 0; i < depart; ++i)
        d += Reg(564).I32(0, i).T(5, "Dep").T(52, "M" + std::to_string(i % nombres)).b;
    for (int i = 0; i < conciertos; ++i)
        d += Reg(68).I32(0, i).T(4, "C" + std::to_string(i)).b;
    // These blocks stay at zero but must be present at their full length, as the records after
    // them are found by position alone.
    d += std::string(32000, '\0');
    d += std::string(1200, '\0');
    // Session i: line i mod 10,000, whose group, teacher and room are i mod 1,000, at slot 2 x (i div 1,000).
    for (int i = 0; i < sesiones; ++i) {
        const int e = i % entidades;
        Reg r(104);
        r.I32(0, i % lineas).I32(4, (i % lineas) % nombres).I32(8, e).I32(12, e).I32(24, e);
        // Zero would be a real index here, since the ids start at 0, so the references left unused
        // must be written as ninguno.
        for (int o : {16, 20, 28, 32, 36, 40, 44})
            r.I32(o, ninguno);
        r.I32(52, i).I32(60, 2 * (i / entidades)).I32(64, 2).I16(78, 1).I16(80, ninguno);
        r.I16(84, ninguno).I16(86, ninguno).I16(88, ninguno);
        d += r.b;
    }
    d += std::string(1200, '\0');
    for (int i = 0; i < textos; ++i)
        d += Reg(148)
                 .I16(0, i % 60)
                 .I32(4, i % entidades)
                 .I32(8, i % entidades)
                 .I32(12, i % entidades)
                 .T(16, "Texto " + std::to_string(i))
                 .b;
    for (int i = 0; i < 3 * entidades; ++i)
        d += Reg(308).I32(4, ninguno).b;
    return d;
}

} // namespace

int main(int argc, char* argv[]) {
    namespace fs = std::filesystem;
    const fs::path carpeta = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zarvis-bench-intercambio";
    // Whatever the folder held is deleted, including a folder given as argument, so that no file
    // of an earlier run is reused.
    fs::remove_all(carpeta);
    fs::create_directories(carpeta / "documentos");
    std::string error;
    if (!ReservarDatos() || !PrepararCarpetaPrograma((carpeta / "programa").string(), CarpetaSuministrada(), error)) {
        std::fprintf(stderr, "intercambio: %s\n", error.c_str());
        return 1;
    }
    CarpetaPrograma = (carpeta / "programa").string();
    InterfazConsola consola;
    FijarInterfaz(&consola);
    TDataMod modulo((carpeta / "programa").string());
    ReiniciarBasesTrabajo();

    const std::string plantilla = UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db");
    const std::string uno = (carpeta / "documentos" / "uno.dat").string();
    const std::string dos = (carpeta / "documentos" / "dos.dat").string();
    if (!Escuela(0).Escribir(uno, plantilla, &error) || !Escuela(75).Escribir(dos, plantilla, &error)) {
        std::fprintf(stderr, "intercambio: %s\n", error.c_str());
        return 1;
    }
    // The clock starts once both documents are written, so building them is not counted.
    auto t = std::chrono::steady_clock::now();
    ParametrosFusion p;
    if (!AbrirHorarioFusion(uno, 1, p.nHoras1) || !AbrirHorarioFusion(dos, 2, p.nHoras2)) return 1;
    // The second timetable starts right after the last period of the first: with six periods in
    // the first, comienzo2 is 7. FinalCombinado reads these fields, so it is called last.
    p.comienzo1 = 1;
    p.comienzo2 = p.nHoras1 + 1;
    p.finalComb = FinalCombinado(p);
    const double copias = Milisegundos(t);
    t = std::chrono::steady_clock::now();
    if (!UnirHorarios(p)) return 1;
    const double fusion = Milisegundos(t);
    std::printf("combinar: copias %8.1f ms, fusion %8.1f ms, total %8.1f ms\n", copias, fusion, copias + fusion);
    // The working databases are reset between phases, outside the timed stretches.
    ReiniciarBasesTrabajo();
    t = std::chrono::steady_clock::now();
    // The merged timetable is opened from the path of copy 1.
    AbrirDocumento(RutaCopiaFusion(1));
    // The elapsed time is an argument, so it is taken before printf writes anything. UltimaSesion
    // is an index, hence the + 1.
    std::printf("abrir el resultado:          %8.1f ms (%d profesores, %d lineas, %d sesiones)\n", Milisegundos(t),
                NumProfesores, NumAsignaturas, UltimaSesion + 1);
    if (!DatosCargados) return 1;

    const std::string legado = (carpeta / "documentos" / "LEGADO.DAT").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Leer opens it. Binary mode keeps bytes equal to a line feed from being expanded on Windows,
    // which would move the fixed offsets.
    std::ofstream(legado, std::ios::binary) << DocumentoLegado();
    ReiniciarBasesTrabajo();
    t = std::chrono::steady_clock::now();
    // A result of 1 counts as a successful read and becomes exit code 0.
    const int leido = Leer(legado.c_str());
    std::printf("leer documento binario T:    %8.1f ms (%d lineas, %d sesiones, %d textos libres, %lld bytes)\n",
                Milisegundos(t), NumAsignaturas, UltimaSesion + 1, NumTextosLibres,
                static_cast<long long>(fs::file_size(legado)));
    // The interface is a local object of main, so the global reference to it is cleared before it
    // is destroyed.
    FijarInterfaz(nullptr);
    return leido == 1 ? 0 : 1;
}
