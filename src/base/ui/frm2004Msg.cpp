/*
 * Builds the error dialog as a fixed-size window holding a two-page tab widget and a button row.
 * The first page has the stop picture, the message and an advice line; the second has the error
 * number and a yellow-backed description. An optional TERMINAR sits on the left and the default OK
 * on the right. Both buttons accept the dialog and differ only in the m_bSair they leave behind.
 * Mostra builds one box on the stack, runs it modally and reads bSair once exec returns.
 */
#include "frm2004Msg.h"

#include "MessageBoxLook.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/TouchStyle.h"
#include "platform/ui/Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Sizes are in twips and become pixels through Twips::ToPixels where they are applied. Because the
// window's size is fixed, the pages must fit inside it, so long texts scroll rather than grow the
// window.
constexpr QSizeF WindowSize {9600, 6600};
constexpr QSizeF ButtonSize {2400, 900};
constexpr double PictureSide = 720;

// The font is taken by value, so the caller's font is left untouched; the size in points goes
// through Twips::FontPoints before it is set.
QFont sized(QFont f, double points, bool bold)
{
    f.setPointSizeF(Twips::FontPoints(points));
    f.setBold(bold);
    return f;
}

// The box is read-only but still selectable, so the operator can copy a message or description.
// Its vertical bar is always on, so a text longer than the fixed window visibly scrolls.
QPlainTextEdit *readOnlyText(const QString &name, const QString &text)
{
    auto *t = new QPlainTextEdit(text);
    TouchScrollBars(t);
    t->setObjectName(name);
    t->setReadOnly(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return t;
}

// Every big button gets the same fixed size, so it does not widen for a longer caption.
QPushButton *bigButton(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    b->setFixedSize(Twips::ToPixels(ButtonSize));
    b->setFont(sized(b->font(), MessageBoxLook::ButtonPoints, true));
    return b;
}

} // namespace

// CustomizeWindowHint with only the title and close hints leaves the title bar with a close button
// and no minimise or maximise buttons.
frm2004Msg::frm2004Msg(const QString &mensagem, int numero, const QString &descricao, bool comTerminar, QWidget *owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                  Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frm2004Msg"));
    setWindowTitle(QStringLiteral("Ocorrência/Anomalia"));
    MessageBoxLook::Apply(this);
    // The page tabs and the text boxes' scroll bars a gloved finger's size.
    setStyleSheet(TouchStyleSheet());
    setFixedSize(Twips::ToPixels(WindowSize));

    const int gap = Twips::ToPixels(120);
    const QFont text = sized(font(), MessageBoxLook::MessagePoints, false);

    m_paginas = new QTabWidget;
    m_paginas->setObjectName(QStringLiteral("Paginas"));
    m_paginas->setFont(sized(font(), MessageBoxLook::ButtonPoints, false));

    // Page "Ocorrência": picture, message, the line that tells the operator what to do.
    auto *ocorrencia = new QWidget;
    auto *picture = new QLabel;
    const int side = Twips::ToPixels(PictureSide);
    // The error box always shows the stop sign, whatever the message.
    picture->setPixmap(MessageBoxLook::SignPicture(MessageBoxLook::Sign::Stop).pixmap(side, side));
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblMsg = readOnlyText(QStringLiteral("lblMsg"), mensagem);
    m_lblMsg->setFont(text);
    auto *contacte = new QLabel(QStringLiteral("Contacte o administrador ou os seus serviços técnicos"));
    contacte->setFont(sized(font(), MessageBoxLook::MessagePoints, true));
    contacte->setWordWrap(true);
    auto *top = new QHBoxLayout;
    top->setSpacing(gap);
    top->addWidget(picture);
    // Stretch factor 1 gives the message all the width the picture leaves.
    top->addWidget(m_lblMsg, 1);
    auto *page1 = new QVBoxLayout(ocorrencia);
    page1->setContentsMargins(gap, gap, gap, gap);
    page1->setSpacing(gap);
    page1->addLayout(top, 1);
    page1->addWidget(contacte);
    m_paginas->addTab(ocorrencia, QStringLiteral("Ocorrência"));

    // Page "Informação de Sistema": the number and the description of the error.
    auto *sistema = new QWidget;
    auto *erroN = new QLabel(QStringLiteral(" Erro Nº :"));
    erroN->setFont(text);
    // The number is shown in decimal, for example 3021 as "3021". It is made selectable so it can
    // be copied.
    m_lblnerr = new QLabel(QString::number(numero));
    m_lblnerr->setObjectName(QStringLiteral("lblnerr"));
    m_lblnerr->setAlignment(Qt::AlignCenter);
    m_lblnerr->setFont(sized(font(), MessageBoxLook::MessagePoints, true));
    m_lblnerr->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblSys = readOnlyText(QStringLiteral("lblSys"), descricao);
    m_lblSys->setFont(sized(font(), MessageBoxLook::MessagePoints, true));
    // QPalette::Base is the text area's background, so only the description box turns yellow.
    QPalette yellow = m_lblSys->palette();
    yellow.setColor(QPalette::Base, MessageBoxLook::LightYellow);
    m_lblSys->setPalette(yellow);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(erroN);
    numberRow->addWidget(m_lblnerr, 1);
    auto *page2 = new QVBoxLayout(sistema);
    page2->setContentsMargins(gap, gap, gap, gap);
    page2->setSpacing(gap);
    page2->addLayout(numberRow);
    page2->addWidget(m_lblSys, 1);
    m_paginas->addTab(sistema, QStringLiteral("Informação de Sistema"));

    m_btExit = bigButton(QStringLiteral("BTExit"), QStringLiteral("TERMINAR"));
    // If auto-default were on, TERMINAR would become the Enter button whenever it had the focus.
    // With it off, Enter always goes to OK, which leaves m_bSair false.
    m_btExit->setAutoDefault(false);
    // When comTerminar is false the button is hidden, and the stretch still keeps OK on the right.
    m_btExit->setVisible(comTerminar);
    m_okButton = bigButton(QStringLiteral("OKButton"), QStringLiteral("OK"));
    m_okButton->setDefault(true);
    // Esc and the close button reject without touching m_bSair, so only this lambda ever sets it
    // true.
    connect(m_btExit, &QPushButton::clicked, this, [this] {
        m_bSair = true;
        accept();
    });
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        m_bSair = false;
        accept();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btExit);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);
    layout->addWidget(m_paginas, 1);
    layout->addLayout(buttons);
    // OK starts with the focus, matching it being the default button.
    m_okButton->setFocus();
}

bool frm2004Msg::Mostra(const QString &mensagem, int numero, const QString &descricao, bool comTerminar, QWidget *owner)
{
    // The box lives only for this call, so bSair is read before it is destroyed at the end of the
    // function.
    frm2004Msg box(mensagem, numero, descricao, comTerminar, owner);
    box.exec();
    return box.bSair();
}
