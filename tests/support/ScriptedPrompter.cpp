/*
 * A Prompter for tests. Each call appends an Asked record and then answers from its queue, falling
 * back to a default once that queue is empty. The constructor installs the object as the current
 * prompter and the destructor uninstalls it, so it must outlive every prompt the code under test
 * makes. Some requests have no queue of their own: the two date questions share dateAnswers, and
 * print requests are also kept whole.
 */
#include "ScriptedPrompter.h"

namespace {
// Pops the front answer. The fallback is called only when the queue is empty, so a fallback that
// does work of its own runs only then.
template<typename T, typename F>
T take(std::deque<T> &queue, F fallback)
{
    if (queue.empty())
        return fallback();
    T value = queue.front();
    queue.pop_front();
    return value;
}
} // namespace

ScriptedPrompter::ScriptedPrompter()
{
    Prompter::Install(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    Prompter::Install(nullptr);
}

QStringList ScriptedPrompter::Messages() const
{
    QStringList out;
    for (const Asked &a : asked)
        out << a.message;
    return out;
}

// Counts the records whose kind matches exactly, as in Count("ErrorBox").
int ScriptedPrompter::Count(const QString &kind) const
{
    int n = 0;
    for (const Asked &a : asked)
        n += a.kind == kind ? 1 : 0;
    return n;
}

bool ScriptedPrompter::ErrorBox(const QString &message, int number, const QString &description, bool canQuit)
{
    asked.append({QStringLiteral("ErrorBox"), message, number, description});
    // A queued true means quit only when canQuit is also true; an empty queue means false.
    return take(errorBoxAnswers, [] { return false; }) && canQuit;
}

bool ScriptedPrompter::InfoBox(const QString &message, const QString &title, int kind, int, QWidget *)
{
    asked.append({QStringLiteral("InfoBox"), message, kind, title});
    return take(infoBoxAnswers, [] { return false; });
}

int ScriptedPrompter::TouchMessage(const QString &prompt, int flags, const QString &title)
{
    asked.append({QStringLiteral("TouchMessage"), prompt, flags, title});
    // With no queued answer, it returns whatever the silent prompter gives for the same arguments.
    return take(touchAnswers, [&] { return m_silent.TouchMessage(prompt, flags, title); });
}

NumberAnswer ScriptedPrompter::AskNumber(const NumberRequest &request)
{
    // code is always 0 here, and detail holds ValorIN.
    asked.append({QStringLiteral("AskNumber"), request.Titulo, 0, request.ValorIN});
    return take(numberAnswers, [] { return NumberAnswer {}; });
}

AuthorizationAnswer ScriptedPrompter::Authorize(const AuthorizationRequest &request)
{
    // code holds Autorizacao, and detail is "ask" when PedeAutorizacao is set and "confirm"
    // otherwise.
    asked.append({QStringLiteral("Authorize"), request.Titulo, request.Autorizacao,
                  request.PedeAutorizacao ? QStringLiteral("ask") : QStringLiteral("confirm")});
    return take(authorizationAnswers, [] { return AuthorizationAnswer {}; });
}

DateAnswer ScriptedPrompter::AskMonthDate(const QDate &current)
{
    asked.append({QStringLiteral("AskMonthDate"), current.toString(Qt::ISODate), 0, {}});
    // The default answer is false with the current date unchanged. AskWorkDate takes from the same
    // queue, so the order of calls across both methods decides which answer each one gets.
    return take(dateAnswers, [&] { return DateAnswer {false, current}; });
}

DateAnswer ScriptedPrompter::AskWorkDate(const QDate &current)
{
    asked.append({QStringLiteral("AskWorkDate"), current.toString(Qt::ISODate), 0, {}});
    return take(dateAnswers, [&] { return DateAnswer {false, current}; });
}

void ScriptedPrompter::ShowText(const QString &text, int kind, qint32)
{
    // Only recorded; nothing is answered.
    asked.append({QStringLiteral("ShowText"), text, kind, {}});
}

FileDialogAnswer ScriptedPrompter::AskFile(const FileDialogRequest &request)
{
    // code is 1 for a save dialog and 0 for an open dialog.
    asked.append({QStringLiteral("AskFile"), request.Title, request.Save ? 1 : 0, request.FileName});
    return take(fileAnswers, [] { return FileDialogAnswer {}; });
}

PrintAnswer ScriptedPrompter::AskPrint(const PrintRequest &request)
{
    asked.append({QStringLiteral("AskPrint"), request.Title, request.PageCount, request.Printer});
    // The whole request is kept as well, since the Asked record holds only its title, page count
    // and printer.
    printRequests.append(request);
    return take(printAnswers, [] { return PrintAnswer {}; });
}

ColourAnswer ScriptedPrompter::AskColour(const ColourRequest &request)
{
    // The colour is stored as an int in code. The default answer is false with the colour
    // unchanged.
    asked.append({QStringLiteral("AskColour"), request.Title, int(request.Colour), QString()});
    return take(colourAnswers, [&] { return ColourAnswer {false, request.Colour}; });
}

FontAnswer ScriptedPrompter::AskFont(const FontRequest &request)
{
    asked.append({QStringLiteral("AskFont"), request.Title, int(request.Font.Colour), request.Font.Name});
    // The default answer is false with the requested font unchanged.
    return take(fontAnswers, [&] { return FontAnswer {false, request.Font}; });
}
