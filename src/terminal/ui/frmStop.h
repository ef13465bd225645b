#pragma once

#include "platform/system/SystemPower.h"

#include <QDialog>
#include <QPointF>
#include <QSizeF>
#include <QString>

class TouchButton;
class QWidget;

// The exit choice: three large touch buttons on a red-orange ground, "Encerrar Sistema" (1),
// "Regressar ao Windows" (2) and "Cancelar operação" (0). Shutting down asks "Confirma esta
// operação?" first (touch message box); after "Não" the dialog stays open.
// Resposta holds the answer; the dialog only hides itself. Closing it any other way (Esc)
// answers 0, so a shutdown is never chosen without its confirmation.
// Entry point for the access screen (F12): PerguntaParagem(owner), then DesligaWindows(3, msg)
// for the answer 1. User-interface thread only.
class frmStop : public QDialog
{
    Q_OBJECT

public:
    explicit frmStop(QWidget *owner = nullptr);

    // 1 shut down, 2 leave the program, 0 cancel; 0 before any press.
    qint16 Resposta = 0;

    static constexpr qint32 BackColor = 0x000040C0; // red 192, green 64, blue 0
    // The button frame and its buttons, twips.
    static constexpr double FrameWidth = 6195;
    static constexpr double FrameHeight = 4005;
    static constexpr double ButtonHeight = 1335;
    // Size used when there is no main window to lie over, twips.
    static constexpr double DefaultWidth = 9000;
    static constexpr double DefaultHeight = 6000;

    // Where the frame goes in the dialog: (inner − frame) rounded to a whole number (halves
    // to even), then halved with the fraction dropped, for each axis.
    static QPointF CentraMoldura(const QSizeF &inner, const QSizeF &frame);
    // Top of button i (1 top, 2 middle, 0 bottom) inside the frame.
    static double TopoBotao(int index);

    TouchButton *Botao(int index) const { return m_botao[index]; }
    QWidget *frBt() const { return m_frame; }

    // The load steps (run once, when the dialog is first shown; tests may call it earlier).
    void Carregar();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    void Pressiona(int index);

    QWidget *m_frame;
    TouchButton *m_botao[3];
    bool m_loaded = false;
};

// Shows the exit choice over `owner` (null: the main window) and answers Resposta.
qint16 PerguntaParagem(QWidget *owner);

// The session action of a mode: 1 log off, 2 restart, 3 shut down and 4 power off (both the
// machine's power-off), any other log off. Every request is forced.
SystemPower::Action AccaoDesligar(qint32 modo);

// Asks the system (SystemPower::Current()) to end the session as the mode says. True when
// the system accepted: the caller ends the program at once. False with `mensagem` set:
// "Falha oa desligar o sistema:" and the system's reason when it refused, "Falha grave: "
// and the reason when the service could not be reached. Never throws.
bool DesligaWindows(qint32 modo, QString &mensagem);
