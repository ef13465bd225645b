#pragma once

#include "ScriptedPrompter.h"

#include "platform/system/ProgramFolder.h"
#include "touch/ui/TouchFileDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// A prompter whose file questions are answered on the terminal's own touch file dialog, with
// `name` typed into its name field and confirmed, as an operator does: what the dialog makes
// of a bare name is what the screen then writes. Header only: the test programs that use it
// link the touch dialogs, test support does not.
class TypingFilePrompter : public ScriptedPrompter
{
public:
    explicit TypingFilePrompter(QString name)
        : m_name(std::move(name))
    {
    }

    FileDialogAnswer AskFile(const FileDialogRequest &request) override
    {
        ScriptedPrompter::AskFile(request);
        TouchFileDialog dlg(request, ProgramFolder::Path());
        dlg.show();
        dlg.NameField()->setText(m_name);
        QTest::mouseClick(dlg.ConfirmButton(), Qt::LeftButton);
        return dlg.Answer();
    }

private:
    QString m_name;
};
