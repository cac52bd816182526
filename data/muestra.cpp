// Build-time tool: writes the sample school, a small secondary school of
// four years with three groups each, from the description below.
//   muestra <documento.dat> <dbrefer/zarvis.db>
//
// The description: the departments with their teachers, the groups, the
// rooms and, per year, the study plan. Each subject of a plan is given to the
// least loaded teacher of its department. "Desdobles" split a group in two
// halves taught at once by two teachers; options of a year (religion or
// ethics, French or reinforcement) join the three groups of the year in one
// connection; the fourth-year option blocks are flexible connections.
//
// Every group is taught all 30 periods of the week, so the description must
// ask no teacher or room for more periods than the week has: each option
// names its room, and the rooms of the fourth-year blocks (one column of a
// block holds one room per option) are spread over the laboratory, the
// split-class rooms, the workshop and the computer room.

#include "constructor/constructor_documento.h"

#include "model/modelo.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Departamento {
    const char* nombre;
    std::vector<std::pair<const char*, const char*>> profesores; // abbreviation, name
};

const std::vector<Departamento> Departamentos = {
    {"Lengua",
     {{"LUC", "Lucía Fernández"}, {"JAV", "Javier Gómez"}, {"CAR", "Carmen Ruiz"}, {"MIG", "Miguel Ángel Ortega"}}},
    {"Matemáticas",
     {{"ELE", "Elena Sánchez"}, {"ANT", "Antonio Núñez"}, {"PIL", "Pilar Domínguez"}, {"RAU", "Raúl Castaño"}}},
    {"Inglés", {{"SAR", "Sara Jiménez"}, {"DAV", "David Muñoz"}, {"LAU", "Laura Peña"}, {"PAB", "Pablo Ibáñez"}}},
    {"Geografía", {{"ISA", "Isabel Moreno"}, {"FER", "Fernando Gil"}, {"ROS", "Rosa Martín"}}},
    {"Biología", {{"TER", "Teresa Álvarez"}, {"JOR", "Jorge Serrano"}}},
    {"Física", {{"NUR", "Nuria Romero"}, {"ALB", "Alberto Vázquez"}}},
    {"Tecnología", {{"MAN", "Manuel Herrero"}, {"BEA", "Beatriz Cano"}}},
    {"Ed. Física", {{"SER", "Sergio Prieto"}, {"MAR", "Marta León"}}},
    {"Música", {{"INE", "Inés Garrido"}, {"OSC", "Óscar Lozano"}}},
    {"Plástica", {{"AGU", "Agustín Calvo"}}},
    {"Francés", {{"CLA", "Claire Dubois"}}},
    {"Religión", {{"RAM", "Ramón Iglesias"}}},
    {"Filosofía", {{"SON", "Sonia Márquez"}}},
    {"Latín", {{"ALV", "Álvaro Peñalver"}}},
};

// Subject names: abbreviation, name, department that teaches it.
const std::vector<std::tuple<const char*, const char*, const char*>> Materias = {
    {"LEN", "Lengua castellana y literatura", "Lengua"},
    {"LEC", "Taller de lectura", "Lengua"},
    {"MAT", "Matemáticas", "Matemáticas"},
    {"REF", "Refuerzo de matemáticas", "Matemáticas"},
    {"ING", "Inglés", "Inglés"},
    {"GEH", "Geografía e historia", "Geografía"},
    {"ECO", "Economía", "Geografía"},
    {"BIO", "Biología y geología", "Biología"},
    {"FQ", "Física y química", "Física"},
    {"TEC", "Tecnología", "Tecnología"},
    {"INF", "Informática", "Tecnología"},
    {"EF", "Educación física", "Ed. Física"},
    {"MUS", "Música", "Música"},
    {"PLA", "Educación plástica y visual", "Plástica"},
    {"FRA", "Francés", "Francés"},
    {"REL", "Religión", "Religión"},
    {"VAL", "Valores éticos", "Filosofía"},
    {"FIL", "Filosofía", "Filosofía"},
    {"TUT", "Tutoría", ""}, // the group's tutor
    {"CCL", "Cultura clásica", "Latín"},
    {"LAT", "Latín", "Latín"},
};

