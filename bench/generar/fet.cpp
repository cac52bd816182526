// zarvis-fet ENTRADA.fet --salida ESCUELA.dat
//
// Converts an example of the free timetabler FET (its .fet XML) into a
// document, for the comparison of the two generators on the same school. The
// conversion is faithful or not made: whatever has no exact counterpart in
// this program's model is refused (exit status 1, the element named), so
// both programs solve the same problem.
//
// What maps:
// - the days and hours: the week's days and periods (whole periods);
// - teachers; subjects: subject names, numbered when a subject meets a group
//   in several lines (the program keeps a subject and group to one session a
//   day, FET only the sessions bound by a constraint);
// - students sets: groups. Every set an activity names becomes a group; two
//   named sets that share some but not all of their students would need the
//   subgroups split, and are refused;
// - an activity of one teacher and one students set: a line; a split
//   activity (the components of one activity group): one line whose sessions
//   have the components' durations. Its sessions stand on different days
//   (type ' ') only when a ConstraintMinDaysBetweenActivities of 1 day binds
//   exactly its components; otherwise the line is of type 'B', whose sessions
//   may share a day, as FET's may;
// - ConstraintTeacherNotAvailableTimes: the teacher's prohibited cells ("z");
//   ConstraintStudentsSetNotAvailableTimes: those of every group sharing
//   students with the set; ConstraintBreakTimes: prohibited for all;
// - ConstraintActivitiesSameStartingTime: a normal connection. The
//   activities bound together (transitively) make one column of it; a column
//   takes one session of each of its lines, all of one duration (the
//   connection's ring starts them together; sessions of several lengths would
//   be laid one after another). A line's sessions outside every column are
//   free, as FET's components outside the constraint;
// - ConstraintBasicCompulsoryTime and ConstraintBasicCompulsorySpace: the
//   program's own rules. Rooms and buildings are kept out: with no space
//   constraint FET gives activities no room either.
// Refused: any other constraint, a constraint below 100 % (FET may break
// it, the program never does), MinDays other than 1 or over other
// activities, activities of several teachers or students sets, modes other
// than the official one.

#include "escribirescuela.h"

#include "checks/paragen.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/texto.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// An element of the file with its text and children.
struct Nodo {
    std::string nombre, texto;
    std::vector<Nodo> hijos;

    Nodo() = default;
    Nodo(Nodo&&) = default;
    Nodo& operator=(Nodo&&) = default;
    // A deep tree is taken apart level by level: a recursive destruction
    // would run out of stack long before the file runs out of elements.
    ~Nodo() {
        std::vector<Nodo> pendientes = std::move(hijos);
        while (!pendientes.empty()) {
            Nodo n = std::move(pendientes.back());
            pendientes.pop_back();
            for (Nodo& h : n.hijos)
                pendientes.push_back(std::move(h));
            n.hijos.clear();
        }
    }

    const Nodo* Hijo(const std::string& n) const {
        for (const Nodo& h : hijos)
            if (h.nombre == n) return &h;
        return nullptr;
    }
    std::string Texto(const std::string& n) const {
        const Nodo* h = Hijo(n);
        return h ? h->texto : std::string();
    }
    std::vector<const Nodo*> Todos(const std::string& n) const {
        std::vector<const Nodo*> r;
        for (const Nodo& h : hijos)
            if (h.nombre == n) r.push_back(&h);
        return r;
    }
};

// What is not converted: the text names the element.
struct Rechazo {
    std::string texto;
};

// Far deeper than any school file nests its elements.
constexpr std::size_t MaxProfundidad = 64;
// Far more elements than any school file holds (the model's 30,000 sessions
// with their constraints are some hundreds of thousands; each costs about a
// hundred bytes in the tree), and far more in one element than any list of
// a school holds.
constexpr std::size_t MaxElementos = 1000000, MaxHijos = 100000;
// Far longer than any tag or text of a school file: the XML reader takes
// time that grows with the square of a tag's attributes, and memory many
// times a text's length.
constexpr std::size_t MaxEtiqueta = 64u << 10, MaxTexto = 1u << 20;
constexpr std::size_t MaxTamanoFet = 256u << 20;

