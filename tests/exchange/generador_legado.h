/*
 * Builds old-format files in memory as byte strings: a text header line, then fixed-size binary
 * records joined without separators. The document, solution and text builders take the version
 * from the ninth character of the signature and choose record sizes, offsets and optional blocks
 * by comparing it, which works because digits sort before capitals in ASCII. One record is filled
 * through the chained setters of Reg and its bytes are appended to the result, so the order of the
 * appends is the file layout. The builders share one small school, so an abbreviation changed in
 * one place must be changed wherever other records name it.
 */
#pragma once
// Legacy documents, solution files and free-text files written field by
// field from the byte layouts of each version, independent of the reader.

#include <string>
#include <vector>

// A record of n bytes, zero-filled, with fields put at their offsets.
struct Reg {
    std::string b;
    explicit Reg(int n) : b(static_cast<std::size_t>(n), '\0') {}
    // Swaps s.size() bytes for the same number, so the record keeps its size only while o +
    // s.size() stays within it; a longer text would lengthen the record and shift all that
    // follows. No terminator is written: the zero fill supplies it.
    Reg& T(int o, const std::string& s) {
        b.replace(static_cast<std::size_t>(o), s.size(), s);
        return *this;
    }
    // Keeps the low 8 bits of v, so 255 is stored as FF. The offset is not checked.
    Reg& B(int o, int v) {
        b[static_cast<std::size_t>(o)] = static_cast<char>(v);
        return *this;
    }
    // Low byte first: 29999 (0x752F) is stored as 2F 75.
    Reg& I16(int o, int v) { return B(o, v & 255).B(o + 1, (v >> 8) & 255); }
    Reg& I32(int o, int v) {
        // Going through unsigned gives negative values a defined pattern: -1, an unplaced
        // session's position, becomes four FF bytes.
        const auto u = static_cast<unsigned>(v);
        return B(o, u & 255).B(o + 1, (u >> 8) & 255).B(o + 2, (u >> 16) & 255).B(o + 3, (u >> 24) & 255);
    }
};

inline std::string Cabecera(const std::string& firma, const std::vector<int>& numeros) {
    std::string s = firma;
    // Each number gets a leading space, so {5, 6} after the signature gives " 5 6" before the line
    // end.
    for (int n : numeros)
        s += " " + std::to_string(n);
    return s + "\n"; // the one separator byte
}

// Marks a link or reference that names nothing. It fits in 16 bits, so the same value serves both
// the I16 and the I32 fields.
constexpr int kNinguno = 29999;

// The one line's record of n bytes up to version G, as it starts in the
// documents and the solution files: subject, group, teacher and room.
inline Reg LineaMat(int n) {
    // Fills the record up to byte 16, so n must be at least 17; callers add their own fields from
    // byte 20 on.
    return Reg(n).T(0, "MAT").T(5, "1BA").T(10, "PGA").T(15, "A1");
}

// ---------------------------------------------------------------------------
// Versions 2 to G: two subject names, two groups, two teachers, one room, one line.

