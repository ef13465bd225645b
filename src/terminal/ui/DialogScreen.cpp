#include "DialogScreen.h"

#include "terminal/clsCfgVorta.h"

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

std::unique_ptr<LoopScreen> DialogScreen::Of(LoopDialog *dialog)
{
    return std::make_unique<DialogScreen>(dialog);
}
