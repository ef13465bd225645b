#pragma once

#include "base/Prompter.h"

#include <QDialog>
#include <QRectF>
#include <QString>

#include <memory>

class Connection;
class MVTecladoIncCtrl;
class MVVisto3D;
class QLabel;
class QLineEdit;
class TouchButton;
class cls2004UserTarvo;

// The supervisor authorisation: before an operation that needs right `Autorizacao`, either
// asks only for a confirmation (the logged-in operator holds the right) or lets a user who
// holds it type code and password on the on-screen keyboard (PedeAutorizacao). Optionally
// offers the tick "Concluir Encomenda".
//
// Inputs and outputs are the public fields; Mostra prepares the dialog from them, shows it
// modally and returns when it hides itself (it is not deleted: a screen may keep one and
// reuse it). The authorising user goes into a user object of the dialog's own; the
// logged-in operator is never changed; nothing is written. A failed check shows
// "UTILIZADOR/SENHA INVÁLIDO(A)" and ends the dialog with Confirmou false. Closing it by
// Esc answers as "Cancelar". AdoCn is not owned. User-interface thread only.
class frmAutoriza : public QDialog
{
    Q_OBJECT

public:
    explicit frmAutoriza(QWidget *owner = nullptr);
    ~frmAutoriza() override;

    bool PedeAutorizacao = false;
    qint16 Autorizacao = 0;
    bool Confirmou = false;
    QString Titulo;
    QString CodigoUsr;
    bool VerVisto = false;
    bool Concluir = false;
    Connection *AdoCn = nullptr;

    static constexpr double Width = 10185;
    static constexpr double Height = 4515;
    static constexpr qint32 BackColor = qint32(0x8000000F); // button face

    // Where the buttons and the tick go (form coordinates, twips).
    struct Botoes
    {
        QRectF confirmar, cancelar, visto;
    };
    static Botoes ArrangeButtons(bool verVisto);

    // Prepares the dialog from the fields, shows it modally over `owner` (null: the main
    // window) and returns when it hides.
    void Mostra(QWidget *owner);
    // The same for a prompter request; the answer fields after the dialog closed.
    static AuthorizationAnswer Pede(const AuthorizationRequest &request, QWidget *owner = nullptr);

    // The touches of the two buttons (0 Confirmar, 1 Cancelar).
    void Toque(int index);

    QLineEdit *TxtUser() const { return m_user; }
    QLineEdit *txtSenha() const { return m_senha; }
    QWidget *frUser() const { return m_frUser; }
    MVTecladoIncCtrl *Teclado() const { return m_teclado; }
    MVVisto3D *TerminaEnc() const { return m_visto; }
    TouchButton *Bt(int i) const { return m_bt[i]; }
    QLabel *lblTitulo() const { return m_titulo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void PreparaAutorizacao();
    void caracter(const QString &c);
    void teclaDown(int keyCode);

    std::unique_ptr<cls2004UserTarvo> m_autorizador;
    QWidget *m_frUser;
    QLabel *m_titulo;
    QLineEdit *m_user;
    QLineEdit *m_senha;
    MVTecladoIncCtrl *m_teclado;
    MVVisto3D *m_visto;
    TouchButton *m_bt[2];
    QLineEdit *m_campo = nullptr;
};
