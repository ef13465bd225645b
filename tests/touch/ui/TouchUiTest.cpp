/*
 * Tests the touch screen's framed panel, its title block, the main window, dialog centring and the
 * window mover, all measured in twips (15 to a pixel in these tests). Pure layout functions are
 * checked with hand-worked numbers before the widgets built on them are checked against the same
 * numbers. Main window tests point the settings file at a temporary directory in SetUp and clear
 * it in TearDown, so stored geometry never leaks between tests. The mover tests drive the window
 * through its geometry setter and read the result back in twips.
 */
#include "QtPrinters.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "touch/ui/Frm2004Move.h"
#include "touch/ui/MVFrame3D.h"
#include "touch/ui/MVTitulo.h"
#include "touch/ui/TouchPictures.h"
#include "touch/ui/frmMain.h"

#include <QDialog>
#include <QScreen>
#include <QStatusBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// --- Framed panel layout ------------------------------------------------------------------------

MVFrame3D::LayoutInput WorkedExample()
{
    // 12000 by 9125 outside, a border of 15 twips on each side, title row shown, no close button.
    MVFrame3D::LayoutInput in;
    in.outerWidth = 12000;
    in.outerHeight = 9125;
    in.innerWidth = 11970;
    in.innerHeight = 9095;
    in.tituloAltura = 1160;
    in.tituloVisible = true;
    in.tituloFechar = false;
    return in;
}

TEST(MVFrame3DLayout, WorkedExample)
{
    const auto r = MVFrame3D::Layout(WorkedExample());
    EXPECT_TRUE(r.tituloShown);
    EXPECT_FALSE(r.cabShown);
    EXPECT_FALSE(r.fecharShown);
    EXPECT_EQ(r.titulo, QRectF(0, 0, 11970, 1160));
    EXPECT_EQ(r.base, QRectF(0, 1160, 11970, 7935));
    // Each area edge adds 120 twips past the border allowance: left is 30 + 120 = 150, top is 1160
    // + 30 + 120 = 1310, width is 11970 - 30 - 240 = 11700 and height is 9095 - 1160 - 30 - 240 =
    // 7665.
    EXPECT_DOUBLE_EQ(r.areaLeft, 150);
    EXPECT_DOUBLE_EQ(r.areaTop, 1310);
    EXPECT_DOUBLE_EQ(r.areaWith, 11700);
    EXPECT_DOUBLE_EQ(r.areaHeight, 7665);
}

TEST(MVFrame3DLayout, CloseButtonSitsSquareAtTheRowsRightEnd)
{
    auto in = WorkedExample();
    in.tituloFechar = true;
    const auto r = MVFrame3D::Layout(in);
    EXPECT_TRUE(r.fecharShown);
    // The close button takes a square as tall as the title row, so the title shrinks by 1160 to
    // 10810 and the button starts where the title ends.
    EXPECT_EQ(r.titulo, QRectF(0, 0, 11970 - 1160, 1160));
    EXPECT_EQ(r.fechar, QRectF(11970 - 1160, 0, 1160, 1160));
    EXPECT_DOUBLE_EQ(r.titulo.right(), r.fechar.left());
}

TEST(MVFrame3DLayout, HiddenTitleRowLeavesTheBaseTheWholePanel)
{
    auto in = WorkedExample();
    in.tituloVisible = false;
    const auto r = MVFrame3D::Layout(in);
    EXPECT_FALSE(r.tituloShown);
    EXPECT_FALSE(r.cabShown);
    EXPECT_FALSE(r.rowPlaced);
    EXPECT_EQ(r.base, QRectF(0, 0, 11970, 9095));
    EXPECT_DOUBLE_EQ(r.areaTop, 30 + 120); // Bh + 120
}

TEST(MVFrame3DLayout, ModeOneShowsTheCaptionStripInstead)
{
    auto in = WorkedExample();
    // Mode 1 swaps the title row for the caption strip; mode 0, the default, shows the title row.
    in.modo = 1;
    const auto r = MVFrame3D::Layout(in);
    EXPECT_FALSE(r.tituloShown);
    EXPECT_TRUE(r.cabShown);
}

