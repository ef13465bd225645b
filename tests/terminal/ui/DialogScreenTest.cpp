// A dialog screen of the main loop ended from inside (a lost connection in one of its
// handlers): the windows over it close, then it, and the showing gives no answer.

#include "terminal/ui/DialogScreen.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Ecra : public LoopDialog
{
public:
    using LoopDialog::LoopDialog;
};

TEST(DialogScreen, TerminaClosesTheDialogsOverTheScreenThenTheScreenWithoutAnAnswer)
{
    auto *ecra = new Ecra;
    DialogScreen screen(ecra);
    bool voltou = false;
    int abertasNoFim = -1;
    // A handler of the screen opens a dialog, whose handler opens another and meets the loss.
    QTimer::singleShot(0, ecra, [&] {
        QDialog primeiro(ecra);
        QTimer::singleShot(0, &primeiro, [&] {
            QDialog segundo(&primeiro);
            QTimer::singleShot(0, &segundo, [&] { screen.Termina(); });
            segundo.exec();
        });
        primeiro.exec();
        voltou = true;
        abertasNoFim = QApplication::activeModalWidget() == nullptr ? 0 : 1;
    });
    EXPECT_FALSE(screen.Show().has_value());
    EXPECT_TRUE(voltou);
    EXPECT_EQ(abertasNoFim, 0);
    EXPECT_FALSE(ecra->isVisible());
}

} // namespace