// Throws when a tag of `datos` (from its "<" to the ">" that ends it outside
// quotes) is longer than MaxEtiqueta, or the text between two tags longer
// than MaxTexto; comments and CDATA sections are passed over.
void ComprobarLargos(std::string_view datos) {
    std::size_t desde = 0;
    for (std::size_t i = datos.find('<'); i != std::string_view::npos; i = datos.find('<', desde)) {
        if (i - desde > MaxTexto) throw Rechazo{"un texto de m\xc3\xa1s de " + std::to_string(MaxTexto) + " bytes"};
        const std::string_view resto = datos.substr(i);
        const bool comentario = resto.substr(0, 4) == "<!--", cdata = resto.substr(0, 9) == "<![CDATA[";
        if (comentario || cdata) {
            const std::size_t fin = datos.find(comentario ? "-->" : "]]>", i);
            if (fin == std::string_view::npos) return; // the reader says what is wrong
            desde = fin + 3;
            continue;
        }
        std::size_t j = i + 1;
        for (char comilla = 0; j < datos.size() && (comilla || datos[j] != '>'); ++j)
            if (comilla ? datos[j] == comilla : datos[j] == '"' || datos[j] == '\'') comilla = comilla ? 0 : datos[j];
        if (j - i > MaxEtiqueta)
            throw Rechazo{"una etiqueta de m\xc3\xa1s de " + std::to_string(MaxEtiqueta) + " bytes"};
        desde = j + 1;
    }
    if (datos.size() > desde + MaxTexto)
        throw Rechazo{"un texto de m\xc3\xa1s de " + std::to_string(MaxTexto) + " bytes"};
}

Nodo LeerFet(const std::string& ruta) {
    // Only a regular file: a FIFO or a device would keep the reader waiting or reading for ever.
    std::string datos;
    if (const LecturaArchivo r = LeerArchivoRegular(ruta, datos, MaxTamanoFet); r != LecturaArchivo::Leido)
        throw Rechazo{"no se puede leer " + ruta + ": " + Utf8DeLatin1(MotivoLectura(r))};
    ComprobarLargos(datos);
    QXmlStreamReader xml(QByteArray::fromRawData(datos.data(), static_cast<qsizetype>(datos.size())));
    Nodo raiz;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("fet")) throw Rechazo{"no es un archivo .fet"};
    raiz.nombre = "fet";
    // Leaf texts: readElementText would consume the end tag, so the reader
    // is walked by hand.
    std::vector<Nodo*> pila{&raiz};
    std::size_t elementos = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (pila.size() >= MaxProfundidad)
                throw Rechazo{"elementos anidados en m\xc3\xa1s de " + std::to_string(MaxProfundidad) + " niveles"};
            if (++elementos > MaxElementos)
                throw Rechazo{"m\xc3\xa1s de " + std::to_string(MaxElementos) + " elementos"};
            if (pila.back()->hijos.size() >= MaxHijos)
                throw Rechazo{pila.back()->nombre + " con m\xc3\xa1s de " + std::to_string(MaxHijos) +
                              " elementos dentro"};
            Nodo h;
            h.nombre = xml.name().toString().toStdString();
            pila.back()->hijos.push_back(std::move(h));
            pila.push_back(&pila.back()->hijos.back());
        } else if (xml.isCharacters() && pila.size() > 1) {
            pila.back()->texto += xml.text().toString().toStdString();
        } else if (xml.isEndElement()) {
            Nodo* n = pila.back();
            pila.pop_back();
            if (!n->hijos.empty()) n->texto.clear();
            while (!n->texto.empty() && std::isspace(static_cast<unsigned char>(n->texto.back())))
                n->texto.pop_back();
            n->texto.erase(0, n->texto.find_first_not_of(" \t\r\n"));
            if (pila.empty()) break;
        }
    }
    if (xml.hasError()) throw Rechazo{"XML no v\xc3\xa1lido: " + xml.errorString().toStdString()};
    return raiz;
}

