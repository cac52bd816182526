/*
 * Builds filters as trees of conditions, prints them as readable text and tests rows against them.
 * The public factories go through Hoja for a condition on one field and through Grupo for AND and
 * OR. Preparar then binds field names to column numbers, and Cumple walks the tree for a row.
 * Preparar has to come before Cumple, since a condition with no column fails. Copies of a filter
 * share their nodes, so Preparar works on a fresh tree and leaves the other copies as they were.
 */
#include "platform/filtrodatos.h"

#include "platform/texto.h"

namespace {

// "%" matches any run of characters; everything else matches itself.
bool CoincidePatron(std::string_view texto, std::string_view patron) {
    // Greedy match with one point of return: the last "%" seen and the text position where its run
    // ends. For "abcbd" against "a%bd", the "b" at 1 matches but "c" is not "d", so the run grows
    // until the "b" at 3 fits and "d" ends both.
    std::size_t t = 0, p = 0, estrellaP = std::string_view::npos, estrellaT = 0;
    while (t < texto.size()) {
        // Tested before plain equality, so that a "%" in the text cannot use up the pattern's "%"
        // as an ordinary character.
        if (p < patron.size() && patron[p] == '%') {
            estrellaP = p++;
            estrellaT = t;
        } else if (p < patron.size() && patron[p] == texto[t]) {
            ++p;
            ++t;
        } else if (estrellaP != std::string_view::npos) {
            // Mismatch after a "%": its run takes one more character and the rest of the pattern
            // starts again. Going back to earlier "%" is not needed, as a longer run there gains
            // nothing.
            p = estrellaP + 1;
            t = ++estrellaT;
        } else {
            return false;
        }
    }
    // The text is used up: what is left of the pattern can only match if it is all "%", each
    // standing for an empty run.
    while (p < patron.size() && patron[p] == '%')
        ++p;
    return p == patron.size();
}

// A number is not empty even when it is 0; only NULL and a text of no bytes are.
bool ValorVacio(const ValorDatos& v) {
    return v.EsNulo() || (v.tipo == TipoValor::Texto && v.bytes.empty());
}

} // namespace

FiltroDatos FiltroDatos::Hoja(Tipo tipo, std::string campo, std::string valor, bool sinMayusculas) {
    auto n = std::make_shared<Nodo>();
    n->tipo = tipo;
    n->campo = std::move(campo);
    // Has to come before the move of valor on the next line, which leaves it without its text.
    n->utf8 = Utf8DeLatin1(valor);
    n->valor = std::move(valor);
    n->sinMayusculas = sinMayusculas;
    // Folded once here, so that testing a row folds only the row's side.
    if (sinMayusculas) n->plegado = MayusculasLatin1(n->valor);
    n->esNumero = RealDeTexto(n->valor, n->numero);
    FiltroDatos f;
    f.nodo_ = std::move(n);
    return f;
}

// Empty filters are dropped, a single condition stands without a group around it, and no condition
// at all gives the empty filter. So Alguno of an empty list lets every row through, while an
// Alguno node without children would let none.
FiltroDatos FiltroDatos::Grupo(Tipo tipo, std::vector<FiltroDatos> condiciones) {
    auto n = std::make_shared<Nodo>();
    n->tipo = tipo;
    for (FiltroDatos& c : condiciones)
        if (c.nodo_) n->hijos.push_back(std::move(c.nodo_));
    FiltroDatos f;
    if (n->hijos.size() == 1)
        f.nodo_ = n->hijos.front();
    else if (!n->hijos.empty())
        f.nodo_ = std::move(n);
    return f;
}

FiltroDatos FiltroDatos::Igual(std::string campo, std::string valor, bool sinMayusculas) {
    return Hoja(Tipo::Igual, std::move(campo), std::move(valor), sinMayusculas);
}
FiltroDatos FiltroDatos::Distinto(std::string campo, std::string valor, bool sinMayusculas) {
    return Hoja(Tipo::Distinto, std::move(campo), std::move(valor), sinMayusculas);
}
FiltroDatos FiltroDatos::EsNulo(std::string campo) {
    return Hoja(Tipo::EsNulo, std::move(campo), {}, false);
}
FiltroDatos FiltroDatos::NoEsNulo(std::string campo) {
    return Hoja(Tipo::NoEsNulo, std::move(campo), {}, false);
}
FiltroDatos FiltroDatos::Como(std::string campo, std::string patron, bool sinMayusculas) {
    return Hoja(Tipo::Como, std::move(campo), std::move(patron), sinMayusculas);
}
FiltroDatos FiltroDatos::EmpiezaPor(std::string campo, std::string prefijo, bool sinMayusculas) {
    return Hoja(Tipo::EmpiezaPor, std::move(campo), std::move(prefijo), sinMayusculas);
}
FiltroDatos FiltroDatos::Todos(std::vector<FiltroDatos> condiciones) {
    return Grupo(Tipo::Todos, std::move(condiciones));
}
FiltroDatos FiltroDatos::Alguno(std::vector<FiltroDatos> condiciones) {
    return Grupo(Tipo::Alguno, std::move(condiciones));
}

