#pragma once

#include <QDate>
#include <QDialog>
#include <QRectF>

class QDateEdit;
class QFrame;
class QLabel;
class TouchButton;

// The work-date dialog: the title "Data de Trabalho", a date field that shows the date and
// takes no typing (`EcrData(0)` in the frame `frData(0)`), a calendar button (`btData(0)`)
// that asks for a date through the month calendar of the Prompter, OK (`Botao(0)`) and cancel
// (`Botao(1)`). The caller sets DataIndicada, shows the dialog modally, then reads Ok and,
// when it is true, DataIndicada. Any way of closing other than OK counts as cancel.
// User-interface thread only.
class frmDataToutch : public QDialog
{
    Q_OBJECT

public:
    explicit frmDataToutch(QWidget *parent = nullptr);

    QDate DataIndicada;
    bool Ok = false;

    // Design positions and sizes, twips.
    struct Arrangement
    {
        QSizeF client;
        QRectF titulo;
        QRectF frData; // the date field fills it
        QRectF btData;
        QRectF botao[2]; // OK, cancel
    };
    static Arrangement Arrange();

    QDateEdit *EcrData(int = 0) const { return m_ecrData; }
    QFrame *frData(int = 0) const { return m_frData; }
    TouchButton *btData(int = 0) const { return m_btData; }
    TouchButton *Botao(int index) const { return m_botao[index == 0 ? 0 : 1]; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EscolheData();

    QLabel *m_titulo;
    QFrame *m_frData;
    QDateEdit *m_ecrData;
    TouchButton *m_btData;
    TouchButton *m_botao[2];
    bool m_loaded = false;
};