int Entero(const std::string& texto, const std::string& que) {
    try {
        std::size_t fin = 0;
        const int v = std::stoi(texto, &fin);
        if (fin == texto.size()) return v;
    } catch (...) {
    }
    throw Rechazo{que + ": \"" + texto +
                  "\" no es un n\xc3\xba"
                  "mero entero"};
}

void Copiar(char* destino, std::size_t n, const std::string& texto) {
    std::snprintf(destino, n, "%s", texto.c_str());
}
template <std::size_t N> void Copiar(char (&destino)[N], const std::string& texto) {
    Copiar(destino, N, texto);
}

// A unique abbreviation of up to 10 characters (Latin-1 letters and digits)
// for a name; the comparison ignores case.
std::string Abreviatura(const std::string& nombre, std::set<std::string>& usadas) {
    std::string base;
    for (unsigned char c : Latin1DeUtf8(nombre))
        if (std::isalnum(c) || c >= 0xC0) base += static_cast<char>(c);
    if (base.empty()) base = "X";
    auto clave = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    std::string a = base.substr(0, 10);
    for (int n = 2; usadas.count(clave(a)); ++n) {
        const std::string sufijo = std::to_string(n);
        a = base.substr(0, 10 - sufijo.size()) + sufijo;
    }
    usadas.insert(clave(a));
    return a;
}

int NuevaEntidad(RegEntidad* lista, int& cuenta, int capacidad, const char* que, const std::string& abrev) {
    if (cuenta >= capacidad)
        throw Rechazo{"m\xc3\xa1s de " + std::to_string(capacidad) + " " + que + ", el m\xc3\xa1ximo del modelo"};
    const int i = cuenta++;
    RegEntidad& e = lista[i];
    e.id = i;
    e.N = i + 1;
    Copiar(e.ABREV, abrev);
    std::fill(e.CUAD, e.CUAD + FranjasPorMarco, '.');
    e.CUAD[FranjasPorMarco] = 0;
    e.marco = 0;
    return i;
}

// The prohibited cell of a whole period.
void Prohibir(RegEntidad& e, int dia, int hora) {
    e.CUAD[dia * nHoras * 2 + hora * 2] = e.CUAD[dia * nHoras * 2 + hora * 2 + 1] = 'z';
}

// One line: the activities of one activity group (or one activity alone).
struct Linea {
    std::vector<const Nodo*> componentes;
    bool diasDistintos = false;
};

struct Conversion {
    std::map<std::string, int> dias, horas, profesores;
    std::map<std::string, std::set<std::string>> alumnos; // students set -> its smallest parts (subgroups)
    std::map<std::string, int> grupoDe;                   // named students set -> group
    std::vector<std::set<std::string>> alumnosGrupo;
    std::map<std::string, Linea> lineas;        // by activity group (or "-" and the id of an activity alone)
    std::map<std::string, std::string> lineaDe; // activity id -> line key
    std::map<std::string, const Nodo*> actividad;
    std::map<std::string, std::string> columnaDe; // activity id -> an activity of its column (union-find)
    int sesiones = 0;
    int conexiones = 0;
};

void Tiempo(const Nodo& raiz, Conversion& c) {
    const Nodo* d = raiz.Hijo("Days_List");
    const Nodo* h = raiz.Hijo("Hours_List");
    if (!d || !h) throw Rechazo{"faltan Days_List u Hours_List"};
    const auto listaDias = d->Todos("Day");
    const auto listaHoras = h->Todos("Hour");
    const int nd = Entero(d->Texto("Number_of_Days"), "Number_of_Days");
    const int nh = Entero(h->Texto("Number_of_Hours"), "Number_of_Hours");
    if (nd != static_cast<int>(listaDias.size()) || nh != static_cast<int>(listaHoras.size()))
        throw Rechazo{"Number_of_Days o Number_of_Hours no cuenta sus elementos"};
    if (nd < 1 || nd > MaxDias)
        throw Rechazo{"Days_List: " + std::to_string(nd) +
                      " d\xc3\xad"
                      "as"};
    if (nh < 1 || nh > MaxHoras) throw Rechazo{"Hours_List: " + std::to_string(nh) + " horas"};
    for (int i = 0; i < nd; ++i)
        c.dias[listaDias[i]->Texto("Name")] = i;
    for (int i = 0; i < nh; ++i)
        c.horas[listaHoras[i]->Texto("Name")] = i;
    nDias = nd;
    nHoras = nh;
}

