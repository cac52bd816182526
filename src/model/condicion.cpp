/*
 * Translates conditions between their text, a code of four-character terms and a grid of half
 * periods. TextoACondicion goes from one "(" to the next, taking day and kind from the characters
 * before it and the range from those after it. Numbers are held as "0" plus a count of half
 * periods, and CondicionATexto and CondicionACuadro subtract "0" to get them back. A term whose
 * first character is zero is unused, and both skip it.
 */
#include "model/condicion.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* LetrasDia = "LMXJVSD"; // Monday to Sunday, days "A" to "G"

bool EsDigito(char c) {
    return c >= '0' && c <= '9';
}
char Mayuscula(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char Minuscula(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Day code "A" to "G" for a day letter of the text, or 0.
char DiaDeLetra(char c) {
    c = Mayuscula(c);
    // strchr also finds the terminating NUL, so without this test a zero would come back as "A" +
    // 7, "H".
    if (!c) return 0;
    const char* p = std::strchr(LetrasDia, c);
    return p ? static_cast<char>('A' + (p - LetrasDia)) : 0;
}

bool TipoValido(char k) {
    return k && std::strchr(".pxzoad123456789BI", k);
}

// Half periods as a term character, "0" + n.
char TerminoMediasHoras(const char* texto) {
    // "3½" gives "7"; counts above 9 run on through the character set, so 12 periods, 24 halves,
    // give "H".
    return static_cast<char>('0' + LeeMediasHoras(texto));
}

// Appends the from and to of an item whose "(" is at q, swapped into order.
void LeerRango(const char* t, int q, char& desde, char& hasta) {
    desde = TerminoMediasHoras(t + q + 1);
    const char* coma = nullptr;
    // The search stops at the next "(" so that an item without a comma does not take the comma of
    // the following one.
    for (const char* p = t + q + 1; *p && *p != '('; p++)
        if (*p == ',') {
            coma = p;
            break;
        }
    // Without a comma the second number is read one character after the first: "(3)" gives 6, then
    // 0 at the ")", and the swap below makes it 0 to 6.
    hasta = coma ? TerminoMediasHoras(coma + 1) : (t[q + 1] ? TerminoMediasHoras(t + q + 2) : '0');
    if (hasta < desde) {
        char x = desde;
        desde = hasta;
        hasta = x;
    }
}

// Position of the next "(" from p, or -1.
int SiguienteParentesis(const char* t, int p) {
    const char* q = std::strchr(t + p, '(');
    return q ? static_cast<int>(q - t) : -1;
}

// Position of "Alt" (any of three spellings) from p before limite, or -1.
int BuscarAlt(const char* t, int p, int limite) {
    // A negative limite means no "(" is left, and the rest of the text is searched. Testing three
    // characters for NUL keeps the comparison inside the string.
    for (int i = p; t[i] && t[i + 1] && t[i + 2] && (limite < 0 || i < limite); i++)
        if (!std::strncmp(t + i, "Alt", 3) || !std::strncmp(t + i, "alt", 3) || !std::strncmp(t + i, "ALT", 3))
            return i;
    return -1;
}

// Appends text within the capacity, always leaving room for the NUL.
struct Escritor {
    char* destino;
    std::size_t capacidad;
    std::size_t largo = 0;
    void Poner(const char* s) {
        while (*s && largo + 1 < capacidad)
            destino[largo++] = *s++;
        // In bounds only while capacidad is at least 1; CondicionATexto returns early on 0.
        destino[largo] = 0;
    }
};

// A half-period count written as periods.
void TextoMedias(int n, char* buffer, std::size_t capacidad) {
    if (n < 0) n = 0;
    if (n == 1)
        std::snprintf(buffer, capacidad, "\xBD");
    else if (n % 2)
        std::snprintf(buffer, capacidad, "%d\xBD", n / 2);
    else
        std::snprintf(buffer, capacidad, "%d", n / 2);
}

} // namespace

int LeeMediasHoras(const char* texto) {
    if (!texto) return 0;
    // Three characters hold the longest count read, such as "12½"; the fourth stays zero because
    // strncpy adds no NUL when it fills its length.
    char t[4] = {};
    std::strncpy(t, texto, 3);
    // Trim blanks on both sides.
    int ini = 0, fin = static_cast<int>(std::strlen(t));
    while (ini < fin && t[ini] == ' ')
        ini++;
    while (fin > ini && t[fin - 1] == ' ')
        fin--;
    // Cut at the first character that is neither a digit nor the half sign,
    // then at a half sign that is not the last character left.
    int corte = ini;
    while (corte < fin && (EsDigito(t[corte]) || t[corte] == MedioPeriodo))
        corte++;
    int largo = 0;
    // "1½2" is cut to "1" here, while "1½" stays whole.
    while (ini + largo < corte && !(t[ini + largo] == MedioPeriodo && ini + largo != corte - 1))
        largo++;
    int total = 0, potencia = 1;
    // Goes from the right, and the half sign does not raise the power of ten: "12½" adds 1, then
    // 4, then 20, which makes 25.
    for (int k = ini + largo - 1; k >= ini; k--) {
        if (t[k] == MedioPeriodo) {
            total += 1;
            continue;
        }
        total += 2 * (t[k] - '0') * potencia;
        potencia *= 10;
    }
    return total;
}

unsigned char SesionDeLista(const char* texto, int n) {
    if (!texto || n < 0) return 0;
    int item = 0;
    // A digit and its half sign count as one item: "2(1½)" has the items 4, "(", 3 and ")". Digits
    // give at most 19, below the codes of the three signs, so the values cannot be confused.
    for (const char* p = texto; *p; p++, item++) {
        int valor;
        char c = *p;
        if (c == '(' || c == ')' || c == '.')
            valor = static_cast<unsigned char>(c);
        else if (EsDigito(c) && p[1] == MedioPeriodo) {
            valor = 2 * (c - '0') + 1;
            p++;
        } else
            valor = 2 * (c - '0');
        if (item == n) return static_cast<unsigned char>(valor);
    }
    return 0;
}

void TextoACondicion(char* codigo, const char* texto) {
    // Clearing the whole code marks the terms not filled below as unused.
    std::memset(codigo, 0, LargoCondicion);
    if (!texto) return;
    char t[LargoTextoCondicion + 1] = {};
    std::strncpy(t, texto, LargoTextoCondicion);
    int p = 0, terminos = 0;
    while (terminos < TerminosCondicion) {
        char termino[4] = {DiaCualquiera, DiaCualquiera, DiaCualquiera, DiaCualquiera};
        int q = SiguienteParentesis(t, p);
        // An "Alt" before the next "(" is taken first, so the terms keep the order of the text.
        int alt = BuscarAlt(t, p, q);
        if (alt >= 0) {
            termino[0] = 'T';
            std::memcpy(codigo + 4 * terminos++, termino, 4);
            p = alt + 3;
            continue;
        }
        if (q < 0) break;
        // The day (or day count) two places before "(", the kind just before it.
        char d = q >= 2 ? Mayuscula(t[q - 2]) : 0;
        // A digit from 1 to nDias is kept as a day count, a day letter becomes its code, and
        // anything else leaves the term for any day. "Lp(1,3)" compiles to "Ap26".
        if (d >= '1' && d <= '0' + nDias)
            termino[0] = d;
        else if (char dia = DiaDeLetra(d))
            termino[0] = dia;
        char k = q >= 1 ? Minuscula(t[q - 1]) : 0;
        // These two kinds are stored as capitals; a small "i" in a code marks the second half of a
        // pair, which is written only below.
        if (k == 'b') k = 'B';
        if (k == 'i') k = 'I';
        if (!TipoValido(k)) break;
        termino[1] = k;
        if (k == 'B') {
            char m = t[q + 1];
            // The number is held between 1 and 7, so an empty "B()" counts as 1.
            if (m <= '0') m = '1';
            if (m > '7') m = '7';
            termino[2] = m;
        } else
            LeerRango(t, q, termino[2], termino[3]);
        if (k == 'I') {
            // The second interval of the pair follows at once.
            int q2 = SiguienteParentesis(t, q + 1);
            // Both halves must fit, or neither is stored.
            if (q2 < 0 || terminos + 2 > TerminosCondicion) break;
            char segundo[4] = {DiaCualquiera, 'i', DiaCualquiera, DiaCualquiera};
            // The second interval has no kind letter, so its day stands right before the "(":
            // "LI(1,2)M(3,4)" gives "AI24" and "Bi68".
            if (char dia = DiaDeLetra(t[q2 - 1])) segundo[0] = dia;
            LeerRango(t, q2, segundo[2], segundo[3]);
            // A day missing from either half makes both halves apply to any day.
            if (termino[0] == DiaCualquiera || segundo[0] == DiaCualquiera) termino[0] = segundo[0] = DiaCualquiera;
            std::memcpy(codigo + 4 * terminos++, termino, 4);
            std::memcpy(codigo + 4 * terminos++, segundo, 4);
            p = q2 + 1;
            continue;
        }
        std::memcpy(codigo + 4 * terminos++, termino, 4);
        p = q + 1;
    }
}

void CondicionATexto(const char* codigo, char* texto, std::size_t capacidad) {
    if (!texto || capacidad == 0) return;
    std::memset(texto, 0, capacidad);
    if (!codigo) return;
    Escritor w{texto, capacidad};
    for (int k = 0; k < TerminosCondicion; k++) {
        const char* t = codigo + 4 * k;
        if (!t[0]) continue;
        // Breaks the line before terms 3, 6 and 9, counted by place in the code.
        const char* separador = k == 0 ? "" : (k % 3 == 0 ? "\r\n" : ",");
        if (t[0] == 'T') {
            w.Poner(separador);
            w.Poner("Alt");
            continue;
        }
        char etiqueta[3] = {};
        int n = 0;
        if (t[0] >= 'A' && t[0] <= 'G')
            etiqueta[n++] = LetrasDia[t[0] - 'A'];
        else if (t[0] >= '1' && t[0] <= '9')
            etiqueta[n++] = t[0];
        // The second half of a pair gets neither kind letter nor separator, so it joins the first
        // as "LI(1,2)M(3,4)", the form TextoACondicion reads.
        if (t[1] != 'i') etiqueta[n++] = t[1];
        char item[40];
        if (t[1] == 'B') {
            std::snprintf(item, sizeof item, "%s(%d)", etiqueta, t[2] - '0');
            if (k != 0) w.Poner("\r\n");
        } else {
            char desde[8], hasta[8];
            TextoMedias(t[2] - '0', desde, sizeof desde);
            TextoMedias(t[3] - '0', hasta, sizeof hasta);
            std::snprintf(item, sizeof item, "%s(%s,%s)", etiqueta, desde, hasta);
            if (t[1] != 'i') w.Poner(separador);
        }
        w.Poner(item);
    }
}

void CondicionACuadro(char* cuadro, const char* codigo, bool marcas) {
    if (!cuadro || !codigo) return;
    // The grid holds one row of 2 * nHoras cells per day, and cuadro must have room for all the
    // days.
    const int medias = 2 * nHoras;
    const int dias = nDias < 0 ? 0 : (nDias > MaxDias ? MaxDias : nDias);
    for (int k = 0; k < TerminosCondicion; k++) {
        const char* t = codigo + 4 * k;
        char tipo = t[1];
        // Block and paired terms are not painted; a day count is passed over further down, as it
        // names no particular day.
        if (!t[0] || tipo == 'B' || tipo == 'I' || tipo == 'i') continue;
        if (!marcas && (tipo == 'a' || tipo == 'd' || tipo == 'o')) continue;
        int primero, ultimo;
        if (t[0] == DiaCualquiera) {
            primero = 0;
            ultimo = dias - 1;
        } else if (t[0] >= 'A' && t[0] < 'A' + dias) {
            primero = ultimo = t[0] - 'A';
        } else
            continue;
        int desde = t[2] < '0' ? 0 : t[2] - '0';
        int hasta = t[3] - '0';
        // hasta is exclusive, so "26" fills half periods 2 to 5; without this limit a long range
        // would run into the next day's row.
        if (hasta > medias) hasta = medias;
        if (hasta > 2 * MaxHoras) hasta = 2 * MaxHoras;
        // Where terms overlap, the later one in the code overwrites the earlier.
        for (int d = primero; d <= ultimo; d++)
            for (int h = desde; h < hasta; h++)
                cuadro[d * medias + h] = tipo;
    }
}
