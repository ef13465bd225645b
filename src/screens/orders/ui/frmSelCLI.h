#pragma once

#include <QDialog>

class MVTecladoIncCtrl;
class QAbstractButton;
class QLineEdit;
class TouchButton;

// The client search of a list: a text looked for in the client ("Cliente") or the final
// client ("Cliente Final"). Aplicar stores the text as typed and its kind in the terminal
// configuration (LastPesquisa, LastTipoPesquisa), Remover clears them, Abandonar stores
// nothing; Ok tells whether the list must reload. The text is typed on the on-screen
// keyboard, whose ENTER applies. User-interface thread only.
class frmSelCLI : public QDialog
{
    Q_OBJECT

public:
    explicit frmSelCLI(QWidget *parent = nullptr);

    bool Ok = false;

    void Carregar();
    void OKButton_Click();
    void ClearButton_Click();
    void CancelButton_Click();

    QAbstractButton *optTipo(int i) const { return i == 2 ? m_tipo2 : m_tipo1; }
    QLineEdit *EcrFiltro() const { return m_filtro; }
    MVTecladoIncCtrl *Teclado() const { return m_teclado; }

private:
    QAbstractButton *m_tipo1;
    QAbstractButton *m_tipo2;
    QLineEdit *m_filtro;
    MVTecladoIncCtrl *m_teclado = nullptr;
};