inline std::string DocumentoHastaG(const std::string& firma, int dias = 5, int grupos = 2) {
    // In "ZARVIS-VG.00" index 8 is the G and index 10 the first 0 after the point. That second
    // character matters only to the subject names of versions 5 to B, where '0' selects the
    // 27-byte record instead of the 47-byte one.
    const char v = firma[8];
    const bool corto = firma.size() > 10 && firma[10] == '0';
    std::string d = Cabecera(firma, {dias, 6, 3 + 21 * 2, 5, 6, 1, 2, grupos, 2, 1, 1, 0, 0, 0, v >= 'A' ? 1 : 0});
    // Subject names.
    const std::pair<std::string, std::string> nombres[] = {{"Matem\xA0ticas", "MAT"}, {"Lengua", "LEN"}};
    for (const auto& [nombre, abrev] : nombres) {
        // The branches run from oldest to newest, so each needs only its upper bound; a new layout
        // has to be inserted in that order.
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
        // The name is cut to 20 bytes so that byte 20 stays zero ahead of the abbreviation at 21.
        // This layout drops the second text, the condition and the number; the next one drops only
        // the second text and the number.
        if (v <= '9') return Reg(37).T(0, nombre.substr(0, 20)).T(21, abrev).I16(26, limite).b;
        if (v <= 'B') return Reg(v == 'A' ? 98 : 100).T(0, nombre).T(41, abrev).I16(46, limite).T(49, condicion).b;
        return Reg(144).I16(0, n).T(2, nombre).T(43, abrev).I16(48, limite).T(50, segundo).T(92, condicion).b;
    };
    // The mark is counted in periods, -1 for none. Up to version 8 a cell is a period, later half
    // a period: mark 8 sets cell 8 of 30 in the old form, cells 16 and 17 of 60 in the new one,
    // for five days.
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
    // Forty bytes holding several short texts at fixed offsets, with zeros between them. Passed as
    // the group's name, they end just before the zero byte that precedes the abbreviation at 41.
    area.replace(0, 1, "M");
    area.replace(2, 3, "ESO");
    area.replace(8, 1, "2");
    area.replace(12, 1, "A");
    area.replace(14, 5, "Tutor");
    const std::string nombreGrupo2 = v == '9' ? std::string("ABCDEFESO2A") : area;
    // All the group records come first and then all their grids, so the two loops cannot be
    // merged. Any group after the second repeats 2ESA.
    for (int g = 0; g < grupos; ++g)
        d += g == 0 ? entidad("", "1BA", 30, "Primero", "", 1) : entidad(nombreGrupo2, "2ESA", 28, "", "", 2);
    for (int g = 0; g < grupos; ++g)
        d += cuadro(-1);
    // The literal is split because a hexadecimal escape takes every hex digit after it, and the
    // "a" would be read as part of the code. The limit packs two numbers, 5 + 256 * 2 = 517,
    // stored as bytes 5 and 2; DocumentoDesdeH writes them as two separate fields.
    d += entidad("Garc\xA1"
                 "a",
                 "PGA", 5 + 256 * 2, "Ciencias", "Ap04", 7);
    d += entidad("L\xA2pez", "PLO", 4 + 256 * 1, "", "", 8);
    // Day index 1, period index 2, both from zero: mark 8, in the first teacher's grid.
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
        d += LineaMat(42).B(20, 3).T(21, "111").I16(29, 25).B(31, 'N').I16(32, 12).b;
    else if (v <= 'A')
        d += LineaMat(100).T(20, "3").T(24, "111").I16(39, 25).B(41, 'N').I16(42, 12).T(59, "1p043x26").b;
    else if (v == 'B')
        d += LineaMat(102).T(20, "3").T(24, "111").I16(40, 25).B(42, 'N').I16(44, 12).b;
    else if (v == 'C')
        d += LineaMat(102).T(21, "3").T(25, "111").I16(40, 25).B(42, 'N').I16(44, 12).b;
    else if (v == 'D')
        d += LineaMat(106).T(21, "3").T(25, "111").I16(40, 25).B(42, 'N').I16(44, 12).B(46, 'F').I16(48, 2).b;
    else
        d += LineaMat(136).T(21, "3").T(25, "111").I16(54, 25).B(56, 'N').I16(58, 12).I16(60, kNinguno).I16(64, 2).b;
    if (v >= 'A') d += Reg(85).T(0, "MAT").T(5, "1").T(11, "B").T(15, "PGA").B(65, 2).B(75, 1).b;
    if (v >= '4') d += Reg(1200).T(0, "Comentario").b;
    if (v >= 'D') {
        Reg colores(16000);
        const int tam = v == 'D' ? 16 : 32;
        // Entry 12, the number the line record carries. With 16-byte entries its fields fall at
        // 196, 200 and 204; with 32-byte entries at 388, 392 and 396.
        colores.I32(12 * tam + 4, 0x123456).I32(12 * tam + 8, 3).I32(12 * tam + 12, 0x654321);
        d += colores.b;
    }
    return d;
}

// ---------------------------------------------------------------------------
// Versions H and later: the same school with its solution, free text and comments.

struct OpcionesH {
    // Changes only the header field; the grids keep their 280 cells.
    int dias = 5;
    // The default makes session 0 its own successor, a ring of one like the other two; another
    // value points it elsewhere.
    int siguiente0 = 0; // ring link of session 0
    // Counted in half periods, and ignored when tresEnAula puts the three sessions at 2.
    int posicion0 = 2;
    // The three sessions at slot 2 in room A1, which takes two there, with no group or teacher.
    bool tresEnAula = false;
    // The document ends before its comments (they come from a companion file).
    bool sinComentarios = false;
    // Header fields replaced by position (8 the last session, 27 from version T the conciertos).
    std::vector<std::pair<int, int>> cabecera = {};
};