// Text for reading only; rows are tested by CumpleNodo on the nodes themselves. Quotes inside a
// value are doubled, and a group inside another gets brackets so that the mix of AND and OR stays
// clear.
std::string FiltroDatos::Describir(const Nodo& n, bool raiz) {
    auto citado = [](const std::string& v) {
        std::string r = "'";
        for (char c : v)
            r += c == '\'' ? std::string("''") : std::string(1, c);
        return r + "'";
    };
    std::string mayus = n.sinMayusculas ? "UPPER(" + n.campo + ")" : n.campo;
    switch (n.tipo) {
    case Tipo::Igual:
        return mayus + "=" + citado(n.valor);
    case Tipo::Distinto:
        return mayus + "<>" + citado(n.valor);
    case Tipo::EsNulo:
        return n.campo + " IS NULL";
    case Tipo::NoEsNulo:
        return n.campo + " IS NOT NULL";
    case Tipo::Como:
        return mayus + " LIKE " + citado(n.valor);
    case Tipo::EmpiezaPor:
        return mayus + " LIKE " + citado(n.valor + "%");
    case Tipo::Todos:
    case Tipo::Alguno: {
        std::string r;
        for (const auto& h : n.hijos) {
            if (!r.empty()) r += n.tipo == Tipo::Todos ? " AND " : " OR ";
            r += Describir(*h, false);
        }
        return raiz ? r : "(" + r + ")";
    }
    }
    return {};
}

std::string FiltroDatos::Descripcion() const {
    return nodo_ ? Describir(*nodo_, true) : std::string();
}

// Depth first, in the order the conditions were given; a field used in two conditions appears
// twice.
std::vector<std::string> FiltroDatos::Campos() const {
    std::vector<std::string> r;
    std::function<void(const Nodo&)> recorrer = [&](const Nodo& n) {
        if (n.hijos.empty() && n.tipo != Tipo::Todos && n.tipo != Tipo::Alguno) r.push_back(n.campo);
        for (const auto& h : n.hijos)
            recorrer(*h);
    };
    if (nodo_) recorrer(*nodo_);
    return r;
}

bool FiltroDatos::Preparar(const std::function<int(const std::string&)>& columna, std::string& error) {
    if (!nodo_) return true;
    // Copy on write: a filter value may be shared by several tables.
    std::function<std::shared_ptr<Nodo>(const Nodo&)> copiar = [&](const Nodo& n) -> std::shared_ptr<Nodo> {
        auto c = std::make_shared<Nodo>(n);
        // The copied list still points to the shared children; it is emptied and refilled with
        // their copies.
        c->hijos.clear();
        if (n.tipo != Tipo::Todos && n.tipo != Tipo::Alguno) {
            c->columna = columna(n.campo);
            if (c->columna < 0) {
                error = "No existe el campo " + n.campo;
                return nullptr;
            }
        }
        for (const auto& h : n.hijos) {
            auto ch = copiar(*h);
            if (!ch) return nullptr;
            c->hijos.push_back(std::move(ch));
        }
        return c;
    };
    // The new tree replaces the old one only when every field was found. After a failure the
    // filter is unchanged and error names the first missing field.
    auto nuevo = copiar(*nodo_);
    if (!nuevo) return false;
    nodo_ = std::move(nuevo);
    return true;
}

bool FiltroDatos::CumpleNodo(const Nodo& n, const std::vector<ValorDatos>& fila) {
    switch (n.tipo) {
    case Tipo::Todos:
        for (const auto& h : n.hijos)
            if (!CumpleNodo(*h, fila)) return false;
        return true;
    case Tipo::Alguno:
        for (const auto& h : n.hijos)
            if (CumpleNodo(*h, fila)) return true;
        return false;
    default:
        break;
    }
    // An unbound field or a row too short fails the condition whatever its type, Distinto and
    // NoEsNulo included.
    if (n.columna < 0 || n.columna >= static_cast<int>(fila.size())) return false;
    const ValorDatos& v = fila[n.columna];
    switch (n.tipo) {
    case Tipo::EsNulo:
        return ValorVacio(v);
    case Tipo::NoEsNulo:
        return !ValorVacio(v);
    case Tipo::Igual:
    case Tipo::Distinto: {
        bool igual;
        // The order matters. NULL equals only the empty text; two numbers compare as numbers;
        // folded comparison works on Latin-1; stored text compares its bytes with the UTF-8 made
        // in Hoja, with no conversion per row. What is left, such as a number against "abc",
        // compares as text.
        if (v.EsNulo())
            igual = n.valor.empty();
        else if (v.EsNumero() && n.esNumero)
            igual = v.Real() == n.numero;
        else if (n.sinMayusculas)
            igual = MayusculasLatin1(v.Texto()) == n.plegado;
        else if (v.tipo == TipoValor::Texto)
            igual = v.bytes == n.utf8;
        else
            igual = v.Texto() == n.valor;
        // Distinto is the exact opposite of Igual, so a NULL passes PROF<>'A', where SQL would
        // leave the row out.
        return n.tipo == Tipo::Igual ? igual : !igual;
    }
    case Tipo::Como:
    case Tipo::EmpiezaPor: {
        std::string t = n.sinMayusculas ? MayusculasLatin1(v.Texto()) : v.Texto();
        const std::string& p = n.sinMayusculas ? n.plegado : n.valor;
        // A text shorter than the prefix compares as different ("AB" against "ABC"), and an empty
        // prefix matches every text. A "%" in the prefix is an ordinary character here.
        if (n.tipo == Tipo::EmpiezaPor) return t.compare(0, p.size(), p) == 0;
        return CoincidePatron(t, p);
    }
    default:
        return false;
    }
}

bool FiltroDatos::Cumple(const std::vector<ValorDatos>& fila) const {
    return !nodo_ || CumpleNodo(*nodo_, fila);
}
