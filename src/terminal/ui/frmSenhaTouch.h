#pragma once

#include <QDialog>
#include <QString>

class Connection;
class MVTecladoNumCtrl;
class QLabel;
class QLineEdit;

// The password change: the operator who has just identified on the access screen types the
// new password twice on the numeric keypad; Enter stores it (GravaNovaSenha), Esc leaves.
//
// Inputs: AdoCn (the access screen's open connection, not owned) and LastSenha (the password
// typed on the access screen, exactly as typed); output: MudouSenha. The operator is the
// global UserTarvo(). The dialog only hides itself; the caller reads MudouSenha and deletes
// it. Refusals are shown with the information box (title "Marovell", kind 4).
// User-interface thread only.
class frmSenhaTouch : public QDialog
{
    Q_OBJECT

public:
    explicit frmSenhaTouch(QWidget *owner = nullptr);

    Connection *AdoCn = nullptr;
    QString LastSenha;
    bool MudouSenha = false;

    // Design sizes, twips.
    static constexpr double Width = 5205;
    static constexpr double Height = 5940;
    static constexpr double FrameWidth = 5025;
    static constexpr double FrameHeight = 5835;

    QLineEdit *Texto(int i) const { return m_texto[i]; }
    MVTecladoNumCtrl *Teclado() const { return m_teclado; }

    // Enter on the keypad.
    void Confirma();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    QWidget *m_fundo;
    QLabel *m_msg;
    QLineEdit *m_texto[2];
    MVTecladoNumCtrl *m_teclado;
    QLineEdit *m_campo = nullptr;
};