// The parts of every students set: a set without groups (or subgroups) is a
// part of its own.
void Alumnos(const Nodo& raiz, Conversion& c) {
    const Nodo* s = raiz.Hijo("Students_List");
    if (!s) return;
    for (const Nodo* y : s->Todos("Year")) {
        std::set<std::string>& partesY = c.alumnos[y->Texto("Name")];
        for (const Nodo* g : y->Todos("Group")) {
            std::set<std::string>& partesG = c.alumnos[g->Texto("Name")];
            for (const Nodo* sg : g->Todos("Subgroup")) {
                c.alumnos[sg->Texto("Name")].insert(sg->Texto("Name"));
                partesG.insert(sg->Texto("Name"));
            }
            if (partesG.empty()) partesG.insert(g->Texto("Name"));
            partesY.insert(partesG.begin(), partesG.end());
        }
        if (partesY.empty()) partesY.insert(y->Texto("Name"));
    }
}

void Actividades(const Nodo& raiz, Conversion& c) {
    const Nodo* lista = raiz.Hijo("Activities_List");
    if (!lista) throw Rechazo{"falta Activities_List"};
    for (const Nodo* a : lista->Todos("Activity")) {
        const std::string id = a->Texto("Id");
        if (a->Texto("Active") == "false") continue;
        const auto prof = a->Todos("Teacher"), alum = a->Todos("Students");
        if (prof.size() != 1)
            throw Rechazo{"Activity " + id + ": " + std::to_string(prof.size()) +
                          " profesores (una l\xc3\xadnea tiene uno)"};
        if (alum.size() != 1)
            throw Rechazo{"Activity " + id + ": " + std::to_string(alum.size()) +
                          " conjuntos de alumnos (una l\xc3\xadnea tiene un grupo)"};
        if (!c.profesores.count(prof[0]->texto)) throw Rechazo{"Activity " + id + ": profesor desconocido"};
        if (!c.alumnos.count(alum[0]->texto)) throw Rechazo{"Activity " + id + ": alumnos desconocidos"};
        const int duracion = Entero(a->Texto("Duration"), "Activity " + id + " Duration");
        if (duracion < 1 || duracion > 9 || duracion > nHoras)
            throw Rechazo{"Activity " + id + ": Duration " + std::to_string(duracion)};
        const std::string grupo = a->Texto("Activity_Group_Id");
        const std::string clave = grupo.empty() || grupo == "0" ? "-" + id : grupo;
        Linea& l = c.lineas[clave];
        if (!l.componentes.empty()) {
            const Nodo* p = l.componentes[0];
            if (p->Texto("Teacher") != prof[0]->texto || p->Texto("Students") != alum[0]->texto ||
                p->Texto("Subject") != a->Texto("Subject"))
                throw Rechazo{"Activity " + id + ": su grupo de actividades mezcla profesores, alumnos o asignaturas"};
        }
        l.componentes.push_back(a);
        c.lineaDe[id] = clave;
        c.actividad[id] = a;
        ++c.sesiones;
    }
}

