#pragma once

#include "base/Prompter.h"

// The prompter of the running terminal: every question opens the system's own dialog,
// modally, over the main window. main() installs it.
class WidgetPrompter : public Prompter
{
public:
    bool ErrorBox(const QString &message, int number, const QString &description, bool canQuit) override;
    bool InfoBox(const QString &message, const QString &title, int kind, int helpId, QWidget *owner) override;
    int TouchMessage(const QString &prompt, int flags, const QString &title) override;
    NumberAnswer AskNumber(const NumberRequest &request) override;
    AuthorizationAnswer Authorize(const AuthorizationRequest &request) override;
    DateAnswer AskMonthDate(const QDate &current) override;
    DateAnswer AskWorkDate(const QDate &current) override;
    void ShowText(const QString &text, int kind, qint32 backColor) override;
    FileDialogAnswer AskFile(const FileDialogRequest &request) override;
    PrintAnswer AskPrint(const PrintRequest &request) override;
    ColourAnswer AskColour(const ColourRequest &request) override;
    FontAnswer AskFont(const FontRequest &request) override;
};