TEST(MVFrame3DLayout, NothingIsClampedOnATinyPanel)
{
    MVFrame3D::LayoutInput in;
    // Outer and inner sizes are equal, so the border allowance is 0 and only the 240-twip margin
    // and the default 1160-twip title row are taken off.
    in.outerWidth = in.innerWidth = 200;
    in.outerHeight = in.innerHeight = 1300;
    in.tituloFechar = false;
    const auto r = MVFrame3D::Layout(in);
    // 200 - 240 = -40: negative sizes are passed through as they are, and callers get no lower
    // bound of zero.
    EXPECT_DOUBLE_EQ(r.areaWith, -40);
    // The height left is 1300 - 1160 = 140 before the margin, hence 140 - 240 = -100.
    EXPECT_DOUBLE_EQ(r.areaHeight, 140 - 240);
}

TEST(MVFrame3D, WidgetReportsTheAreaOfItsPixelSize)
{
    MVFrame3D panel;
    panel.setBorderStyle(1);
    panel.setTituloFechar(false);
    panel.resize(800, 600); // 12000 by 9000 twips; the box border is one pixel (15 twips) a side
    EXPECT_DOUBLE_EQ(panel.AreaLeft(), 150);
    EXPECT_DOUBLE_EQ(panel.AreaTop(), 1160 + 30 + 120);
    // 800 by 600 pixels at 15 twips a pixel is 12000 by 9000; a one-pixel border on each side
    // leaves 11970 by 8970, so the allowance is again 30.
    EXPECT_DOUBLE_EQ(panel.AreaWith(), 11970 - 30 - 240);
    EXPECT_DOUBLE_EQ(panel.AreaHeight(), 8970 - 1160 - 30 - 240);
}

TEST(MVFrame3D, LoadedWithNothingStored)
{
    MVFrame3D panel;
    // With nothing stored, the caption strip and the title block's program line both take the
    // default title text, while the panel's own TituloTexto stays empty.
    EXPECT_EQ(panel.CabTexto(), MVFrame3D::DefaultTituloTexto());
    EXPECT_EQ(panel.TituloBlock()->Programa(), MVFrame3D::DefaultTituloTexto());
    EXPECT_EQ(panel.TituloBlock()->ProgramaCor(), 8388608);
    EXPECT_EQ(panel.EmpresaForeColor(), 16777215);
    EXPECT_EQ(panel.BorderColor(), 9590567);
    EXPECT_EQ(panel.BackColor(), 9590567);
    EXPECT_TRUE(panel.TituloTexto().isEmpty());
    EXPECT_EQ(panel.TituloForeColor(), OleColor::ButtonText);
    EXPECT_EQ(panel.GetCorFundoApp(), OleColor::ButtonFace);
    EXPECT_FALSE(panel.TituloBlock()->isEnabled());
}

TEST(MVFrame3D, ColourAndTextRules)
{
    MVFrame3D panel;
    // BorderColor alone recolours the title block, not the base, until ActualizaAspecto.
    panel.setBorderColor(255);
    EXPECT_EQ(panel.TituloBlock()->BackColor(), 255);
    EXPECT_EQ(panel.BackColor(), 9590567);
    panel.setBackColor(65280);
    EXPECT_EQ(panel.BackColor(), 65280);
    panel.setModo(0); // runs ActualizaAspecto: the base takes the title block's colour again
    EXPECT_EQ(panel.BackColor(), 255);
    // TituloTexto changes the program line at once; the caption strip keeps its text.
    panel.setTituloTexto(QStringLiteral("VORTA"));
    EXPECT_EQ(panel.TituloBlock()->Programa(), QStringLiteral("VORTA"));
    EXPECT_EQ(panel.CabTexto(), MVFrame3D::DefaultTituloTexto());
}

TEST(MVFrame3D, TituloAlturaAloneMovesNothingUntilTheNextLayout)
{
    MVFrame3D panel;
    panel.setTituloFechar(false);
    panel.resize(800, 600);
    const double top = panel.AreaTop();
    // Only the stored height changes here; the areas are recomputed on the next layout, which
    // setTituloVisible triggers, moving the top by 2000 - 1160 = 840.
    panel.setTituloAltura(2000);
    EXPECT_DOUBLE_EQ(panel.AreaTop(), top);
    panel.setTituloVisible(true);
    EXPECT_DOUBLE_EQ(panel.AreaTop(), top + 2000 - 1160);
}