// Every students set an activity names becomes a group; two of them that
// share only some of their students are refused.
void Grupos(Conversion& c) {
    std::map<std::set<std::string>, int> porPartes;
    std::map<std::string, std::string> nombreDeParte;
    std::set<std::string> usadas;
    for (const auto& [clave, l] : c.lineas) {
        const std::string nombre = l.componentes[0]->Texto("Students");
        if (c.grupoDe.count(nombre)) continue;
        const std::set<std::string>& partes = c.alumnos[nombre];
        if (auto it = porPartes.find(partes); it != porPartes.end()) {
            c.grupoDe[nombre] = it->second;
            continue;
        }
        for (const std::string& p : partes)
            if (nombreDeParte.count(p))
                throw Rechazo{"Students " + nombre + " y " + nombreDeParte[p] +
                              " comparten s\xc3\xb3lo parte de sus alumnos (habr\xc3\xad"
                              "a que dividir subgrupos)"};
        for (const std::string& p : partes)
            nombreDeParte[p] = nombre;
        const int g = NuevaEntidad(ListaGrupos, NumGrupos, MaxGrupos, "grupos", Abreviatura(nombre, usadas));
        RegEntidad& e = ListaGrupos[g];
        Copiar(e.NIVEL, "FET");
        Copiar(e.CURSO, std::to_string(g / 26 + 1));
        e.GRUPO[0] = static_cast<char>('A' + g % 26);
        Copiar(e.DESCRIP, Latin1DeUtf8(nombre));
        e.MAXALUM = 30;
        porPartes[partes] = g;
        c.grupoDe[nombre] = g;
        c.alumnosGrupo.push_back(partes);
    }
}

std::pair<int, int> Celda(const Conversion& c, const Nodo& t, const std::string& que) {
    const auto d = c.dias.find(t.Texto("Day")), h = c.horas.find(t.Texto("Hour"));
    if (d == c.dias.end() || h == c.horas.end())
        throw Rechazo{que +
                      ": d\xc3\xad"
                      "a u hora desconocidos (" +
                      t.Texto("Day") + ", " + t.Texto("Hour") + ")"};
    return {d->second, h->second};
}

std::string Raiz(Conversion& c, const std::string& id) {
    auto it = c.columnaDe.find(id);
    if (it == c.columnaDe.end() || it->second == id) return id;
    return it->second = Raiz(c, it->second);
}

// The connections: every column (activities starting together) ties its
// lines; the lines tied directly or through others make one connection.
// Each line gets its connection's number and its connection sessions, one
// item per column: its session there, or as many "." as the column's length.
void Conexiones(Conversion& c, std::map<std::string, int>& linea) {
    std::map<std::string, std::vector<std::string>> columnas; // root -> its activities
    for (const auto& [id, clave] : c.lineaDe)
        if (c.columnaDe.count(id)) columnas[Raiz(c, id)].push_back(id);
    // Lines of one connection: union-find over the line keys.
    std::map<std::string, std::string> union_;
    std::function<std::string(const std::string&)> raizLinea = [&](const std::string& k) {
        auto it = union_.find(k);
        if (it == union_.end() || it->second == k) return k;
        return it->second = raizLinea(it->second);
    };
    for (const auto& [raiz, ids] : columnas) {
        std::set<std::string> lineas;
        for (const std::string& id : ids) {
            const Nodo* a = c.actividad.at(id);
            if (!lineas.insert(c.lineaDe[id]).second)
                throw Rechazo{"ConstraintActivitiesSameStartingTime: dos sesiones de una lÃ­nea a la vez (Activity " +
                              id + ")"};
            if (a->Texto("Duration") != c.actividad.at(ids[0])->Texto("Duration"))
                throw Rechazo{"ConstraintActivitiesSameStartingTime: duraciones distintas (Activity " + ids[0] + " y " +
                              id + ")"};
            union_[raizLinea(c.lineaDe[id])] = raizLinea(c.lineaDe[ids[0]]);
        }
    }
    std::map<std::string, int> numero;
    std::map<std::string, std::string> texto; // line key -> connection sessions
    for (const auto& [raiz, ids] : columnas) {
        const std::string conexion = raizLinea(c.lineaDe[ids[0]]);
        if (!numero.count(conexion)) {
            if (static_cast<int>(numero.size()) >= MaxConexion)
                throw Rechazo{"mÃ¡s de " + std::to_string(MaxConexion) + " conexiones"};
            numero[conexion] = static_cast<int>(numero.size()) + 1;
        }
        const std::string& duracion = c.actividad.at(ids[0])->Texto("Duration");
        std::map<std::string, bool> presentes;
        for (const std::string& id : ids)
            presentes[c.lineaDe[id]] = true;
        for (const auto& [clave, i] : linea)
            if (raizLinea(clave) == conexion)
                texto[clave] += presentes.count(clave) ? duracion : std::string(std::stoul(duracion), '.');
    }
    for (auto& [clave, t] : texto) {
        while (!t.empty() && t.back() == '.')
            t.pop_back();
        if (t.size() >= sizeof(RegAsignatura::SESICON))
            throw Rechazo{"ConstraintActivitiesSameStartingTime: una conexiÃ³n de mÃ¡s de " +
                          std::to_string(sizeof(RegAsignatura::SESICON) - 1) + " columnas"};
        RegAsignatura& r = ListaAsignaturas[linea.at(clave)];
        r.NCON = static_cast<int16_t>(numero.at(raizLinea(clave)));
        Copiar(r.SESICON, t);
    }
    c.conexiones = static_cast<int>(numero.size());
}

