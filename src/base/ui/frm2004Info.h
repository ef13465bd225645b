#pragma once

#include "InfoBoxLayout.h"
#include "platform/ui/ImageList.h"

#include <QDialog>

class QFrame;
class QLabel;
class QScrollArea;
class TouchButton;

// The information box: a message with the picture of its kind and the buttons of its kind
// (1 information, 2 exclamation, 4 stop: "OK"; 3 question, 5 question with "Não" preferred:
// "&Sim" and "&Não"; any other kind shows as 1). The keys S, N and A press Sim, Não and help
// and never reach a control; Enter presses the button with the focus (else the right-hand
// one), Esc closes. The box is built whole by its constructor; bContinua() is the answer
// once it has closed: true only after "Sim".
class frm2004Info : public QDialog
{
    Q_OBJECT

public:
    frm2004Info(qint32 ecraTipo, const QString &mensagem, qint32 helpID, const QString &titulo,
                QWidget *owner = nullptr);

    // Opens a box modally over the owner and returns bContinua.
    static bool Mostra(qint32 ecraTipo, const QString &mensagem, qint32 helpID, const QString &titulo, QWidget *owner);

    qint32 EcraTipo() const { return m_ecraTipo; }
    QString Mensagem() const { return m_mensagem; }
    qint32 helpID() const { return m_helpID; }
    bool bContinua() const { return m_bContinua; }

    TouchButton *btSim() const { return m_btSim; }
    TouchButton *BtNao() const { return m_btNao; }
    TouchButton *BtHelp() const { return m_btHelp; }
    QLabel *LblMsg() const { return m_lblMsg; }

    // The pictures of the kinds ("INFORMAR", "EXCLAMAR", "QUESTIONAR", "PARAR") and of the
    // buttons ("EXIT", "HELP", "NO", "OK").
    static ImageList PicturesOfKinds();
    static ImageList PicturesOfButtons();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Carrega(const QString &titulo);
    // The message area (twips) from the reference arithmetic's, made as high as the label
    // takes at its width, as far as the owner's screen has room.
    QSize GrowToTheLabel(const InfoBoxLayout::MessageSize &message, bool withSim, bool withHelp);
    void Sim();
    void Nao();
    void Ajuda();

    qint32 m_ecraTipo = 1;
    QString m_mensagem;
    qint32 m_helpID = 0;
    bool m_bContinua = false;
    bool m_simActivo = false;
    bool m_naoActivo = false;
    bool m_ajudaActivo = false;

    QLabel *m_image1 = nullptr;
    QLabel *m_imghelp = nullptr;
    QFrame *m_lblFundo = nullptr;
    QScrollArea *m_msgArea = nullptr;
    QLabel *m_lblMsg = nullptr;
    QWidget *m_frBt = nullptr;
    TouchButton *m_btHelp = nullptr;
    TouchButton *m_btSim = nullptr;
    TouchButton *m_btNao = nullptr;
};