TEST(MVFrame3D, CloseButtonRaisesOnDoFechar)
{
    MVFrame3D panel;
    panel.resize(800, 600);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy fechar(&panel, &MVFrame3D::OnDoFechar);
    // 580 twips is half the 1160-twip row, so this point is the centre of the close button square
    // at the right end of the title row.
    const QPoint inRow = Twips::ToPixels(QPointF(12000 - 580, 580));
    QTest::mouseClick(panel.childAt(inRow), Qt::LeftButton);
    EXPECT_EQ(fechar.count(), 1);
}

// --- Title block --------------------------------------------------------------------------------

TEST(MVTituloLayout, InsetFrameAndLabelWidths)
{
    const auto g = MVTitulo::Layout(11970, 1160);
    EXPECT_EQ(g.fundo, QRectF(0, 0, 11970, 1160));
    // The inner frame is inset 150 twips on every side: 11970 - 300 = 11670 and 1160 - 300 = 860;
    // the image inside it starts at that frame's own origin.
    EXPECT_EQ(g.frFundo, QRectF(150, 150, 11670, 860));
    EXPECT_EQ(g.imgFundo, QRectF(0, 0, 11670, 860));
    EXPECT_DOUBLE_EQ(g.labelWidth, 3 * 11970);
}

TEST(MVTitulo, ColourNamesAndRisco)
{
    MVTitulo t;
    EXPECT_EQ(t.Programa(), QStringLiteral("Toque Tessavel"));
    EXPECT_EQ(t.BackColor(), 9590567);
    // On the title block, BorderColor and BackColor read and write the same colour.
    t.setBorderColor(123);
    EXPECT_EQ(t.BackColor(), 123);
    t.setBackColor(456);
    EXPECT_EQ(t.BorderColor(), 456);
    t.setRisco(2.5f);
    EXPECT_FLOAT_EQ(t.Risco(), 2.5f);
}

TEST(MVTitulo, LogoRaisesOnlyOnLogoClickAndTextLinesNothing)
{
    MVTitulo t;
    t.resize(Twips::ToPixels(QSizeF(11970, 1160)));
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    QSignalSpy logo(&t, &MVTitulo::OnLogoClick);
    QSignalSpy down(&t, &MVTitulo::MouseDown);
    QSignalSpy click(&t, &MVTitulo::Click);
    // 400 twips inside the inset frame lands on the logo; pressing it raises OnLogoClick and must
    // not raise MouseDown.
    const QPoint logoAt = Twips::ToPixels(QPointF(150 + 400, 150 + 400));
    QTest::mouseClick(t.childAt(logoAt), Qt::LeftButton);
    EXPECT_EQ(logo.count(), 1);
    EXPECT_EQ(down.count(), 0);
    const QPoint textAt = Twips::ToPixels(QPointF(150 + 900, 150 + 120));
    // The press is sent at (3, 3) inside the text line's own widget; the text lines raise no
    // Click.
    QTest::mouseClick(t.childAt(textAt), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(click.count(), 0);
    const QPoint pictureAt = Twips::ToPixels(QPointF(9000, 180));
    QWidget *picture = t.childAt(pictureAt);
    // The position is mapped into the picture's own coordinates so the press lands exactly on the
    // point found with childAt.
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->mapFrom(&t, pictureAt));
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(down.count(), 1);
}

// --- Main window --------------------------------------------------------------------------------

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Every frmMain in these tests reads and writes this temporary file; TearDown's empty name
        // undoes the redirection after each test.
        frmMain::SetSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
    }
    void TearDown() override { frmMain::SetSettingsFile(QString()); }

    void Store(const QString &key, const QString &value)
    {
        // The settings are opened anew for each value, so a frmMain built afterwards reads what
        // was stored.
        auto s = frmMain::OpenSettings();
        s->setValue(key, value);
    }

    QTemporaryDir dir;
};