void Restricciones(const Nodo& raiz, Conversion& c) {
    for (const char* lista : {"Time_Constraints_List", "Space_Constraints_List"}) {
        const Nodo* l = raiz.Hijo(lista);
        if (!l) continue;
        for (const Nodo& r : l->hijos) {
            if (r.Texto("Active") == "false") continue;
            const std::string& tipo = r.nombre;
            if (r.Texto("Weight_Percentage") != "100")
                throw Rechazo{tipo + " con peso " + r.Texto("Weight_Percentage") +
                              " % (FET puede incumplirla; el programa, nunca)"};
            if (tipo == "ConstraintBasicCompulsoryTime" || tipo == "ConstraintBasicCompulsorySpace") continue;
            if (tipo == "ConstraintTeacherNotAvailableTimes") {
                const auto p = c.profesores.find(r.Texto("Teacher"));
                if (p == c.profesores.end()) throw Rechazo{tipo + ": profesor desconocido " + r.Texto("Teacher")};
                for (const Nodo* t : r.Todos("Not_Available_Time")) {
                    const auto [d, h] = Celda(c, *t, tipo);
                    Prohibir(ListaProfesores[p->second], d, h);
                }
            } else if (tipo == "ConstraintStudentsSetNotAvailableTimes") {
                const auto s = c.alumnos.find(r.Texto("Students"));
                if (s == c.alumnos.end()) throw Rechazo{tipo + ": alumnos desconocidos " + r.Texto("Students")};
                for (const Nodo* t : r.Todos("Not_Available_Time")) {
                    const auto [d, h] = Celda(c, *t, tipo);
                    // A group's activity takes all of its students: any of them away bars it.
                    for (std::size_t g = 0; g < c.alumnosGrupo.size(); ++g)
                        if (std::any_of(s->second.begin(), s->second.end(),
                                        [&](const std::string& p) { return c.alumnosGrupo[g].count(p) > 0; }))
                            Prohibir(ListaGrupos[g], d, h);
                }
            } else if (tipo == "ConstraintBreakTimes") {
                for (const Nodo* t : r.Todos("Break_Time")) {
                    const auto [d, h] = Celda(c, *t, tipo);
                    for (int i = 0; i < NumProfesores; ++i)
                        Prohibir(ListaProfesores[i], d, h);
                    for (int i = 0; i < NumGrupos; ++i)
                        Prohibir(ListaGrupos[i], d, h);
                }
            } else if (tipo == "ConstraintMinDaysBetweenActivities") {
                // The program's rule: the sessions of a line on different days.
                if (r.Texto("MinDays") != "1")
                    throw Rechazo{tipo + " de " + r.Texto("MinDays") +
                                  " d\xc3\xad"
                                  "as (el programa s\xc3\xb3lo separa en d\xc3\xad"
                                  "as distintos)"};
                std::set<std::string> ids, claves;
                for (const Nodo* a : r.Todos("Activity_Id")) {
                    ids.insert(a->texto);
                    const auto it = c.lineaDe.find(a->texto);
                    if (it == c.lineaDe.end()) throw Rechazo{tipo + ": actividad " + a->texto + " inactiva o ausente"};
                    claves.insert(it->second);
                }
                Linea* l = claves.size() == 1 ? &c.lineas[*claves.begin()] : nullptr;
                if (!l || l->componentes.size() != ids.size())
                    throw Rechazo{tipo + " que no abarca justo las sesiones de un grupo de actividades"};
                l->diasDistintos = true;
            } else if (tipo == "ConstraintActivitiesSameStartingTime") {
                std::string primera;
                for (const Nodo* a : r.Todos("Activity_Id")) {
                    if (!c.lineaDe.count(a->texto))
                        throw Rechazo{tipo + ": actividad " + a->texto + " inactiva o ausente"};
                    if (primera.empty()) primera = a->texto;
                    c.columnaDe.emplace(a->texto, a->texto);
                    c.columnaDe[Raiz(c, a->texto)] = Raiz(c, primera);
                }
            } else {
                throw Rechazo{tipo + " (sin equivalente en el programa)"};
            }
        }
    }
}

