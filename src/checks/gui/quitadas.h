#pragma once
// The sessions a regeneration took out of the timetable, one description each.

#include "platform/gui/imprimible.h"

#include <QDialog>

#include <functional>

#include <string>
#include <vector>

class QLabel;
class QListWidget;

// The list's report, laid out by the printing layer, which fills it in at
// start-up.
using InformeQuitadas =
    std::function<void(const std::string& titulos, const std::vector<std::string>& lineas, QWidget* padre)>;
InformeQuitadas& GanchoInformeQuitadas();

class TFormQuitadas : public QDialog, public Imprimible {
    Q_OBJECT
public:
    explicit TFormQuitadas(QWidget* padre = nullptr);
    ~TFormQuitadas() override;
    void Mostrar(const std::vector<std::string>& descripciones);
    bool HayInforme() const override;
    void ImprimirInforme(QWidget* padre) override;

private:
    QListWidget* lista_;
    QLabel* titulos_ = nullptr;
};

extern TFormQuitadas* FormQuitadas;
