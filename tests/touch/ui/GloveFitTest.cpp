#include "GloveAudit.h"
#include "QtPrinters.h"

#include "platform/ui/Twips.h"
#include "touch/ui/Frm2004Move.h"
#include "touch/ui/frmDataToutch.h"
#include "touch/ui/frmMain.h"
#include "touch/ui/frmPedidoNum.h"
#include "touch/ui/frmVerMes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The number pad, the date dialogs and the window mover over a main window of the plants' two screen sizes,
// audited for gloved hands: every target 9 mm at the touch scale, captions whole, nothing
// over its neighbour, the dialog inside the main window. With $VORTA_SCREENSHOT_DIR set,
// their pictures are saved there for a person to look at.
TEST(GloveFit, NumberPadAndDateDialogsAtBothScreenSizes)
{
    QTemporaryDir settings;
    frmMain::SetSettingsFile(settings.filePath(QStringLiteral("s.ini")));
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    QStringList findings;
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        frmMain main;
        main.show();
        main.OcupaEcra(QRect(QPoint(0, 0), size)); // a screen of that size
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        auto audit = [&](QDialog &w, const QString &name) {
            w.show();
            main.CentrarForm(&w);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            QTest::qWait(20);
            for (const QString &f : GloveAudit(&w) + ClippedCaptions(&w))
                findings << name + QStringLiteral(": ") + f;
            if (!main.frameGeometry().contains(w.frameGeometry()))
                findings << name + QStringLiteral(": outside the main window");
            if (!folder.isEmpty()) {
                EXPECT_TRUE(w.grab().save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name, tag))));
            }
            w.reject();
        };
        frmPedidoNum pad(&main);
        pad.Titulo = QStringLiteral("Peças Feitas");
        pad.ValorIN = QStringLiteral("12");
        pad.UsoDecimal = true;
        pad.TeclaAnula = true;
        pad.TeclaFeito = true;
        audit(pad, QStringLiteral("frmPedidoNum"));
        frmDataToutch date(&main);
        date.DataIndicada = QDate(2026, 12, 15);
        audit(date, QStringLiteral("frmDataToutch"));
        frmVerMes month(&main);
        month.CurrentDate = QDate(2026, 12, 15);
        month.MostraData();
        audit(month, QStringLiteral("frmVerMes"));
        // F11's window mover: its step keys were 20 x 19 px.
        Frm2004Move mover(&main);
        mover.Obj = &main;
        audit(mover, QStringLiteral("Frm2004Move"));
    }
    frmMain::SetSettingsFile(QString());
    EXPECT_EQ(findings, QStringList());
}

} // namespace