void Lineas(Conversion& c) {
    std::map<std::string, int> linea;                // line key -> index
    std::map<std::string, int> nombres;              // subject name -> index
    std::map<std::pair<std::string, int>, int> usos; // (subject, group) -> lines so far
    std::set<std::string> usadas;
    for (const auto& [clave, l] : c.lineas) {
        const Nodo& a = *l.componentes[0];
        const std::string asig = a.Texto("Subject");
        const int g = c.grupoDe.at(a.Texto("Students"));
        // The program keeps one subject of a group to one session a day:
        // a second line of the same subject and group takes a name of its own.
        const int n = usos[{asig, g}]++;
        const std::string nombre = n == 0 ? asig : asig + " " + std::to_string(n + 1);
        if (!nombres.count(nombre)) {
            if (NumNombresAsig >= MaxNombresAsig)
                throw Rechazo{"m\xc3\xa1s de " + std::to_string(MaxNombresAsig) + " nombres de asignatura"};
            const int i = NumNombresAsig++;
            RegNombreAsig& na = ListaNombresAsig[i];
            na.id = i;
            const std::string abrev = Abreviatura(nombre, usadas);
            Copiar(na.ABREV, abrev);
            Copiar(na.ABREV8, abrev);
            Copiar(na.NOMBRE, Latin1DeUtf8(nombre));
            na.POND = 1;
            nombres[nombre] = i;
        }
        if (NumAsignaturas >= MaxAsignaturas)
            throw Rechazo{"m\xc3\xa1s de " + std::to_string(MaxAsignaturas) + " l\xc3\xadneas"};
        std::string sesi;
        int horas = 0;
        for (const Nodo* s : l.componentes) {
            sesi += s->Texto("Duration");
            horas += Entero(s->Texto("Duration"), "Duration");
        }
        if (sesi.size() >= sizeof(RegAsignatura::SESI))
            throw Rechazo{"Activity " + a.Texto("Id") + ": " + std::to_string(sesi.size()) + " sesiones"};
        if (l.diasDistintos && static_cast<int>(sesi.size()) > nDias)
            throw Rechazo{"Activity " + a.Texto("Id") +
                          ": m\xc3\xa1s sesiones que d\xc3\xad"
                          "as"};
        const int i = NumAsignaturas++;
        linea[clave] = i;
        RegAsignatura& r = ListaAsignaturas[i];
        r.id = i;
        Copiar(r.ASIG, ListaNombresAsig[nombres[nombre]].ABREV);
        Copiar(r.GRUP, ListaGrupos[g].ABREV);
        Copiar(r.PROF, ListaProfesores[c.profesores.at(a.Texto("Teacher"))].ABREV);
        Copiar(r.SESI, sesi);
        Copiar(r.NHORAS, std::to_string(horas));
        r.TIPO = l.diasDistintos || l.componentes.size() == 1 ? ' ' : 'B';
        r.NCON = static_cast<int16_t>(NINGUNO);
        r.NCONFLEX = static_cast<int16_t>(NINGUNO);
        r.NIVELCON = static_cast<int16_t>(NINGUNO);
        std::fill(r.CUAD, r.CUAD + FranjasPorMarco, '.');
        r.CUAD[FranjasPorMarco] = 0;
        r.BANDAH = 255;
    }
    Conexiones(c, linea);
}

