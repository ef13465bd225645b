/*
 * Checks how the text viewer dialog lays itself out in twips. The pure function AjustarTexto maps
 * a text size, plus optional extra width and height, to a reference frame, a text area, an exit
 * button and a client size. A text no larger than the design size keeps that size, and a larger
 * one grows the frame, which the button and the dialog then follow. The live dialog is then shown
 * offscreen to confirm that its widgets take that layout in pixels.
 */
#include "QtPrinters.h"

#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/ui/frmVerTexto.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using A = frmVerTexto::Arranjo;

TEST(frmVerTextoLayout, ShortOrEmptyTextKeepsTheDesignSize)
{
    // The three sizes run from nothing up to one twip under the text area's design size of
    // 4425×2025, so none of them crosses it.
    for (const QSizeF &text : {QSizeF(0, 0), QSizeF(1200, 300), QSizeF(4424, 2024)}) {
        const A a = frmVerTexto::AjustarTexto(text);
        EXPECT_EQ(a.ref.size(), QSizeF(4545, 2145)) << text.width();
        EXPECT_EQ(a.texto.size(), QSizeF(4425, 2025));
        // Client size traced: a 120-twip margin on each side gives 240 + 4545 across, and the
        // height also adds the 795-twip button band and the 60-twip gap above it.
        EXPECT_EQ(a.client, QSizeF(240 + 4545, 240 + 2145 + 795 + 60));
        EXPECT_EQ(a.ref.topLeft(), QPointF(120, 120));
    }
}

TEST(frmVerTextoLayout, LargeTextGrowsFrameButtonAndDialog)
{
    // The two extra arguments are added straight onto the client size, as the next expectation
    // shows: width 90 + 240 + 9120, height 450 + 240 + 5120 + 795 + 60.
    const A a = frmVerTexto::AjustarTexto(QSizeF(9000, 5000), 90, 450);
    // A grown frame is the text plus 60 twips of padding on each side: 9000 + 120 = 9120, and 5000
    // + 120 = 5120.
    EXPECT_EQ(a.ref.size(), QSizeF(9120, 5120));
    EXPECT_EQ(a.client, QSizeF(90 + 240 + 9120, 450 + 240 + 5120 + 795 + 60));
    // Frame centred in the inner area with the button's band below it.
    EXPECT_EQ(a.ref.left(), std::trunc((a.client.width() - 9120) / 2));
    // The vertical centring takes out the gap and the button band, so the frame and the button sit
    // together in the middle of the height.
    EXPECT_EQ(a.ref.top(), std::trunc((a.client.height() - 5120 - 60 - 795) / 2));
    EXPECT_EQ(a.texto, QRectF(a.ref.left() + 60, a.ref.top() + 60, 9000, 5000));
    // The exit button: exactly the frame's width, 60 twips under it.
    EXPECT_EQ(a.botao, QRectF(a.ref.left(), a.ref.bottom() + 60, 9120, 795));
    // Only one direction past the design.
    const A w = frmVerTexto::AjustarTexto(QSizeF(6000, 100));
    // Only the width grows, to 6000 + 120; a height of 100 stays under the design, so the frame
    // keeps 2145.
    EXPECT_EQ(w.ref.size(), QSizeF(6120, 2145));
    const A h = frmVerTexto::AjustarTexto(QSizeF(100, 3000));
    EXPECT_EQ(h.ref.size(), QSizeF(4545, 3120));
}

TEST(frmVerTexto, SizesItselfToTheTextOffscreen)
{
    // A two-character text gives exactly the design frame; Carregar lays the dialog out without it
    // being shown.
    frmVerTexto shortText;
    shortText.Texto = QStringLiteral("OK");
    shortText.Carregar();
    EXPECT_EQ(shortText.lblRef()->size(), Twips::ToPixels(QSizeF(4545, 2145)));

    frmVerTexto dlg;
    dlg.Texto = QStringLiteral(
        "Posição 2024/0153-07  PERFIL TUBULAR 40x40x2 S235JR\r\n"
        "Cliente: Metalúrgica do Vale, S.A.\r\n"
        "Observações: cortar a 45° nas duas pontas; rebarbar; furação conforme desenho DES-7781 rev. C.\r\n"
        "Embalar em grupos de 10 unidades, etiquetar cada grupo com o número da encomenda.\r\n"
        "Entrega: 24-05-2024, cais 3.");
    dlg.MyColor = 0x0064462E;
    dlg.Tipo = 1;
    // Showing the dialog and waiting for exposure lets the window system settle the real pixel
    // geometries before they are read.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QRect frame = dlg.lblRef()->geometry();
    EXPECT_GT(frame.width(), Twips::ToPixels(4545));
    EXPECT_EQ(dlg.EcrTexto()->geometry(), frame);
    EXPECT_EQ(dlg.Botao(0)->width(), frame.width());
    // QRect::bottom() is one less than top + height, hence the +1 before the 60-twip gap.
    EXPECT_EQ(dlg.Botao(0)->y(), frame.bottom() + 1 + Twips::ToPixels(60));
    // The text has four CRLF line ends, and the editor's plain text holds exactly four line
    // breaks, so each pair became a single break.
    EXPECT_EQ(dlg.EcrTexto()->toPlainText().count(QLatin1Char('\n')), 4);
    EXPECT_LE(dlg.Botao(0)->geometry().bottom(), dlg.height());
    // The picture is saved only for a person to look at; nothing checks it.
    dlg.grab().save(QStringLiteral("/tmp/frmVerTexto.png"));

    // Clicking the only button must close the dialog as accepted.
    QTest::mouseClick(dlg.Botao(0), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

} // namespace
