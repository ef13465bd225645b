#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The error box: the message on the page "Ocorrência", the error number and description on
// the page "Informação de Sistema", "OK" and, when offered, "TERMINAR". bSair() is true
// once the box was closed with "TERMINAR"; "OK", Esc and the window's close button leave
// it false. The box writes no log: MostraErro does, however the box was closed.
class frm2004Msg : public QDialog
{
    Q_OBJECT

public:
    frm2004Msg(const QString &mensagem, int numero, const QString &descricao, bool comTerminar,
               QWidget *owner = nullptr);

    // Opens a box modally over the owner and returns bSair.
    static bool Mostra(const QString &mensagem, int numero, const QString &descricao, bool comTerminar, QWidget *owner);

    bool bSair() const { return m_bSair; }

    QTabWidget *Paginas() const { return m_paginas; }
    QPlainTextEdit *lblMsg() const { return m_lblMsg; }
    QLabel *lblnerr() const { return m_lblnerr; }
    QPlainTextEdit *lblSys() const { return m_lblSys; }
    QPushButton *BTExit() const { return m_btExit; }
    QPushButton *OKButton() const { return m_okButton; }

private:
    bool m_bSair = false;
    QTabWidget *m_paginas = nullptr;
    QPlainTextEdit *m_lblMsg = nullptr;
    QLabel *m_lblnerr = nullptr;
    QPlainTextEdit *m_lblSys = nullptr;
    QPushButton *m_btExit = nullptr;
    QPushButton *m_okButton = nullptr;
};