// Rooms: "G" the group's own room, or a room abbreviation, or a list of alternatives.
struct Materia {
    const char* asig;
    const char* horas;
    const char* sesiones;
    const char* aula = "G";
};
// Half the group with each teacher, at the same time.
struct Desdoble {
    const char* asig;
    const char* aulaA;
    const char* aulaB;
};
// The three groups of a year share the hour; each pupil takes one option.
// One room per option ("G" the group's own): a flexible connection takes no
// alternative rooms.
struct Opciones {
    std::vector<const char*> asigs;
    std::vector<const char*> aulas;
    const char* horas;
    const char* sesiones;
    bool flexible = false;
};
struct Curso {
    const char* nivel; // "1ESO" ...
    const char* curso;
    std::vector<Materia> materias;
    std::vector<Desdoble> desdobles;
    std::vector<Opciones> opciones;
};

const std::vector<Curso> Plan = {
    {"1ESO",
     "1",
     {{"LEN", "3", "111"},
      {"LEC", "1", "1"},
      {"MAT", "3", "111"},
      {"ING", "3", "111"},
      {"GEH", "3", "111"},
      {"BIO", "2", "11"},
      {"EF", "2", "11", "GIM"},
      {"MUS", "2", "11"},
      {"PLA", "2", "2"},
      {"TEC", "2", "2", "TAL"},
      {"TUT", "1", "1"}},
     {{"MAT", "G", "DES1 DES2"}, {"ING", "G", "DES1 DES2"}, {"BIO", "LAB", "G"}},
     {{{"REL", "VAL"}, {"G", "DES1"}, "1", "1"}, {{"FRA", "REF"}, {"G", "DES1"}, "2", "11"}}},
    {"2ESO",
     "2",
     {{"LEN", "3", "111"},
      {"LEC", "1", "1"},
      {"MAT", "3", "111"},
      {"ING", "3", "111"},
      {"GEH", "3", "111"},
      {"FQ", "2", "11"},
      {"EF", "2", "11", "GIM"},
      {"MUS", "2", "11"},
      {"PLA", "2", "2"},
      {"TEC", "2", "2", "TAL"},
      {"TUT", "1", "1"}},
     {{"MAT", "G", "DES1 DES2"}, {"ING", "G", "DES1 DES2"}, {"FQ", "LAB", "G"}},
     {{{"REL", "VAL"}, {"G", "DES1"}, "1", "1"}, {{"FRA", "REF"}, {"G", "DES1"}, "2", "11"}}},
    {"3ESO",
     "3",
     {{"LEN", "4", "1111"},
      {"MAT", "3", "111"},
      {"ING", "3", "111"},
      {"GEH", "4", "1111"},
      {"BIO", "1", "1"},
      {"FQ", "1", "1"},
      {"EF", "2", "11", "GIM"},
      {"TEC", "2", "2", "TAL"},
      {"MUS", "2", "11"},
      {"TUT", "1", "1"}},
     {{"MAT", "G", "DES1 DES2"}, {"ING", "G", "DES1 DES2"}, {"BIO", "LAB", "G"}, {"FQ", "LAB", "G"}},
     {{{"REL", "VAL"}, {"G", "DES1"}, "1", "1"}, {{"FRA", "CCL"}, {"G", "DES1"}, "2", "11"}}},
    {"4ESO",
     "4",
     {{"LEN", "4", "1111"},
      {"MAT", "4", "1111"},
      {"ING", "3", "111"},
      {"GEH", "3", "111"},
      {"EF", "2", "11", "GIM"},
      {"FIL", "3", "111"},
      {"TUT", "1", "1"}},
     {{"ING", "G", "DES1 DES2"}},
     {{{"REL", "VAL"}, {"G", "DES1"}, "1", "1"},
      {{"BIO", "ECO", "LAT"}, {"LAB", "G", "DES2"}, "3", "111", true},
      {{"FQ", "TEC", "INF"}, {"G", "TAL", "INFO"}, "3", "111", true},
      {{"FRA", "MUS", "PLA"}, {"G", "DES1", "DES2"}, "2", "11", true}}},
};

