#pragma once
// The sessions a regeneration took out of the timetable, one description each.

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

class TFormQuitadas : public QDialog {
    Q_OBJECT
public:
    explicit TFormQuitadas(QWidget* padre = nullptr);
    ~TFormQuitadas() override;
    void Mostrar(const std::vector<std::string>& descripciones);

private:
    QListWidget* lista_;
};

extern TFormQuitadas* FormQuitadas;
