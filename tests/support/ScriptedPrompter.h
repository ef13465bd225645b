#pragma once

#include "base/Prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

// A prompter for tests: answers from queues filled by the test and records every question.
// An empty queue answers like the silent prompter. Install() makes it current for its
// lifetime.
class ScriptedPrompter : public Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    struct Asked
    {
        QString kind; // "ErrorBox", "InfoBox", "TouchMessage", "AskNumber", ...
        QString message; // the message, prompt, title or text asked
        int code = 0; // error number, info kind, message flags, right number...
        QString detail; // error description, title...
    };
    QList<Asked> asked;
    // Every print request, whole (the copies it starts from too).
    QList<PrintRequest> printRequests;

    // Answers, taken in order.
    std::deque<bool> errorBoxAnswers;
    std::deque<bool> infoBoxAnswers;
    std::deque<int> touchAnswers;
    std::deque<NumberAnswer> numberAnswers;
    std::deque<AuthorizationAnswer> authorizationAnswers;
    std::deque<DateAnswer> dateAnswers;
    std::deque<FileDialogAnswer> fileAnswers;
    std::deque<PrintAnswer> printAnswers;
    std::deque<ColourAnswer> colourAnswers;
    std::deque<FontAnswer> fontAnswers;

    // The messages of every question asked, in order.
    QStringList Messages() const;
    int Count(const QString &kind) const;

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

private:
    SilentPrompter m_silent;
};
