/*
 * Collects one number from the operator, typed on the on-screen keypad or on a physical keyboard.
 * The constructor lays out the title, display and keypad from design twips and connects the
 * keypad's signals. The first show runs Carregar, which applies the caller's input fields. Each
 * keystroke goes through Caracter or KeyDown: these edit a copy of m_texto through
 * NumericEntryText and store it with SetTexto only when the key is accepted, which also refreshes
 * the display. Each of the four endings fills the output fields and sets m_ending before the
 * dialog hides.
 */
#include "frmPedidoNum.h"

#include "MVTecladoNumCtrl.h"
#include "MVViewValor.h"
#include "frmMain.h"

#include "base/MV2004RotinasBase.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "touch/NumericEntryText.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {

// Shared by the title's background and the keypad's special-key background, so the two always
// match.
constexpr qint32 SystemDesktop = OleColor::System(1);

// Returns a bold copy of the base font whose size is passed through Twips::FontPoints rather than
// set as given.
QFont boldFont(const QFont &base, double points)
{
    QFont f = base;
    f.setBold(true);
    f.setPointSizeF(Twips::FontPoints(points));
    return f;
}

} // namespace

frmPedidoNum::frmPedidoNum(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_titulo(new QLabel(this))
    , m_visor(new MVViewValor(this))
    , m_teclado(new MVTecladoNumCtrl(this))
{
    setModal(true);
    // A fixed size from the design twips, so the operator cannot resize the dialog.
    setFixedSize(Twips::ToPixels(QSizeF(DesignWidth, DesignHeight)));

    m_titulo->setGeometry(Twips::ToPixels(QRectF(60, 30, 3705, 465)));
    m_titulo->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setFont(boldFont(font(), 13.5));
    m_titulo->setAutoFillBackground(true);
    QPalette pt = m_titulo->palette();
    pt.setColor(QPalette::Window, OleColor::ToColor(SystemDesktop));
    pt.setColor(QPalette::WindowText, OleColor::ToColor(OleColor::WindowBackground));
    m_titulo->setPalette(pt);

    m_visor->setGeometry(Twips::ToPixels(QRectF(60, 540, 3675, 705)));
    m_visor->setValorFont(boldFont(font(), 24));
    // The value's own label is hidden because the title above already names what is asked.
    m_visor->setEtiquetaVisible(false);

    m_teclado->move(Twips::ToPixels(QPointF(60, 1290)));
    m_teclado->setFont(boldFont(font(), 18));
    m_teclado->setEscape(true);

    connect(m_teclado, &MVTecladoNumCtrl::OnCaracter, this, &frmPedidoNum::Caracter);
    // The lambda drops the second signal argument, since KeyDown needs only the key code.
    connect(m_teclado, &MVTecladoNumCtrl::OnKeyDown, this, [this](qint32 keyCode, qint16) { KeyDown(keyCode); });
    connect(m_teclado, &MVTecladoNumCtrl::OnReturn, this, &frmPedidoNum::Enter);
    connect(m_teclado, &MVTecladoNumCtrl::OnAnula, this, &frmPedidoNum::Anula);
    connect(m_teclado, &MVTecladoNumCtrl::OnExecuta, this, &frmPedidoNum::Feito);
    connect(m_teclado, &MVTecladoNumCtrl::OnEscape, this, &frmPedidoNum::Sair);
}

void frmPedidoNum::showEvent(QShowEvent *event)
{
    // Carregar runs only on the first show, so the input fields must be set before the first exec;
    // showing the dialog again keeps the typed text and does not reload the fields.
    if (!m_loaded) {
        m_loaded = true;
        Carregar();
    }
    QDialog::showEvent(event);
}

void frmPedidoNum::Carregar()
{
    m_titulo->setText(Titulo);
    // With no main window the dialog stays where Qt places it.
    if (frmMain *main = frmMain::Instance())
        main->CentrarForm(this);
    // Without UsoDecimal the display uses "##0" and shows whole numbers only.
    m_visor->setValorFormat(UsoDecimal ? FormatoQuantidade : QStringLiteral("##0"));
    SetTexto(ValorIN);
    // A copy of the input field, so the first keystroke can end replace mode without changing
    // SubstituiValorIN.
    m_substitui = SubstituiValorIN;
    m_teclado->setAnula(TeclaAnula);
    m_teclado->setExecuta(TeclaFeito);
    m_teclado->setTextoAnula(QStringLiteral("Anula"));
    m_teclado->setTextoExecuta(QStringLiteral("Feito"));
    m_teclado->setOperadores(false);
    m_teclado->setBackColor(OleColor::FromColor(palette().color(QPalette::Window)));
    m_teclado->setEspecialFundo(SystemDesktop);
    m_teclado->setEspecialSimbPretos(false);
    m_teclado->setLetraFundo(OleColor::WindowBackground);
    m_teclado->setLetraCor(OleColor::WindowText);
}

void frmPedidoNum::SetTexto(const QString &text)
{
    // m_texto keeps the text exactly as typed, while the display receives only the number read
    // from it.
    m_texto = text;
    double value = 0;
    try {
        value = TextoParaValor(text).toDouble();
    } catch (...) {
        // A starting text beyond the currency range (say "1E400") reads as no number.
        value = 0;
    }
    m_visor->setValor(value);
}

void frmPedidoNum::Caracter(const QString &key)
{
    // In replace mode the edit starts from empty text: with ValorIN "12", typing "3" gives "3"
    // rather than "123".
    QString text = m_substitui ? QString() : m_texto;
    // Replace mode ends at the first keystroke, even when NumericEntryText refuses that key.
    m_substitui = false;
    // Type edits the copy and reports whether it accepted the key; a refused key leaves m_texto
    // and the display as they were.
    if (NumericEntryText::Type(text, key, UsoDecimal))
        SetTexto(text);
}

void frmPedidoNum::KeyDown(qint32 keyCode)
{
    // Any edit key ends replace mode, so backspace edits the shown value instead of clearing it.
    m_substitui = false;
    QString text = m_texto;
    if (NumericEntryText::KeyDown(text, keyCode))
        SetTexto(text);
}

void frmPedidoNum::Enter()
{
    Valido = true;
    // The result comes from the display's value, not from parsing the typed text again.
    ValorOUT = Currency(m_visor->valor());
    m_ending = true;
    accept();
}

void frmPedidoNum::Anula()
{
    Valido = true;
    // Anula and Feito both return 0, so callers tell them apart by AnularValor and FeitoValor.
    ValorOUT = Currency();
    FeitoValor = false;
    AnularValor = true;
    m_ending = true;
    accept();
}

void frmPedidoNum::Feito()
{
    Valido = true;
    ValorOUT = Currency();
    FeitoValor = true;
    AnularValor = false;
    m_ending = true;
    accept();
}

void frmPedidoNum::Sair()
{
    // ValorOUT and the two flags keep whatever they held before.
    Valido = false;
    m_ending = true;
    reject();
}

void frmPedidoNum::keyPressEvent(QKeyEvent *event)
{
    // A keyboard on the terminal types like the keypad; nothing else closes the dialog.
    const int key = event->key();
    const QString text = event->text();
    // Key_Enter is the numeric-pad key. Digits are limited to ASCII because isDigit also accepts
    // other scripts' digits. Both "." and "," type ".", so either decimal key works.
    if (key == Qt::Key_Escape)
        Sair();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Enter();
    else if (key == Qt::Key_Backspace)
        KeyDown(NumericEntryText::KeyBackspace);
    else if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128)
        Caracter(text);
    else if (text == QLatin1String(".") || text == QLatin1String(","))
        Caracter(QStringLiteral("."));
    else
        event->ignore();
}

void frmPedidoNum::closeEvent(QCloseEvent *event)
{
    // A close request from the window system is the operator leaving: Escape.
    if (!m_ending)
        Valido = false;
    QDialog::closeEvent(event);
}

void frmPedidoNum::paintEvent(QPaintEvent *event)
{
    // The base paints first, so the edge is drawn on top of it.
    QDialog::paintEvent(event);
    // The window has no frame of its own; a dark edge sets it off from the screen behind.
    QPainter p(this);
    // A 2-pixel pen is centred on the path, and the 1-pixel inset keeps the whole stroke inside
    // the widget.
    p.setPen(QPen(palette().color(QPalette::Shadow), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}
