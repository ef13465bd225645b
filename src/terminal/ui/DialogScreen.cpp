#include "DialogScreen.h"

#include <QDialog>

DialogScreen::DialogScreen(QDialog *dialog)
    : m_dialog(dialog)
{
}

DialogScreen::~DialogScreen()
{
    delete m_dialog.data();
}

void DialogScreen::Show()
{
    if (m_dialog)
        m_dialog->exec();
}

std::unique_ptr<LoopScreen> DialogScreen::Of(QDialog *dialog)
{
    return std::make_unique<DialogScreen>(dialog);
}
