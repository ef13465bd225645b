#include "Prompter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPrompter, "vorta.prompter", QtWarningMsg)

namespace {
Prompter *g_installed = nullptr;
} // namespace

Prompter::~Prompter() = default;

Prompter &Prompter::Current()
{
    static SilentPrompter silent;
    return g_installed ? *g_installed : silent;
}

void Prompter::Install(Prompter *prompter)
{
    g_installed = prompter;
}

int SilentPrompter::TouchMessage(const QString &prompt, int flags, const QString &)
{
    qCWarning(lcPrompter).noquote() << "Unanswered message:" << prompt;
    // The button groups are the low bits: OK only answers OK, the others their cancel or no.
    switch (flags & 7) {
    case 0: return 1; // OK
    case 1: return 2; // OK, Cancel
    case 2: return 3; // Abort, Retry, Ignore: abort
    case 3: return 2; // Yes, No, Cancel
    case 4: return 7; // Yes, No
    case 5: return 2; // Retry, Cancel
    default: return 2;
    }
}
