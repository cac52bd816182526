#pragma once
// The about box, with its picture that shows only when the hidden word is
// typed as the first keys after the box opens.

#include <QDialog>

class QLabel;

class TFormAcercade : public QDialog {
    Q_OBJECT
public:
    explicit TFormAcercade(QWidget* padre = nullptr);

    bool ImagenVisible() const;
    // The keys seen so far (at most 19 are kept).
    int TeclasVistas() const { return cuenta_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void Tecla(unsigned char c);

    QLabel* imagen_ = nullptr;
    unsigned char buffer_[20] = {};
    int cuenta_ = 0;
};
