#pragma once

#include "terminal/CicloPrincipal.h"

#include <QDialog>
#include <QPointer>

// A screen of the main loop that is a dialog. It answers the loop by closing itself with
// Responde(); a modal showing that ends any other way (the program asked to quit, a window
// system close) leaves it without an answer.
class LoopDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // The exit value given with Responde(), or no answer.
    ScreenAnswer Resposta() const { return m_resposta; }

protected:
    // Leaves `statusSaida` in CfgVorta().StatusSaida() (the screens that read it still
    // find it there), records it as the answer, hides the screen and ends its showing.
    void Responde(qint16 statusSaida);

private:
    ScreenAnswer m_resposta;
};

// Runs a LoopDialog modally for the loop: Show() answers the dialog's answer; destroying the object deletes the dialog unless it already deleted
// itself. Takes ownership of the dialog.
class DialogScreen : public LoopScreen
{
public:
    explicit DialogScreen(LoopDialog *dialog);
    ~DialogScreen() override;

    ScreenAnswer Show() override;
    // Rejects every modal dialog opened over the screen, the newest first, then the screen:
    // each showing ends, and the screen gives no answer.
    void Termina() override;

    // Wraps a new dialog for a factory: `return DialogScreen::Of(new frmSelPosto(parent));`
    static std::unique_ptr<LoopScreen> Of(LoopDialog *dialog);

private:
    QPointer<LoopDialog> m_dialog;
};
