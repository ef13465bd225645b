#include "QtPrinters.h"

#include "platform/ui/TapGuard.h"
#include "platform/ui/TouchButton.h"
#include "touch/NumericKeypadLayout.h"
#include "touch/ui/MVTecladoNumCtrl.h"
#include "touch/ui/frmDataToutch.h"
#include "touch/ui/frmPedidoNum.h"
#include "touch/ui/frmVerMes.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

namespace L = NumericKeypadLayout;

// A dialog of the touch controls and the key that confirms it.
struct DialogCase
{
    const char *name;
    std::function<std::unique_ptr<QDialog>(QWidget *parent)> make;
    std::function<QWidget *(QDialog &)> confirm;
};

std::unique_ptr<QDialog> pad(QWidget *parent, bool feito)
{
    auto d = std::make_unique<frmPedidoNum>(parent);
    d->Titulo = QStringLiteral("Peças feitas");
    d->TeclaFeito = feito;
    return d;
}

const DialogCase Dialogs[] = {
    {"number_pad_enter", [](QWidget *p) { return pad(p, false); },
     [](QDialog &d) -> QWidget * { return static_cast<frmPedidoNum &>(d).Teclado()->Outra(L::Enter); }},
    {"number_pad_feito", [](QWidget *p) { return pad(p, true); },
     [](QDialog &d) -> QWidget * { return static_cast<frmPedidoNum &>(d).Teclado()->Outra(L::Executa); }},
    {"date_ok",
     [](QWidget *p) {
         auto d = std::make_unique<frmDataToutch>(p);
         d->DataIndicada = QDate(2026, 12, 15);
         return std::unique_ptr<QDialog>(std::move(d));
     },
     [](QDialog &d) -> QWidget * { return static_cast<frmDataToutch &>(d).Botao(0); }},
    {"month_ok",
     [](QWidget *p) {
         auto d = std::make_unique<frmVerMes>(p);
         d->CurrentDate = QDate(2026, 12, 15);
         d->MostraData();
         return std::unique_ptr<QDialog>(std::move(d));
     },
     [](QDialog &d) -> QWidget * { return static_cast<frmVerMes &>(d).OkButton(); }},
};

// The screen beneath: a list with its first line chosen; the dialog opens over it modally,
// as the screens open theirs, and a finger taps the confirming key twice. The list lies so
// that its third line is under the key: the second tap lands there once the dialog is gone.
class TapAfterADialog : public ::testing::TestWithParam<DialogCase>
{
protected:
    void SetUp() override
    {
        qApp->installEventFilter(&guard);
        for (const char *line : {"LAT", "PORTA", "FRENTE"})
            list.addItem(QString::fromLatin1(line));
        list.resize(400, 300);
        list.setCurrentRow(0);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    void TearDown() override { qApp->removeEventFilter(&guard); }

    QPoint thirdLine() const { return list.visualItemRect(list.item(2)).center(); }
    void tapThirdLine() { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, thirdLine()); }

    // Opens the dialog modally and taps its confirming key, then the list, while it closes.
    int confirmTwice()
    {
        std::unique_ptr<QDialog> dialog = GetParam().make(&list);
        int confirmed = 0;
        QObject::connect(dialog.get(), &QDialog::accepted, [&] { ++confirmed; });
        QTimer::singleShot(0, dialog.get(), [&] {
            QWidget *key = GetParam().confirm(*dialog);
            const QPoint keyAt = key->mapToGlobal(key->rect().center());
            list.move(list.pos() + keyAt - list.viewport()->mapToGlobal(thirdLine()));
            closingTouch = QTest::lastMouseTimestamp + 1;
            QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
            tapThirdLine();
        });
        dialog->exec();
        return confirmed;
    }

    qint64 now = 1000;
    TapGuard guard {TapGuard::DefaultBounceMs, [this] { return now; }};
    QListWidget list;
    int closingTouch = 0; // the time stamp of the touch on the confirming key
};

