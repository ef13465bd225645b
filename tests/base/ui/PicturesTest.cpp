/*
 * Tests picture fitting and toolbar icons. AjusteImagem is checked on twip rectangles: it only
 * scales down, keeps the aspect ratio, and centres the picture in the label behind a margin.
 * AjustaImagem applies the same geometry to a real QLabel in pixels. ImagensBarra and IconeBotao
 * are checked for matching toolbar actions to ImageList keys, and frm2004Barra for its default
 * caption and its fixed layout.
 */
#include "QtPrinters.h"

#include "base/ui/MV2004RotinasBaseImagens.h"
#include "base/ui/frm2004Barra.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

struct Fit
{
    QRectF label;
    QSizeF picture;
    QRectF expected;
};

class AjusteImagemTest : public ::testing::TestWithParam<Fit>
{
};

TEST_P(AjusteImagemTest, ScalesDownAndCentresWithItsMargin)
{
    const Fit &f = GetParam();
    EXPECT_EQ(AjusteImagem(f.label, f.picture), f.expected);
}

// The expectations encode usable size = label minus 60, scale = min(1, usable/picture) and
// position = label origin + (label − scaled)/2 + 30; for example, the last case has usable
// 1000×500, so the scale is 0.25, giving 500×500 at x = 280+30 = 310 and y = 30+30 = 60.
INSTANTIATE_TEST_SUITE_P(Cases, AjusteImagemTest,
                         ::testing::Values(
                             // Wider than the label: halved, 30 twips past the exact centre.
                             Fit {QRectF(0, 0, 1060, 1060), QSizeF(2000, 1000), QRectF(60, 310, 1000, 500)},
                             // A picture that fits is not enlarged.
                             Fit {QRectF(100, 200, 1000, 800), QSizeF(400, 200), QRectF(430, 530, 400, 200)},
                             // Higher than the label only: the vertical scale rules.
                             Fit {QRectF(0, 0, 3000, 1060), QSizeF(500, 2000), QRectF(1405, 60, 250, 1000)},
                             // Both too big: the smaller scale.
                             Fit {QRectF(0, 0, 1060, 560), QSizeF(2000, 2000), QRectF(310, 60, 500, 500)}));

TEST(AjustaImagem, MovesTheWidgetAndLetsItStretch)
{
    QWidget parent;
    QLabel label(&parent);
    label.setGeometry(Twips::ToPixels(QRectF(0, 0, 1060, 1060)));
    QLabel picture(&parent);
    // The pixmap's pixel size equals 2000×1000 twips, so the result must match the first fitting
    // case converted back to pixels.
    picture.setPixmap(QPixmap(Twips::ToPixels(QSizeF(2000, 1000))));
    AjustaImagem(label, picture);
    EXPECT_EQ(picture.geometry(), Twips::ToPixels(QRectF(60, 310, 1000, 500)));
    EXPECT_TRUE(picture.hasScaledContents());
}

TEST(ImagensBarra, PlainButtonsGetTheirKeysPicture)
{
    ImageList lista;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    lista.Add(QStringLiteral("GRAVAR"), QIcon(red));
    lista.Add(QStringLiteral("VER"), QIcon(red));
    QToolBar bar;
    QAction *gravar = bar.addAction(QStringLiteral("Gravar"));
    gravar->setData(QStringLiteral("gravar"));
    bar.addSeparator();
    QAction *ver = bar.addAction(QStringLiteral("Ver"));
    ver->setObjectName(QStringLiteral("Ver"));
    ver->setCheckable(true);
    QAction *sem = bar.addAction(QStringLiteral("Outro"));
    sem->setData(QStringLiteral("NADA"));
    // Data "gravar" finds the key GRAVAR whatever its case, the checkable Ver gets no icon
    // although a VER key exists, and NADA has no entry.
    ImagensBarra(bar, lista);
    EXPECT_FALSE(gravar->icon().isNull());
    EXPECT_TRUE(ver->icon().isNull());
    EXPECT_TRUE(sem->icon().isNull());
    // IconeBotao trims and ignores case, so " ver " finds VER; an unknown key gives a null icon.
    EXPECT_FALSE(IconeBotao(lista, QStringLiteral(" ver ")).isNull());
    EXPECT_TRUE(IconeBotao(lista, QStringLiteral("x")).isNull());
}

TEST(frm2004Barra, CaptionAndDesign)
{
    frm2004Barra keep;
    // A caption of spaces only counts as empty, so the form keeps its design-time title.
    keep.myCaption = QStringLiteral("   ");
    keep.Carregar();
    EXPECT_EQ(keep.windowTitle(), QStringLiteral("Processamento de Comissões"));
    frm2004Barra own;
    own.myCaption = QStringLiteral("A copiar listagens");
    own.Carregar();
    EXPECT_EQ(own.windowTitle(), QStringLiteral("A copiar listagens"));
    // The size and the bar geometry are fixed in twips and compared after the same conversion, so
    // they do not depend on the screen's pixel scaling.
    EXPECT_EQ(own.size(), Twips::ToPixels(QSizeF(5940, 495)));
    EXPECT_EQ(own.barra()->geometry(), Twips::ToPixels(QRectF(240, 60, 5565, 285)));
    own.barra()->setValue(60);
    own.show();
    own.grab().save(QStringLiteral("/tmp/frm2004Barra.png"));
}

} // namespace