const char* const Letras[] = {"A", "B", "C"};
// The tutor of each group, in the order of the plan.
const char* const Tutores[] = {"LUC", "ELE", "SAR", "ISA", "JAV", "ANT", "DAV", "FER", "CAR", "PIL", "LAU", "ROS"};

class Escuela {
public:
    explicit Escuela(ConstructorDocumento& d) : d_(d) {}

    void Describir() {
        d_.Marco(5, 6).Cortes({3});
        const char* inicios[] = {"08:30", "09:25", "10:20", "11:45", "12:40", "13:35"};
        for (int p = 0; p < 6; ++p)
            d_.Hora(0, 2 * p, inicios[p], "55", p == 3 ? "Tras el recreo" : "");
        for (const auto& [abrev, nombre, dep] : Materias) {
            d_.NombreAsig(abrev, nombre);
            departamentoDe_[abrev] = dep;
        }
        for (const Departamento& dep : Departamentos)
            for (const auto& [abrev, nombre] : dep.profesores) {
                const int p = d_.Profesor(abrev, nombre, dep.nombre);
                std::string correo = std::string(abrev) + "@instituto.example";
                for (char& c : correo)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                CopiarCorreo(p, correo);
                d_.ProfesorEn(p).MINHDIA = 1;
                profesores_[dep.nombre].push_back(abrev);
            }
        Disponibilidades();
        int aula = 0;
        for (const Curso& c : Plan)
            for (const char* letra : Letras) {
                const std::string grupo = std::string(c.curso) + letra;
                d_.Grupo(grupo, c.nivel, c.curso, letra, 26 + aula % 4, Tutores[aula]);
                tutorDe_[grupo] = Tutores[aula];
                d_.Aula("A" + std::to_string(aula + 1),
                        "Aula " + std::to_string(aula / 6 + 1) + "." + std::to_string(aula % 6 + 1), 30, "A");
                aulaDe_[grupo] = "A" + std::to_string(++aula);
            }
        d_.Aula("LAB", "Laboratorio de ciencias", 20, "B");
        const int gimnasio = d_.Aula("GIM", "Gimnasio", 60, "C");
        d_.Marcar(d_.AulaEn(gimnasio).CUAD, 0, 0, 5, '2'); // two classes share the gym every day
        for (int dia = 1; dia < 5; ++dia)
            d_.Marcar(d_.AulaEn(gimnasio).CUAD, dia, 0, 5, '2');
        d_.Aula("TAL", "Taller de tecnología", 24, "B");
        d_.Aula("DES1", "Aula de desdobles 1", 16, "A");
        d_.Aula("DES2", "Aula de desdobles 2", 16, "A");
        d_.Aula("INFO", "Aula de informática", 24, "B");

        int conexion = 1;
        for (const Curso& c : Plan) {
            // Options first: whoever takes one for the whole year then gets
            // fewer of the year's group lines.
            for (const Opciones& o : c.opciones) {
                std::vector<int> lineas, niveles;
                for (std::size_t k = 0; k < o.asigs.size(); ++k) {
                    // One teacher takes the option for the whole year: once for the
                    // three groups at a time, or each group in turn in a flexible block.
                    const std::string profesor = Profesor(o.asigs[k], (o.flexible ? 3 : 1) * LeeHoras(o.horas));
                    const char* aula = o.aulas.at(k);
                    for (const char* letra : Letras) {
                        lineas.push_back(
                            Linea(o.asigs[k], std::string(c.curso) + letra, aula, o.horas, o.sesiones, profesor));
                        niveles.push_back(static_cast<int>(k) + 1);
                    }
                }
                if (o.flexible)
                    d_.ConexionFlexible(conexion++, lineas, niveles, o.sesiones);
                else
                    d_.Conexion(conexion++, lineas, o.sesiones);
            }
            for (const char* letra : Letras) {
                const std::string grupo = std::string(c.curso) + letra;
                for (const Materia& m : c.materias)
                    Linea(m.asig, grupo, m.aula, m.horas, m.sesiones,
                          std::string(m.asig) == "TUT" ? tutorDe_.at(grupo) : std::string());
                for (const Desdoble& x : c.desdobles) {
                    const int a = Linea(x.asig, grupo, x.aulaA, "1", "1");
                    const std::string otro = Profesor(x.asig, 1, d_.LineaEn(a).PROF);
                    const int b = Linea(x.asig, grupo, x.aulaB, "1", "1", otro);
                    d_.Conexion(conexion++, {a, b}, "1");
                }
            }
        }
        d_.ComentarioDatos("Instituto de ejemplo: cuatro cursos de ESO con tres grupos cada uno, desdobles, "
                           "optativas de curso y bloques de itinerario en 4º.");
    }

private:
    static int LeeHoras(const char* texto) { return std::atoi(texto); }

