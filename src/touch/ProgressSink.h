#pragma once

#include <QString>

// Where a long operation reports its progress: the production engine's events OnComeca,
// OnExecute, OnGroupBegin and OnGroupDo. The engines call it without knowing what shows it,
// so they link no widgets; the work screens hand in their busy overlay (MVFundoStar), tests a
// recorder, and code that shows nothing uses None().
//
// Called on the user-interface thread, synchronously, from inside the operation; the thread
// stays busy until the operation returns, so an implementation that shows something must
// paint before it returns. An implementation must not throw. The caller keeps ownership.
//
// Callers announce a count before stepping and never step past it: OnComeca(n) is followed
// by at most n OnExecute, OnGroupBegin(n) by at most n OnGroupDo. Within a batch every item
// announces its own steps again with OnComeca.
class ProgressSink
{
public:
    virtual ~ProgressSink();

    // The steps of one operation begin; `steps` of them will follow (at least 1).
    virtual void OnComeca(int steps) = 0;
    // One step of the operation, with the text to show for it.
    virtual void OnExecute(const QString &text) = 0;
    // A batch of `items` items begins (announced only when it has items).
    virtual void OnGroupBegin(int items) = 0;
    // One item of the batch, with the text to show for it.
    virtual void OnGroupDo(const QString &text) = 0;

    // A sink that ignores every report; one shared instance, never null.
    static ProgressSink &None();
};