TEST_P(TapAfterADialog, TheSecondTapOfADoubleTapNeverReachesTheScreenBeneath)
{
    EXPECT_EQ(confirmTwice(), 1);
    EXPECT_EQ(list.currentRow(), 0) << "the line chosen before the dialog stays chosen";
    QCoreApplication::processEvents(); // the event loop runs again: the closing is over
    // The bounce on the key's place after the dialog has closed goes too (Qt Test puts half
    // a second between its clicks: this one comes 30 ms after the closing touch)...
    QTest::lastMouseTimestamp = closingTouch + 29;
    now += 30;
    tapThirdLine();
    EXPECT_EQ(list.currentRow(), 0);
    // ... and a deliberate tap there after the bounce interval is taken.
    now += TapGuard::DefaultBounceMs;
    tapThirdLine();
    EXPECT_EQ(list.currentRow(), 2);
}

INSTANTIATE_TEST_SUITE_P(ConfirmingKeys, TapAfterADialog, ::testing::ValuesIn(Dialogs),
                         [](const auto &p) { return std::string(p.param.name); });

// The access screen's keys after one of its tools closed: the operator's next tap, on
// another key, is his, however soon it comes; only the closing key's bounce is dropped.
TEST(TapGuard, TheNextTapOnAnotherKeyRightAfterADialogClosedIsTaken)
{
    qint64 now = 1000;
    TapGuard guard(TapGuard::DefaultBounceMs, [&] { return now; });
    qApp->installEventFilter(&guard);
    QWidget screen;
    screen.resize(700, 500);
    auto *f4 = new TouchButton(QStringLiteral("F4"), &screen);
    f4->setGeometry(20, 400, 120, 80);
    auto *ok = new TouchButton(QStringLiteral("OK"), &screen);
    ok->setGeometry(560, 400, 120, 80);
    int f4Taps = 0;
    int okTaps = 0;
    QObject::connect(f4, &TouchButton::clicked, [&] { ++f4Taps; });
    QObject::connect(ok, &TouchButton::clicked, [&] { ++okTaps; });
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

    QDialog tool(&screen);
    auto *aplicar = new TouchButton(QStringLiteral("Aplicar"), &tool);
    aplicar->setGeometry(10, 10, 120, 80);
    QObject::connect(aplicar, &TouchButton::clicked, &tool, &QDialog::accept);
    int closingTouch = 0;
    QTimer::singleShot(0, &tool, [&] {
        // "Aplicar" lies over the screen's OK key.
        tool.move(ok->mapToGlobal(QPoint(0, 0)) - aplicar->pos());
        closingTouch = QTest::lastMouseTimestamp + 1;
        QTest::mouseClick(aplicar, Qt::LeftButton);
    });
    ASSERT_EQ(tool.exec(), QDialog::Accepted);
    QCoreApplication::processEvents(); // the screen beneath in sight again

    // 40 ms after the closing touch, on F4, far from it: taken.
    QTest::lastMouseTimestamp = closingTouch + 39;
    now += 40;
    QTest::mouseClick(f4, Qt::LeftButton);
    EXPECT_EQ(f4Taps, 1);
    // A bounce of "Aplicar", 60 ms after the closing touch by its time, on OK beneath it: dropped.
    QTest::lastMouseTimestamp = closingTouch + 59;
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(okTaps, 0);
    qApp->removeEventFilter(&guard);
}

TEST(TapGuard, WithoutAModalWindowClosingEveryTapIsTaken)
{
    qint64 now = 0;
    TapGuard guard(TapGuard::DefaultBounceMs, [&] { return now; });
    qApp->installEventFilter(&guard);
    QListWidget list;
    list.addItems({QStringLiteral("A"), QStringLiteral("B")});
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // A window that is not modal closing drops nothing.
    QWidget other;
    other.show();
    other.hide();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
    EXPECT_EQ(list.currentRow(), 1);
    qApp->removeEventFilter(&guard);
}

TEST(TapGuard, TheBounceIntervalIsASetting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings s(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    EXPECT_EQ(TapGuard::BounceFrom(s), 300);
    const std::pair<const char *, int> cases[] = {{"500", 500}, {"0", 0}, {"-5", 300}, {"abc", 300}, {"99999", 300}};
    for (const auto &[text, ms] : cases) {
        s.setValue(QStringLiteral("TapBounceMs"), QString::fromLatin1(text));
        EXPECT_EQ(TapGuard::BounceFrom(s), ms) << text;
    }
}

} // namespace
