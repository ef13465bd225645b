/*
 * Checks ComErro, which runs a body returning bool and hands any caught error's text to a
 * callback. Each case fixes the answer, the text recorded and whether a DbError escapes. Only the
 * lost-connection database error is expected to escape; every other exception must be recorded and
 * turned into false.
 */
#include "base/ComErro.h"

#include "platform/db/DbError.h"
#include "platform/system/RuntimeError.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

struct Case
{
    const char *name;
    std::function<bool()> corpo;
    bool answer;
    QString recorded; // null: nothing recorded
    bool passesOn;
};

} // namespace

TEST(ComErro, RecordsTheErrorAndPassesOnOnlyALostConnection)
{
    const Case cases[] = {
        {"true", [] { return true; }, true, QString(), false},
        {"refusal", [] { return false; }, false, QString(), false},
        {"database error", []() -> bool { throw DbError(QStringLiteral("duplicate key")); }, false,
         QStringLiteral("duplicate key"), false},
        {"run-time error", []() -> bool { throw RuntimeError(5, QStringLiteral("Invalid call")); }, false,
         QStringLiteral("Invalid call"), false},
        {"other exception", []() -> bool { throw std::runtime_error("bad"); }, false, QStringLiteral("bad"), false},
        {"lost connection",
         []() -> bool { throw DbError(QStringLiteral("server closed"), QStringLiteral("08006"), -1, true); }, false,
         QStringLiteral("server closed"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString recorded;
        // Starts as the opposite of the expected answer, so a call that does not return cannot
        // pass by accident. It is checked only when no error escapes.
        bool answer = !c.answer;
        bool passedOn = false;
        try {
            answer = ComErro(c.corpo, [&](const QString &d) { recorded = d; });
        } catch (const DbError &e) {
            // An escaping DbError counts as passed on only if it reports a lost connection.
            passedOn = e.IsConnectionLost();
        }
        EXPECT_EQ(passedOn, c.passesOn);
        if (!c.passesOn) {
            EXPECT_EQ(answer, c.answer);
        }
        EXPECT_EQ(recorded, c.recorded);
        // QString equality treats null and empty as equal, so nullness is checked on its own to
        // tell "nothing recorded" from an empty message.
        EXPECT_EQ(recorded.isNull(), c.recorded.isNull());
    }
}
