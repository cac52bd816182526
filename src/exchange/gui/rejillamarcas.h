#pragma once
// A list of rows with a number and a mark in front of their texts, as the
// e-mail and ZarviControl windows show the teachers: every row marked when
// filled, and the marks kept by row.

#include <QTableWidget>

#include <vector>

class RejillaMarcas : public QTableWidget {
    Q_OBJECT
public:
    // Columns: number, mark, then one per title in `titulos`; the first two titles name those.
    RejillaMarcas(const QStringList& titulos, QWidget* padre = nullptr);
    void Llenar(const std::vector<QStringList>& filas);
    void MarcarTodas(bool marcar);
    const std::vector<int>& Marcas() const { return marcas_; }

private:
    void Pintar();
    void CeldaCambiada(int fila, int columna);
    std::vector<QStringList> filas_;
    std::vector<int> marcas_;
    bool rellenando_ = false;
};