inline std::string DocumentoDesdeH(const std::string& firma, const OpcionesH& o = {}) {
    const char v = firma[8];
    const bool ancho = v >= 'O';
    std::vector<int> campos = {
        o.dias,           6, 2, 2, 2, 1, 2, 1, 2, 1, 3, 5, 0, 0, 0, 0, 6, 1, 0, 0, 0, 0, 0, 0, 0, v >= 'T' ? 20 : 0, 1,
        v >= 'T' ? 1 : 0, 0, 0};
    // Replaces the header number alone, never the records, so a header can be made to disagree
    // with its body: {8, 5} announces session 5 as the last while three are written. The index
    // must be from 0 to 29.
    for (auto [k, valor] : o.cabecera)
        campos[static_cast<std::size_t>(k)] = valor;
    std::string d = Cabecera(firma, campos);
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
    // The sizes grow by fields added at the end. The grid ends at byte 426, or 510 in the wide
    // form; K adds a number at 432, and S a text at 524, which was the whole size until R.
    const int tam = v <= 'J' ? 432 : v <= 'N' ? 440 : v <= 'R' ? 524 : 628;
    auto entidad = [&](int id, const std::string& nombre, const std::string& abrev, int l1, int l2,
                       const std::string& segundo, int banda, const std::string& email) {
        Reg r(tam);
        r.I32(0, id).I32(4, 10 * (id + 1)).T(8, nombre);
        std::string cuadro(280, '.');
        cuadro[5] = 'p';
        cuadro[6] = '#'; // not a mark: becomes "."
        // Cells 2 and 3 are the two halves of one period, the one where the three sessions are
        // put.
        if (o.tresEnAula && abrev == "A1") cuadro[2] = cuadro[3] = '2';
        if (ancho)
            r.T(89, abrev).I32(100, l1).I32(104, l2).T(108, segundo).T(230, cuadro);
        else
            r.T(49, abrev).I32(56, l1).I32(60, l2).T(64, segundo).T(146, cuadro);
        if (v >= 'K') r.I32(ancho ? 516 : 432, banda);
        if (v >= 'S') r.T(524, email);
        return r.b;
    };
    // Ids start again at 0 for each kind of entity, so a bare 0 means the first group, teacher or
    // room according to the field that holds it.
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
            // Only room A1 has a record of its own; B2 and C3 are named here without one.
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
            // Must match the abbreviation in the 68-byte record written below for the same
            // versions.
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
    // Eight cells, two rows of four: one row and one column more than the counts of 1 and 3 in the
    // entry. The first row points to 0, the second to nothing.
    if (v >= 'K')
        for (int c = 0; c < 2 * 4; ++c)
            d += Reg(24).I32(0, c < 4 ? 0 : kNinguno).B(4, 2).I16(8, 1).b;
    d += Reg(1200).T(0, "Datos").b;
    // Sessions: two placed, one not.
    const int tamSesion = v >= 'R' ? 104 : 100;
    // With 12 half periods a day, 14 is the second period of the second day; -1 leaves the last
    // session unplaced.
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
    // Version H names the entities by abbreviation, and no teacher is called ZZZ; later versions
    // give their ids instead, all 0 here.
    if (v == 'H')
        d += Reg(148).I16(0, 4).T(2, "ZZZ").T(7, "1BA").T(12, "A1").T(17, "Recreo").b;
    else
        d += Reg(148).I16(0, 4).I32(4, 0).I32(8, 0).I32(12, 0).T(16, "Recreo").b;
    if (o.sinComentarios) return d;
    d += Reg(308).B(0, 'P').I32(4, 0).T(8, "Jefe de estudios").b;
    // Four blank records follow the one filled in, making a block of five.
    for (int k = 0; k < 4; ++k)
        d += Reg(308).b;
    return d;
}

// A solution file of version `firma` for the school of DocumentoHastaG.
inline std::string SolucionHastaG(const std::string& firma) {
    const char v = firma[8];
    std::string d = Cabecera(firma, {1});
    for (int s = 0; s < 2; ++s) {
        if (v <= '8') {
            d += LineaMat(33).I16(25, s).B(28, s == 0 ? 7 : 255).B(29, 1).I16(30, 25).B(32, 'N').b;
        } else {
            // Versions E to N and P on.
            Reg r(132);
            // The group carries two trailing spaces here, while the document has plain "1BA", so
            // matching the two depends on trimming.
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

inline std::string TextosHastaG(const std::string& firma, int n, const std::string& linea = "Patio") {
    const char v = firma[8];
    std::string d = Cabecera(firma, {n});
    for (int i = 0; i < n; ++i) {
        // Only version A has the 165-byte record, and its first one starts with 255 instead of 6.
        // The text has room for 130 bytes there and 131 in the other layout, less one if it must
        // end in a zero.
        if (v == 'A')
            d += Reg(165).B(0, i == 0 ? 255 : 6).B(1, 0).T(2, "PGA").T(13, "1BA").T(35, linea).b;
        else
            d += Reg(148).I16(0, 6).T(2, "PGA").T(7, "1BA").T(12, "A1").T(17, linea).b;
    }
    return d;
}
