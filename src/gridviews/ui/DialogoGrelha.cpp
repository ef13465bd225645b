/*
 * Implements the shared base of the view dialogs: a modal tool window with touch-sized fonts and
 * style, builders for buttons, drop-downs, headings and button rows, and key handling that turns
 * Enter into Tab, Esc into Escape() and F1 into the dialog's help topic. Fields are fitted to
 * touch sizes once, on the first show, while the dialog is fitted to the screen area on every
 * show.
 */
#include "DialogoGrelha.h"

#include "base/MV2004RotinasBase.h"
#include "platform/grid/GridView.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchStyle.h"
#include "platform/ui/Twips.h"
#include "terminal/Principal.h"
#include "touch/ui/cls2004Keyboard.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

DialogoGrelha::DialogoGrelha(QWidget *parent, int topicoAjuda)
    : QDialog(parent)
    , m_topico(topicoAjuda)
{
    // Only the title and close hints are requested, so the window gets no minimise or maximise
    // buttons.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    QFont f = font();
    f.setPointSizeF(Twips::FontPoints(11));
    setFont(f);
    setStyleSheet(TouchStyleSheet());
}

TouchButton *DialogoGrelha::Botao(const QString &caption)
{
    auto *b = new TouchButton(caption, this);
    // 1500 by 700 twips, converted to pixels, is the smallest size a button can shrink to.
    b->setMinimumSize(Twips::ToPixels(1500), Twips::ToPixels(700));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

void DialogoGrelha::TouchCombo(QComboBox *combo)
{
    const int target = Twips::ToPixels(Twips::MinTouchTarget);
    combo->setMinimumHeight(target);
    // The popup rows get the same minimum height as the closed box, through a style sheet on its
    // view, so each choice is also a touch target.
    combo->view()->setStyleSheet(QStringLiteral("QAbstractItemView::item { min-height: %1px; }").arg(target));
}

void DialogoGrelha::EnterComoTab(QWidget *w)
{
    // The dialog filters this widget's events, so eventFilter sees its Return and Enter before the
    // widget does.
    w->installEventFilter(this);
}

bool DialogoGrelha::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A Tab press is typed in place of Enter, moving the focus on; returning true keeps
            // the Enter from the widget.
            cls2004Keyboard().PressKeyVK(cls2004Keyboard::VK_TAB);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DialogoGrelha::changeEvent(QEvent *event)
{
    // This runs on every activation, not only on show, so the general help file is made the
    // application's again whenever the dialog comes back to the front.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        DefineFicheiroAjudaAplicacao(FicheiroAjudaGeral);
    QDialog::changeEvent(event);
}

void DialogoGrelha::showEvent(QShowEvent *event)
{
    // m_ajustado limits FitTouchFields to the first show, while FitToArea runs on every show.
    if (!m_ajustado) {
        FitTouchFields(this);
        m_ajustado = true;
    }
    FitToArea(this);
    DefineFicheiroAjudaAplicacao(FicheiroAjudaGeral);
    QDialog::showEvent(event);
}

void DialogoGrelha::keyPressEvent(QKeyEvent *event)
{
    // F1 shows help only when a topic was given; with topic 0 it goes on to QDialog's handling.
    if (event->key() == Qt::Key_F1 && m_topico != 0) {
        QString ficheiro;
        MostraAjuda(this, m_topico, ficheiro);
        return;
    }
    // Escape is virtual, so a subclass can replace closing as cancelled.
    if (event->key() == Qt::Key_Escape) {
        Escape();
        return;
    }
    // Enter never closes a view dialog by its default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Handles Enter that reaches the dialog itself rather than a filtered widget, so QDialog
        // never sees it and cannot accept through the default button.
        cls2004Keyboard().PressKeyVK(cls2004Keyboard::VK_TAB);
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogoGrelha::Cabecalho(QBoxLayout *layout, const QString &texto)
{
    auto *heading = new QLabel(texto, this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
}

QList<TouchButton *> DialogoGrelha::Botoes(QBoxLayout *layout, const QStringList &captions, const QString &prefixo,
                                           const std::function<void(int)> &clique)
{
    auto *row = new QHBoxLayout;
    QList<TouchButton *> botoes;
    for (int i = 0; i < captions.size(); ++i) {
        TouchButton *b = Botao(captions.at(i));
        // Names are the prefix plus the index: prefix "Botao" gives Botao0, Botao1, Botao2.
        b->setObjectName(prefixo + QString::number(i));
        // i is captured by value, so each button reports its own position.
        connect(b, &TouchButton::clicked, this, [clique, i] { clique(i); });
        row->addWidget(b);
        botoes.append(b);
    }
    layout->addLayout(row);
    return botoes;
}

int DialogoGrelha::IndiceTitulo(const GridView *grid, const QString &caption)
{
    if (!grid)
        return 0;
    // The first match in index order wins; 0 is returned both for a missing grid and for no match.
    for (const GridColumnLayout *c : grid->CurrentLayout().InIndexOrder())
        if (c->caption == caption)
            return c->index;
    return 0;
}