    void CopiarCorreo(int p, const std::string& correo) {
        std::snprintf(d_.ProfesorEn(p).EMAIL, sizeof d_.ProfesorEn(p).EMAIL, "%s", correo.c_str());
    }

    // Teachers with days or hours they cannot or would rather not teach.
    void Disponibilidades() {
        auto cuadro = [&](const char* abrev) { return d_.ProfesorEn(Indice(abrev)).CUAD; };
        d_.Marcar(cuadro("CLA"), 4, 0, 5, 'x'); // part time: no Fridays
        d_.Marcar(cuadro("RAM"), 0, 0, 5, 'x'); // shared with another school on Mondays and Wednesdays
        d_.Marcar(cuadro("RAM"), 2, 0, 5, 'x');
        d_.Marcar(cuadro("ELE"), 4, 4, 5, 'x'); // Friday's last two periods
        d_.Marcar(cuadro("ALV"), 0, 0, 0, 'p'); // would rather not start the week
        d_.Marcar(cuadro("ALV"), 1, 0, 0, 'p');
        d_.Marcar(cuadro("SON"), 3, 5, 5, 'p');
        d_.Marcar(cuadro("AGU"), 2, 0, 2, 'x'); // Wednesday mornings at the arts centre
    }

    int Indice(const std::string& abrev) {
        int i = 0;
        for (const Departamento& dep : Departamentos)
            for (const auto& p : dep.profesores) {
                if (abrev == p.first) return i;
                ++i;
            }
        return -1;
    }

    // The least loaded teacher of the subject's department, other than `excepto`.
    std::string Profesor(const std::string& asig, int horas, const std::string& excepto = {}) {
        const std::vector<std::string>& lista = profesores_.at(departamentoDe_.at(asig));
        std::string mejor;
        for (const std::string& p : lista)
            if (p != excepto && (mejor.empty() || carga_[p] < carga_[mejor])) mejor = p;
        if (mejor.empty()) mejor = lista.front();
        carga_[mejor] += horas;
        return mejor;
    }

    int Linea(const std::string& asig, const std::string& grupo, const std::string& aula, const char* horas,
              const char* sesiones, const std::string& profesor = {}) {
        const std::string salas = aula == "G" ? aulaDe_.at(grupo) : aula;
        const std::string prof = profesor.empty() ? Profesor(asig, LeeHoras(horas)) : profesor;
        return d_.Linea(asig, grupo, prof, salas, horas, sesiones);
    }

    ConstructorDocumento& d_;
    std::map<std::string, std::string> departamentoDe_;
    std::map<std::string, std::vector<std::string>> profesores_;
    std::map<std::string, std::string> aulaDe_;
    std::map<std::string, std::string> tutorDe_;
    std::map<std::string, int> carga_;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s <documento.dat> <dbrefer/zarvis.db>\n", argv[0]);
        return 2;
    }
    if (!ReservarDatos()) {
        std::fprintf(stderr, "muestra: sin memoria para el modelo\n");
        return 1;
    }
    ConstructorDocumento d;
    Escuela(d).Describir();
    std::string error;
    const bool bien = d.Escribir(argv[1], argv[2], &error);
    LiberarDatos();
    if (!bien) {
        std::fprintf(stderr, "muestra: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