std::string Convertir(const Nodo& raiz) {
    static const std::set<std::string> conocidos = {"Institution_Name",
                                                    "Comments",
                                                    "Mode",
                                                    "Days_List",
                                                    "Hours_List",
                                                    "Subjects_List",
                                                    "Activity_Tags_List",
                                                    "Teachers_List",
                                                    "Students_List",
                                                    "Activities_List",
                                                    "Buildings_List",
                                                    "Rooms_List",
                                                    "Time_Constraints_List",
                                                    "Space_Constraints_List"};
    for (const Nodo& h : raiz.hijos)
        if (!conocidos.count(h.nombre)) throw Rechazo{h.nombre + " (sin equivalente en el programa)"};
    if (const Nodo* m = raiz.Hijo("Mode"); m && m->texto != "Official")
        throw Rechazo{"Mode " + m->texto + " (s\xc3\xb3lo el modo oficial)"};
    Conversion c;
    Tiempo(raiz, c);
    std::set<std::string> usadas;
    if (const Nodo* t = raiz.Hijo("Teachers_List"))
        for (const Nodo* p : t->Todos("Teacher")) {
            const std::string nombre = p->Texto("Name");
            const int i = NuevaEntidad(ListaProfesores, NumProfesores, LimiteProfesores, "profesores",
                                       Abreviatura(nombre, usadas));
            Copiar(ListaProfesores[i].NOMBRE, Latin1DeUtf8(nombre));
            ListaProfesores[i].MAXHDIA = nHoras;
            c.profesores[nombre] = i;
        }
    Alumnos(raiz, c);
    Actividades(raiz, c);
    Grupos(c);
    Restricciones(raiz, c);
    Lineas(c);
    int distintos = 0;
    for (const auto& [clave, l] : c.lineas)
        distintos += l.diasDistintos;
    return "dias=" + std::to_string(nDias) + " horas=" + std::to_string(nHoras) +
           " profesores=" + std::to_string(NumProfesores) + " grupos=" + std::to_string(NumGrupos) +
           " lineas=" + std::to_string(NumAsignaturas) + " dias_distintos=" + std::to_string(distintos) +
           " conexiones=" + std::to_string(c.conexiones) + " sesiones=" + std::to_string(c.sesiones);
}

} // namespace

int main(int argc, char** argv) {
    std::string entrada, salida;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--salida" && i + 1 < argc)
            salida = argv[++i];
        else if (entrada.empty() && a.rfind("--", 0) != 0)
            entrada = a;
        else
            entrada.clear(), i = argc;
    }
    if (entrada.empty() || salida.empty()) {
        std::cerr << "uso: zarvis-fet ENTRADA.fet --salida ESCUELA.dat\n";
        return 1;
    }
    if (!DestinoAdmitido(salida)) {
        std::cerr << "--salida " << salida << ": no es un archivo normal (" << Utf8DeLatin1(MotivoDestino(salida))
                  << ")\n";
        return 1;
    }
    if (!ReservarDatos()) return 2;
    InicializarDatos();
    if (!FirmaVersion[0]) Copiar(FirmaVersion, "ZARVIS-VX.00K");
    ParametrosPorDefecto();
    MarcosPorDefecto();
    usarMediasHoras = 0;
    usarProfIndet = 0;
    usarConexFlex = 0;
    std::string resumen;
    try {
        resumen = Convertir(LeerFet(entrada));
    } catch (const Rechazo& r) {
        std::cerr << "zarvis-fet: " << entrada << " no se convierte: " << r.texto << "\n";
        LiberarDatos();
        return 1;
    }
    ActualizarIntervalos();
    if (const int r = EscribirEscuelaBench(salida); r != 0) {
        LiberarDatos();
        return r;
    }
    std::printf("%s\n", resumen.c_str());
    LiberarDatos();
    return 0;
}
