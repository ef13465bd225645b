/*
 * Runs the terminal's background window. The constructor styles the panel and the status bar, then
 * Carregar restores the stored geometry and fills the title and status texts. Screens placed with
 * PosicionarForm or CentrarForm are remembered as weak pointers in m_colocados, so OcupaEcra can
 * place them again whenever the window takes a new screen geometry; SegueEcra ties that to
 * whichever screen the window is on. Geometry is kept in twips and written by GuardarPosicao on
 * close and on a blocked window-manager close, or by the destructor when no earlier save happened.
 */
#include "frmMain.h"

#include "platform/system/QuitRequest.h"

#include "Frm2004Move.h"
#include "MVFrame3D.h"
#include "MVTitulo.h"
#include "TouchPictures.h"
#include "base/Cls2004DadosEmpresa.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/WindowManagerClose.h"
#include "platform/ui/Twips.h"
#include "base/RegionalSettings.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QLoggingCategory>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QWindow>

#include <cmath>

Q_LOGGING_CATEGORY(lcMain, "vorta.touch.main", QtWarningMsg)

namespace {

// Set by the constructor, and cleared by the destructor only while it still points at that
// instance.
frmMain *g_instance = nullptr;
// Empty selects the native per-user store; otherwise it names an INI file.
QString g_settingsFile;

// A stored value as a number; a value that is not one takes the default (and is logged),
// so that a damaged settings store cannot keep the terminal from starting.
double StoredNumber(QSettings &s, const QString &key, double def)
{
    // A missing key returns the default quietly; only a present but unusable value is logged.
    const QVariant v = s.value(key);
    if (!v.isValid())
        return def;
    bool ok = false;
    // Reading through toString accepts both a number written as text (as GuardarPosicao writes)
    // and a native number. For example, " 1200 " gives 1200, while "abc" fails and gives the
    // default; results that are not finite are refused as well.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) {
        qCWarning(lcMain) << "Setting" << key << "is not a number:" << v.toString();
        return def;
    }
    return d;
}

} // namespace

