/*
 * Gives ProgressSink its out-of-line destructor and the do-nothing sink that None hands out.
 */
#include "ProgressSink.h"

namespace {

class NoProgress final : public ProgressSink
{
public:
    void OnComeca(int) override { }
    void OnExecute(const QString &) override { }
    void OnGroupBegin(int) override { }
    void OnGroupDo(const QString &) override { }
};

} // namespace

ProgressSink::~ProgressSink() = default;

ProgressSink &ProgressSink::None()
{
    // A function-local static, so every caller gets the same instance, built on first use.
    static NoProgress none;
    return none;
}
