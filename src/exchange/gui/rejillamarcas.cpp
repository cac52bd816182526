/*
 * Keeps one mark per row in marcas_, parallel to filas_, and paints the table from both. Llenar
 * and MarcarTodas set the marks and repaint, while a click on a check box comes back through
 * cellChanged into marcas_.
 */
#include "exchange/gui/rejillamarcas.h"

#include <QHeaderView>

RejillaMarcas::RejillaMarcas(const QStringList& titulos, QWidget* padre) : QTableWidget(0, titulos.size(), padre) {
    setHorizontalHeaderLabels(titulos);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, 40);
    setColumnWidth(1, 50);
    connect(this, &QTableWidget::cellChanged, this, &RejillaMarcas::CeldaCambiada);
}

void RejillaMarcas::Llenar(const std::vector<QStringList>& filas) {
    filas_ = filas;
    marcas_.assign(filas_.size(), 1);
    Pintar();
}

void RejillaMarcas::MarcarTodas(bool marcar) {
    marcas_.assign(filas_.size(), marcar ? 1 : 0);
    Pintar();
}

void RejillaMarcas::Pintar() {
    // Each setItem below emits cellChanged; the flag keeps CeldaCambiada from taking the painting
    // for a click.
    rellenando_ = true;
    setRowCount(static_cast<int>(filas_.size()));
    for (int f = 0; f < rowCount(); ++f) {
        // The texts start at column 2: {"AB", "Ana"} in row 0 becomes "1", "", "AB", "Ana". A
        // short row leaves its last cells without an item.
        QStringList textos = QStringList{QString::number(f + 1), QString()} + filas_[f];
        for (int c = 0; c < columnCount() && c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setForeground(Qt::black);
            if (c == 1) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(marcas_[f] ? Qt::Checked : Qt::Unchecked);
            }
            setItem(f, c, item);
        }
    }
    rellenando_ = false;
}

void RejillaMarcas::CeldaCambiada(int fila, int columna) {
    if (rellenando_ || columna != 1 || fila < 0 || fila >= static_cast<int>(marcas_.size())) return;
    marcas_[fila] = item(fila, columna)->checkState() == Qt::Checked ? 1 : 0;
}