frmMain::frmMain(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_fundo(new MVFrame3D(this))
    , m_status(new QStatusBar(this))
    , m_statusData(new QLabel(m_status))
    , m_statusEstado(new QLabel(m_status))
    , m_imgMenus(TouchPictures::Menus())
    , m_imgMenusOff(TouchPictures::MenusOff())
    , m_imgVistas(TouchPictures::Vistas())
    , m_imgGlobal(TouchPictures::Global())
{
    // Set first, so Instance answers during the rest of construction.
    g_instance = this;
    setWindowTitle(QStringLiteral("VORTA"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::ToColor(0x0080FFFF));
    setPalette(pal);
    // The designed minimum in pixels; OcupaEcra may later lower it to fit a smaller screen.
    setMinimumSize(Twips::ToPixels(QSizeF(MinWidth, MinHeight)));

    // The main window's panel as designed.
    m_fundo->setBorderStyle(1);
    m_fundo->setTituloFechar(false);
    m_fundo->setTituloCorFundo(27865);
    QFont empresaFont = font();
    empresaFont.setPointSizeF(Twips::FontPoints(9));
    empresaFont.setBold(true);
    m_fundo->setEmpresaFont(empresaFont);
    m_fundo->setEmpresaForeColor(33023);
    QFont tituloFont(QStringLiteral("Arial"));
    tituloFont.setPointSizeF(Twips::FontPoints(13));
    tituloFont.setBold(true);
    m_fundo->setTituloFont(tituloFont);
    m_fundo->setTituloForeColor(8388608);
    m_fundo->setFundoCentrado(true);
    m_fundo->setBorderColor(16576);
    m_fundo->setFundo(true);
    m_fundo->setCorFundo(33023);
    m_fundo->ActualizaAspecto();
    // The program line takes the panel's title font and colour, as a loaded panel does.
    m_fundo->TituloBlock()->setProgramaFont(tituloFont);
    m_fundo->TituloBlock()->setProgramaCor(8388608);

    QFont statusFont = font();
    statusFont.setPointSizeF(Twips::FontPoints(11));
    statusFont.setBold(true);
    m_status->setFont(statusFont);
    m_status->setSizeGripEnabled(false);
    m_status->setAutoFillBackground(true);
    QPalette statusPal = m_status->palette();
    statusPal.setColor(QPalette::Window, QColor(38, 50, 66));
    statusPal.setColor(QPalette::WindowText, Qt::white);
    m_status->setPalette(statusPal);
    m_statusData->setPalette(statusPal);
    m_statusEstado->setPalette(statusPal);
    m_statusData->setMinimumWidth(Twips::ToPixels(1800));
    m_statusData->setAlignment(Qt::AlignCenter);
    m_status->addWidget(m_statusData);
    // Stretch 1 gives the state label all the width left over after the date label's minimum.
    m_status->addWidget(m_statusEstado, 1);
    m_status->setContentsMargins(4, 2, 4, 2);

    // The screens run as modal dialogs over this window, and Qt drops the window manager's
    // close of a window they block; closing it is a quit request all the same.
    OnBlockedWindowManagerClose(this, [this] {
        GuardarPosicao();
        QuitRequest::Request();
    });

    // Runs last, because it writes into the panel and status labels created above.
    Carregar();
}

frmMain::~frmMain()
{
    // m_saved is set by GuardarPosicao, so a window already saved by closeEvent or a blocked close
    // is not written a second time.
    if (!m_saved)
        GuardarPosicao();
    if (g_instance == this)
        g_instance = nullptr;
}

frmMain *frmMain::Instance()
{
    return g_instance;
}

void frmMain::SetSettingsFile(const QString &path)
{
    g_settingsFile = path;
}

std::unique_ptr<QSettings> frmMain::OpenSettings()
{
    std::unique_ptr<QSettings> s;
    if (g_settingsFile.isEmpty())
        s = std::make_unique<QSettings>(QStringLiteral("Marovell"), QStringLiteral("VORTA09"));
    else
        s = std::make_unique<QSettings>(g_settingsFile, QSettings::IniFormat);
    // Every key is read and written under this group.
    s->beginGroup(QStringLiteral("Settings"));
    return s;
}

void frmMain::Carregar()
{
    const auto s = OpenSettings();
    const double left = StoredNumber(*s, QStringLiteral("MainLeft"), 0);
    const double top = StoredNumber(*s, QStringLiteral("MainTop"), 0);
    const double width = StoredNumber(*s, QStringLiteral("MainWidth"), DefaultWidth);
    const double height = StoredNumber(*s, QStringLiteral("MainHeight"), DefaultHeight);
    // Defaults are position 0,0 and size 12000 by 9500 twips; the state defaults to 0.
    const int state = int(StoredNumber(*s, QStringLiteral("Win"), 0));
    // This is the stored geometry only; once shown, OcupaEcra replaces it with the whole screen.
    SetGeometryTwips(QRectF(left, top, width, height));
    // A terminal that opened minimised, without a title bar or task bar, could not be brought
    // back by touch: a stored minimised state opens normal.
    if (state == 2)
        setWindowState(Qt::WindowMaximized);

    // An empty title in the identity record falls back to the fixed title, and the build's version
    // is appended.
    const QString titulo = DadosEmpresa().AppTitulo().isEmpty() ? QStringLiteral("VORTA") : DadosEmpresa().AppTitulo();
    m_fundo->setEmpresa(QStringLiteral("Marovell"));
    m_fundo->setTituloTexto(titulo + QStringLiteral(" v") + QStringLiteral(VORTA_VERSION));
    // Shows a fixed placeholder date until a work date is given.
    MostraDataTrabalho(QDate(1900, 1, 1));
    MostraEstado(QStringLiteral("Validação de Utilizador..."));
    Redimensionar();
}

void frmMain::Activa()
{
    // Unlike Carregar, there is no fallback for an empty title and no version suffix.
    m_fundo->setEmpresa(DadosEmpresa().AppEmpresa());
    m_fundo->setTituloTexto(DadosEmpresa().AppTitulo());
}

QRectF frmMain::GeometryTwips() const
{
    // Top-left from pos() and size from size(), both converted to twips.
    return QRectF(Twips::FromPixels(pos()), Twips::FromPixels(size()));
}

void frmMain::SetGeometryTwips(const QRectF &twips)
{
    const QRect px = Twips::ToPixels(twips);
    move(px.topLeft());
    resize(px.size());
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Redimensionar();
}

void frmMain::Redimensionar()
{
    // A minimised window's size says nothing about the layout, so it is skipped.
    if (isMinimized())
        return;
    const QSize least = minimumSize();
    // Example: with a minimum of 600x400 px and a window of 500x450, the window is resized to
    // 600x450. That resize comes back through resizeEvent, so the layout below runs only once, at
    // a valid size.
    if (width() < least.width() || height() < least.height()) {
        resize(size().expandedTo(least));
        return; // the resize comes back here
    }
    m_fundo->setTituloVisible(true);
    // The status bar keeps its hinted height at the bottom and the panel takes the rest: at 768 px
    // high with a 24 px bar, the panel is 744 high and the bar sits at y 744.
    const int statusHeight = m_status->sizeHint().height();
    m_fundo->setGeometry(0, 0, width(), height() - statusHeight);
    m_status->setGeometry(0, height() - statusHeight, width(), statusHeight);
    m_fundo->Refresh();
    update();
}

void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // windowHandle exists once the window is shown, so the screen is hooked here and not in the
    // constructor.
    SegueEcra();
    if (QScreen *ecra = screen())
        OcupaEcra(ecra->geometry());
}

void frmMain::SegueEcra()
{
    QWindow *janela = windowHandle();
    // showEvent runs on every show; the flag makes the hookup happen once.
    if (!janela || m_segueEcra)
        return;
    m_segueEcra = true;
    // Drops the previous screen's geometryChanged connection first, so only the current screen
    // drives OcupaEcra. With a null screen it stays unconnected.
    const auto liga = [this](QScreen *ecra) {
        disconnect(m_geometriaEcra);
        if (!ecra)
            return;
        m_geometriaEcra = connect(ecra, &QScreen::geometryChanged, this, &frmMain::OcupaEcra);
        if (isVisible())
            OcupaEcra(ecra->geometry());
    };
    connect(janela, &QWindow::screenChanged, this, liga);
    // Connects to the screen the window is on now; the screenChanged connection above handles
    // later moves.
    liga(janela->screen());
}

void frmMain::OcupaEcra(const QRect &ecra)
{
    // An empty rectangle is ignored, so the window never collapses to nothing.
    if (ecra.isEmpty())
        return;
    // The designed smallest size gives way to a smaller screen (or a larger touch scale):
    // the screen's edge is the window's.
    const QSize minimo = Twips::ToPixels(QSizeF(MinWidth, MinHeight)).boundedTo(ecra.size());
    if (minimo != minimumSize())
        setMinimumSize(minimo);
    setGeometry(ecra);
    LayoutIfResized();
    // Iterates a copy because CentrarForm and PosicionarForm call Lembra, which prunes and edits
    // m_colocados.
    const QList<Colocado> colocados = m_colocados;
    for (const Colocado &c : colocados) {
        // Destroyed or hidden screens are skipped here; destroyed ones are dropped later, by
        // Lembra.
        if (!c.frm || !c.frm->isVisible())
            continue;
        if (c.centrado)
            CentrarForm(c.frm);
        else
            PosicionarForm(c.frm);
    }
}

void frmMain::Lembra(QWidget *frm, bool centrado)
{
    // Prunes destroyed screens. A screen placed again only updates its mode, so each screen has at
    // most one entry.
    m_colocados.removeIf([](const Colocado &c) { return !c.frm; });
    for (Colocado &c : m_colocados) {
        if (c.frm == frm) {
            c.centrado = centrado;
            return;
        }
    }
    m_colocados.append({frm, centrado});
}

void frmMain::LayoutIfResized()
{
    // A hidden window gets its resize events only when shown; the screens may be placed before.
    const int statusHeight = m_status->sizeHint().height();
    // Lays out again only when the panel does not already fill the space above the status bar.
    if (m_fundo->size() != QSize(width(), height() - statusHeight))
        Redimensionar();
}

QRectF frmMain::PlaceOver(const QRectF &area, const QPointF &mainPos)
{
    // Example: an area at (120, 600) with the window at (1500, 0) gives (1620, 600), in twips.
    return area.translated(mainPos);
}

QPointF frmMain::CenterIn(const QRectF &area, const QRectF &mainRect, const QSizeF &frmSize)
{
    // Rounded to a whole number (halves to even), then halved with the fraction dropped.
    const double h = std::trunc(std::nearbyint(area.width() - frmSize.width()) / 2);
    const double v = std::trunc(std::nearbyint(area.height() - frmSize.height()) / 2);
    double left = area.left() + mainRect.left() + h;
    double top = area.top() + mainRect.top() + v;
    // Example: a window with top 0 and height 6000, a dialog 2000 high and top 4500 give 6500 >
    // 6000, so top becomes 4000.
    if (top + frmSize.height() > mainRect.top() + mainRect.height())
        top = mainRect.top() + mainRect.height() - frmSize.height();
    return {left, top};
}

void frmMain::PosicionarForm(QWidget *frm)
{
    if (!frm)
        return;
    LayoutIfResized();
    // The screen is moved and resized to cover the panel's client area exactly, converted back to
    // pixels.
    const QRect px = Twips::ToPixels(PlaceOver(m_fundo->AreaRect(), Twips::FromPixels(pos())));
    frm->move(px.topLeft());
    frm->resize(px.size());
    EntregaCores(frm);
    // Remembered as not centred, so OcupaEcra repeats PosicionarForm for it.
    Lembra(frm, false);
}

void frmMain::CentrarForm(QWidget *frm)
{
    if (!frm)
        return;
    LayoutIfResized();
    // frameGeometry includes the dialog's window frame, so the whole dialog is centred, not only
    // its client area.
    const QPointF at = CenterIn(m_fundo->AreaRect(), GeometryTwips(), Twips::FromPixels(frm->frameGeometry().size()));
    frm->move(Twips::ToPixels(at));
    EntregaCores(frm);
    Lembra(frm, true);
}

qint32 frmMain::ScreenForeColor(const QWidget *frm)
{
    const QVariant v = frm->property("ForeColor");
    // A property value is narrowed to qint32; without the property, the palette colour is
    // converted to a stored colour value.
    return v.isValid() ? qint32(v.toLongLong()) : OleColor::FromColor(frm->palette().color(QPalette::WindowText));
}

qint32 frmMain::ScreenBackColor(const QWidget *frm)
{
    const QVariant v = frm->property("BackColor");
    return v.isValid() ? qint32(v.toLongLong()) : OleColor::FromColor(frm->palette().color(QPalette::Window));
}

void frmMain::EntregaCores(const QWidget *frm)
{
    const qint32 fore = ScreenForeColor(frm);
    m_fundo->setBorderColor(fore);
    // The screen's fore colour becomes both the panel's border and back colour, and its back
    // colour fills the panel's background.
    m_fundo->setBackColor(fore);
    m_fundo->setCorFundo(ScreenBackColor(frm));
}

void frmMain::MoverForm()
{
    Frm2004Move mover(this);
    // The mover acts on this window, and exec blocks until it closes.
    mover.Obj = this;
    mover.exec();
}

void frmMain::MostraDataTrabalho(const QDate &date)
{
    m_statusData->setText(RegionalSettings::Current().Date(date));
}

void frmMain::MostraEstado(const QString &text)
{
    m_statusEstado->setText(text);
}

QString frmMain::TextoData() const
{
    // Returns the text shown, not a date.
    return m_statusData->text();
}

QString frmMain::TextoEstado() const
{
    return m_statusEstado->text();
}

void frmMain::GuardarPosicao()
{
    const auto s = OpenSettings();
    const QRectF g = GeometryTwips();
    // Values are rounded to whole twips and stored as text, which StoredNumber reads back.
    s->setValue(QStringLiteral("MainLeft"), QString::number(std::lround(g.left())));
    s->setValue(QStringLiteral("MainTop"), QString::number(std::lround(g.top())));
    s->setValue(QStringLiteral("MainWidth"), QString::number(std::lround(g.width())));
    s->setValue(QStringLiteral("MainHeight"), QString::number(std::lround(g.height())));
    // 1 minimised, 2 maximised, 0 otherwise; Carregar reads this value back.
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    s->setValue(QStringLiteral("Win"), QString::number(state));
    // sync writes the store at once, so a quit that follows soon after keeps the geometry.
    s->sync();
    m_saved = true;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Saved on every close, before the base handling and before any quit request.
    GuardarPosicao();
    QWidget::closeEvent(event);
    // Closed by the operator or the window system (not by the start-up at its end): the
    // program is being asked to end, whatever screen is open over the window.
    if (event->spontaneous())
        QuitRequest::Request();
}
