#include "DialogScreen.h"

#include "terminal/clsCfgVorta.h"

#include <QApplication>

void LoopDialog::Responde(qint16 statusSaida)
{
    CfgVorta().setStatusSaida(statusSaida);
    m_resposta = statusSaida;
    hide();
    done(QDialog::Accepted);
}

DialogScreen::DialogScreen(LoopDialog *dialog)
    : m_dialog(dialog)
{
}

DialogScreen::~DialogScreen()
{
    delete m_dialog.data();
}

ScreenAnswer DialogScreen::Show()
{
    if (!m_dialog)
        return std::nullopt;
    // A screen that answered while it loaded (a restart at once) is not shown at all.
    if (!m_dialog->Resposta())
        m_dialog->exec();
    return m_dialog ? m_dialog->Resposta() : std::nullopt;
}

void DialogScreen::Termina()
{
    if (!m_dialog)
        return;
    // A rejected dialog hides at once and leaves the modal stack, so the next one over the
    // screen comes up; a window that will not go (no dialog, or one that refuses) stops it.
    while (QWidget *acima = QApplication::activeModalWidget()) {
        auto *dialogo = qobject_cast<QDialog *>(acima);
        if (dialogo == nullptr || dialogo == m_dialog)
            break;
        dialogo->reject();
        if (QApplication::activeModalWidget() == acima)
            break;
    }
    m_dialog->reject();
}

std::unique_ptr<LoopScreen> DialogScreen::Of(LoopDialog *dialog)
{
    return std::make_unique<DialogScreen>(dialog);
}
