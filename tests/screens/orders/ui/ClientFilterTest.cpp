#include "GloveAudit.h"
#include "KeyboardTaps.h"

#include "platform/ui/TouchButton.h"
#include "screens/orders/ui/frmSelCLI.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/cls2004Keyboard.h"
#include "touch/ui/frmMain.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The client search on a touch terminal: the operator types the client on the on-screen
// keyboard (the text of the last search, selected, gives way to the first letter) and the
// keyboard's ENTER applies it, as "Aplicar" does. Without a keyboard no finger could type one.
TEST(ClientFilter, AClientIsTypedOnTheOnScreenKeyboardAndItsEnterApplies)
{
    clsCfgVorta &cfg = CfgVorta();
    cfg.setLastPesquisa(QStringLiteral("Velho"));
    cfg.setLastTipoPesquisa(2);
    frmSelCLI d;
    d.Carregar();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.EcrFiltro()->setFocus();
    d.EcrFiltro()->selectAll();
    ASSERT_NE(d.Teclado(), nullptr) << "the client is typed on the on-screen keyboard";
    EXPECT_TRUE(d.Teclado()->isVisible());
    for (const char *k : {"M", "O", "V"}) {
        TouchButton *key = d.Teclado()->TeclaOf(QString::fromLatin1(k));
        ASSERT_NE(key, nullptr) << k;
        if (!key->isVisible())
            d.Teclado()->MostraAlfaNumerico();
        QTest::mouseClick(key, Qt::LeftButton);
    }
    EXPECT_EQ(d.EcrFiltro()->text().toUpper(), QStringLiteral("MOV"));
    TouchButton *enter = EnterKey(*d.Teclado());
    ASSERT_NE(enter, nullptr);
    QTest::mouseClick(enter, Qt::LeftButton);
    EXPECT_TRUE(d.Ok);
    EXPECT_EQ(cfg.LastPesquisa().toUpper(), QStringLiteral("MOV"));
    EXPECT_EQ(cfg.LastTipoPesquisa(), 2);
    cfg.setLastPesquisa(QString());
    cfg.setLastTipoPesquisa(0);
}

// The dialog with its keyboard over a main window of the plants' two screen sizes: every
// target 9 mm, captions whole, the dialog inside the main window. With VORTA_SCREENSHOT_DIR
// set, its pictures are saved there.
TEST(ClientFilter, FitsGlovedHandsAtBothScreenSizes)
{
    QTemporaryDir settings;
    frmMain::SetSettingsFile(settings.filePath(QStringLiteral("s.ini")));
    const QString pasta = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    for (const QSize tamanho : {QSize(800, 600), QSize(1280, 1024)}) {
        SCOPED_TRACE(tamanho.width());
        frmMain main;
        main.show();
        main.OcupaEcra(QRect(QPoint(0, 0), tamanho));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        CfgVorta().setLastPesquisa(QStringLiteral("Móveis Atlântico"));
        frmSelCLI d(&main);
        d.Carregar();
        d.show();
        main.CentrarForm(&d);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        for (const QString &f : GloveAudit(&d) + ClippedCaptions(&d))
            ADD_FAILURE() << f.toStdString();
        EXPECT_TRUE(main.frameGeometry().contains(d.frameGeometry()));
        if (!pasta.isEmpty()) {
            EXPECT_TRUE(d.grab().save(QDir(pasta).filePath(
                QStringLiteral("frmSelCLI-%1x%2.png").arg(tamanho.width()).arg(tamanho.height()))));
        }
        d.CancelButton_Click();
    }
    CfgVorta().setLastPesquisa(QString());
    frmMain::SetSettingsFile(QString());
}

} // namespace
