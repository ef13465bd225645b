#pragma once

#include "base/Currency.h"

#include <QDialog>
#include <QString>

class MVTecladoNumCtrl;
class MVViewValor;
class QLabel;

// Asks the operator for one number: a title line, a large value display and the numeric
// keypad, with the optional Anula and Feito keys. The caller sets the input fields, runs the
// dialog modally (exec), reads the output fields and deletes it; the dialog only hides itself,
// through one of its four endings: Enter (the value), Anula, Feito, or Escape (Valido off).
// The typed text never exceeds 9 characters nor holds a second "."; a text that does not
// begin with a number is the value 0. The window's close request counts as Escape.
// User-interface thread only.
class frmPedidoNum : public QDialog
{
    Q_OBJECT

public:
    explicit frmPedidoNum(QWidget *parent = nullptr);

    // Out: ended with Enter, Anula or Feito.
    bool Valido = false;
    // In: the starting text (callers pass "0").
    QString ValorIN;
    // In: ValorIN is a value the field holds, shown for what it is: the first digit or "."
    // typed replaces it instead of being appended to it (backspace edits it).
    bool SubstituiValorIN = false;
    // Out: the value after Enter; 0 after Anula or Feito.
    Currency ValorOUT;
    // In.
    QString Titulo;
    // In: a "." may be typed, and the display shows FormatoQuantidade (else "##0").
    bool UsoDecimal = false;
    bool TeclaAnula = false;
    bool TeclaFeito = false;
    // Out.
    bool AnularValor = false;
    bool FeitoValor = false;
    // In: the ERP's quantity display format (ConfigBase.QuantidadeFormato), which the caller
    // hands in so that the dialog needs no configuration object.
    QString FormatoQuantidade = QStringLiteral("#,##0.000");

    // Design size, twips.
    static constexpr double DesignWidth = 3780;
    static constexpr double DesignHeight = 5280;
    static constexpr int MaxLength = 9;

    // The typed text (the hidden text box of the design).
    QString Texto() const { return m_texto; }
    QLabel *lblTitulo() const { return m_titulo; }
    MVViewValor *Visor() const { return m_visor; }
    MVTecladoNumCtrl *Teclado() const { return m_teclado; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Carregar();
    void SetTexto(const QString &text);
    void Caracter(const QString &key);
    void KeyDown(qint32 keyCode);
    void Enter();
    void Anula();
    void Feito();
    void Sair();

    QLabel *m_titulo;
    MVViewValor *m_visor;
    MVTecladoNumCtrl *m_teclado;
    QString m_texto;
    bool m_substitui = false;
    bool m_loaded = false;
    bool m_ending = false;
};
