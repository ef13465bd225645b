#pragma once

#include "terminal/CicloPrincipal.h"

#include <QPointer>

class QDialog;

// A screen of the main loop that is a QDialog: Show() runs it modally; destroying the
// object deletes the dialog unless it already deleted itself (WA_DeleteOnClose).
// Takes ownership of the dialog.
class DialogScreen : public LoopScreen
{
public:
    explicit DialogScreen(QDialog *dialog);
    ~DialogScreen() override;

    void Show() override;

    // Wraps a new dialog for a factory: `return DialogScreen::Of(new frmAcesso(parent));`
    static std::unique_ptr<LoopScreen> Of(QDialog *dialog);

private:
    QPointer<QDialog> m_dialog;
};