TEST_F(MainWindowTest, OpensWithTheDefaultGeometryWhenNothingIsStored)
{
    frmMain m;
    EXPECT_EQ(frmMain::Instance(), &m);
    // Geometry is stored in whole pixels: 9500 twips is 633.3 pixels, kept as 633, which reads
    // back as 633 * 15 = 9495 twips.
    EXPECT_EQ(m.GeometryTwips(), QRectF(0, 0, 12000, 9495)); // 9500 twips is 633.3 pixels
    EXPECT_FALSE(m.isMaximized());
    EXPECT_TRUE(m.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(m.TextoEstado(), QStringLiteral("Validação de Utilizador..."));
    EXPECT_FALSE(m.TextoData().isEmpty());
}

TEST_F(MainWindowTest, KeepsItsMinimumSize)
{
    // Stored sizes below the minimum of 9000 by 6000 twips are raised to it when the window loads,
    // and a later resize cannot take it below either.
    Store(QStringLiteral("MainWidth"), QStringLiteral("5000"));
    Store(QStringLiteral("MainHeight"), QStringLiteral("4000"));
    frmMain m;
    EXPECT_DOUBLE_EQ(m.GeometryTwips().width(), 9000);
    EXPECT_DOUBLE_EQ(m.GeometryTwips().height(), 6000);
    m.resize(10, 10);
    EXPECT_DOUBLE_EQ(m.GeometryTwips().width(), 9000);
}

TEST_F(MainWindowTest, SavesItsGeometryAndReadsItBack)
{
    {
        frmMain m;
        m.SetGeometryTwips(QRectF(300, 150, 13500, 9000));
        m.GuardarPosicao();
    }
    auto s = frmMain::OpenSettings();
    EXPECT_EQ(s->value(QStringLiteral("MainLeft")).toString(), QStringLiteral("300"));
    EXPECT_EQ(s->value(QStringLiteral("MainWidth")).toString(), QStringLiteral("13500"));
    // Win is written as "0" for this window, which was never maximised.
    EXPECT_EQ(s->value(QStringLiteral("Win")).toString(), QStringLiteral("0"));
    frmMain again;
    EXPECT_EQ(again.GeometryTwips(), QRectF(300, 150, 13500, 9000));
}

TEST_F(MainWindowTest, ADamagedStoredValueTakesTheDefault)
{
    // An unreadable number falls back to the default width of 12000, not to 0.
    Store(QStringLiteral("MainWidth"), QStringLiteral("abc"));
    frmMain m;
    EXPECT_DOUBLE_EQ(m.GeometryTwips().width(), 12000);
}

// A kiosk: shown, the window covers its screen whatever was stored, the status bar inside
// it, and it follows the screen's geometry with the screens it placed.
TEST_F(MainWindowTest, ShownItTakesTheWholeScreenAndFollowsIt)
{
    // The stored left edge of 1500 and size must be overridden once the window is shown, since it
    // then takes the screen's whole geometry.
    Store(QStringLiteral("MainLeft"), QStringLiteral("1500"));
    Store(QStringLiteral("MainWidth"), QStringLiteral("12000"));
    Store(QStringLiteral("MainHeight"), QStringLiteral("9500"));
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    QScreen *screen = m.screen();
    EXPECT_EQ(m.geometry(), screen->geometry());
    EXPECT_TRUE(m.rect().contains(m.EcrStatus()->geometry())) << "the status bar on the screen";
    EXPECT_EQ(m.EcrStatus()->geometry().bottom(), m.height() - 1);

    // screenOver is a separate top-level window placed over the panel's area; dialog is a child
    // dialog that is centred instead.
    QDialog screenOver(&m, Qt::Window);
    QDialog dialog(&m);
    dialog.resize(Twips::ToPixels(QSizeF(6000, 3000)));
    m.PosicionarForm(&screenOver);
    m.CentrarForm(&dialog);
    screenOver.show();
    dialog.show();
    for (const QRect &size : {QRect(0, 0, 1280, 1024), QRect(0, 0, 1024, 768)}) {
        // The signal is emitted by hand with two sizes, and after each the window, the status bar,
        // the placed window and the centred dialog must all have followed.
        emit screen->geometryChanged(size);
        EXPECT_EQ(m.geometry(), size);
        EXPECT_EQ(m.EcrStatus()->geometry().bottom(), size.height() - 1);
        const QRect area = Twips::ToPixels(m.Fundo()->AreaRect());
        // The window sits at the screen's origin, so the area in pixels needs no offset to give
        // the placed window's position.
        EXPECT_EQ(screenOver.pos(), area.topLeft()) << "the screen placed again over the panel";
        EXPECT_EQ(screenOver.size(), area.size());
        EXPECT_EQ(dialog.pos(),
                  Twips::ToPixels(frmMain::CenterIn(m.Fundo()->AreaRect(), m.GeometryTwips(),
                                                    Twips::FromPixels(dialog.frameGeometry().size()))));
    }
}

TEST_F(MainWindowTest, PosicionarFormCoversTheAreaAndHandsOverColours)
{
    frmMain m;
    m.SetGeometryTwips(QRectF(1500, 750, 12000, 9000));
    QDialog screen;
    screen.setProperty("ForeColor", 255);
    screen.setProperty("BackColor", 65535);
    m.PosicionarForm(&screen);
    const QRectF area = m.Fundo()->AreaRect();
    // The area is relative to the window, so the placed window is offset by the window's origin of
    // (1500, 750) twips.
    EXPECT_EQ(screen.pos(), Twips::ToPixels(area.translated(1500, 750)).topLeft());
    EXPECT_EQ(screen.size(), Twips::ToPixels(area.translated(1500, 750)).size());
    // The placed window's ForeColor property recolours the panel's border and base, and its
    // BackColor property becomes the panel's CorFundo.
    EXPECT_EQ(m.Fundo()->BorderColor(), 255);
    EXPECT_EQ(m.Fundo()->BackColor(), 255);
    EXPECT_EQ(m.Fundo()->CorFundo(), 65535);

    // After the window moved, placing again makes the screen follow.
    m.SetGeometryTwips(QRectF(3000, 750, 12000, 9000));
    m.PosicionarForm(&screen);
    // Moving the window by 1500 more twips and placing again moves the placed window with it, to
    // the area's 150 plus 3000, or 3150 twips.
    EXPECT_EQ(screen.pos().x(), Twips::ToPixels(area.left() + 3000));
}

TEST(CentrarForm, CentresWithTheDocumentedRounding)
{
    const QRectF area(150, 1310, 11700, 7665);
    const QRectF main(0, 0, 12000, 9125);
    // A dialog 1001 twips narrower than the area sits 500 twips from the area's left edge.
    const QPointF at = frmMain::CenterIn(area, main, QSizeF(11700 - 1001, 3000));
    EXPECT_DOUBLE_EQ(at.x(), 150 + 500);
    // The free height is 7665 - 3000 = 4665, and half of it, 2332.5, loses its fraction.
    EXPECT_DOUBLE_EQ(at.y(), 1310 + 2332); // 4665 / 2, fraction dropped
    // Wider than the area: overhangs both sides equally.
    EXPECT_DOUBLE_EQ(frmMain::CenterIn(area, main, QSizeF(12700, 3000)).x(), 150 - 500);
}

TEST(CentrarForm, ATallDialogEndsOnTheMainWindowsBottomEdge)
{
    const QRectF area(150, 1310, 11700, 7665);
    const QRectF main(600, 300, 12000, 9125);
    const QPointF at = frmMain::CenterIn(area, main, QSizeF(4000, 9000));
    // A dialog taller than the area ends on the main window's bottom edge, 300 + 9125 = 9425, so
    // its top is 425.
    EXPECT_DOUBLE_EQ(at.y() + 9000, 300 + 9125);
}

TEST_F(MainWindowTest, CentrarFormPlacesADialog)
{
    frmMain m;
    QDialog d;
    d.resize(Twips::ToPixels(QSizeF(6000, 3000)));
    m.CentrarForm(&d);
    const QPointF want = frmMain::CenterIn(m.Fundo()->AreaRect(), m.GeometryTwips(), QSizeF(6000, 3000));
    EXPECT_EQ(d.pos(), Twips::ToPixels(want));
}

TEST_F(MainWindowTest, ImageListsHoldEveryKeyTheScreensUse)
{
    frmMain m;
    // The counts pin the number of keys in each image list; every key in the two largest lists
    // must render to a non-null 32 by 32 pixmap.
    EXPECT_EQ(m.ImgMenus().Count(), 75);
    EXPECT_EQ(m.ImgMenusOFF().Count(), 10);
    EXPECT_EQ(m.ListaImgVistas().Count(), 5);
    EXPECT_EQ(m.ListaImgGlobal().Count(), 51);
    for (const QString &key : m.ImgMenus().Keys())
        EXPECT_FALSE(m.ImgMenus().Pixmap(key, QSize(32, 32)).isNull()) << key.toStdString();
    for (const QString &key : m.ListaImgGlobal().Keys())
        EXPECT_FALSE(m.ListaImgGlobal().Pixmap(key, QSize(32, 32)).isNull()) << key.toStdString();
    EXPECT_TRUE(m.ImgMenus().Contains(QStringLiteral("visto")));
}

TEST(TouchPictures, UnknownGlyphIsNull)
{
    EXPECT_TRUE(TouchPictures::Glyph(QStringLiteral("no-such-glyph")).isNull());
    EXPECT_FALSE(TouchPictures::Glyph(QStringLiteral("ok")).isNull());
}

// --- Mover --------------------------------------------------------------------------------------

struct StepCase
{
    const char *name;
    const char *text;
    int step;
};

class MoverStep : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(MoverStep, ReadsTheLeadingNumber)
{
    // The step is the number at the start of the text; zero, negatives, no number at all and an
    // overflowing exponent all give 1.
    EXPECT_EQ(Frm2004Move::StepFromText(QString::fromUtf8(GetParam().text)), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Texts, MoverStep,
                         ::testing::Values(StepCase {"fifty", "50", 50}, StepCase {"zero", "0", 1},
                                           StepCase {"negative", "-20", 1}, StepCase {"letters", "abc", 1},
                                           StepCase {"empty", "", 1}, StepCase {"leading_number", "30px", 30},
                                           StepCase {"overflow", "1E400", 1}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST_F(MainWindowTest, MoverMovesAndResizesTheWindow)
{
    frmMain m;
    m.SetGeometryTwips(QRectF(1500, 1500, 12000, 9000));
    Frm2004Move mover;
    // Obj names the window to act on; the mover changes only that window's geometry, in twips.
    mover.Obj = &m;
    mover.setStepText(QStringLiteral("150"));
    mover.Executa(QStringLiteral("UP"));
    EXPECT_DOUBLE_EQ(m.GeometryTwips().top(), 1350);
    mover.Executa(QStringLiteral("RIGHT"));
    EXPECT_DOUBLE_EQ(m.GeometryTwips().left(), 1650);
    mover.setResizeMode(true);
    // In resize mode UP takes the step off the height, 9000 - 150 = 8850, and RIGHT adds it to the
    // width, 12000 + 150 = 12150.
    mover.Executa(QStringLiteral("UP"));
    EXPECT_DOUBLE_EQ(m.GeometryTwips().height(), 8850);
    mover.Executa(QStringLiteral("RIGHT"));
    EXPECT_DOUBLE_EQ(m.GeometryTwips().width(), 12150);
    // Narrower than the minimum ends at the minimum.
    mover.setStepText(QStringLiteral("9000"));
    // 12150 - 9000 = 3150 is below the minimum width, so the width ends at 9000.
    mover.Executa(QStringLiteral("LEFT"));
    EXPECT_DOUBLE_EQ(m.GeometryTwips().width(), 9000);
    // VERT moves the window to the origin and keeps its size.
    mover.Executa(QStringLiteral("VERT"));
    EXPECT_EQ(m.GeometryTwips().topLeft(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(m.GeometryTwips().width(), 9000);
}

// Its window gone (closed while the mover was open), no button moves, resizes, maximises or
// shows anything: neither the mover nor the window it was opened over.
TEST(Mover, WithoutAWindowNothingHappens)
{
    QWidget over;
    over.setGeometry(100, 100, 400, 300);
    Frm2004Move mover(&over);
    {
        QWidget gone;
        // Obj is cleared when the window it names is destroyed, so the mover is left without a
        // window.
        mover.Obj = &gone;
    }
    ASSERT_TRUE(mover.Obj.isNull());
    const QRect overBefore = over.geometry();
    const QRect moverBefore = mover.geometry();
    mover.setStepText(QStringLiteral("300"));
    for (const bool resize : {false, true}) {
        mover.setResizeMode(resize);
        // Every tag is tried in both modes, and none of them may move, resize, maximise or show
        // either the mover or the window it was opened over.
        for (const char *tag : {"UP", "DOWN", "LEFT", "RIGHT", "VERT", "WIN"})
            mover.Executa(QString::fromLatin1(tag));
    }
    EXPECT_EQ(over.geometry(), overBefore);
    EXPECT_EQ(mover.geometry(), moverBefore);
    for (const QWidget *w : {static_cast<const QWidget *>(&over), static_cast<const QWidget *>(&mover)}) {
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(w->isMaximized());
    }
}

} // namespace
