#include "TecladoCampo.h"

#include "MVTecladoIncCtrl.h"
#include "cls2004Keyboard.h"

#include "base/GuardaHandler.h"
#include "platform/ui/Twips.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

// The keyboard's characters are typed into the field `alvo` names; none, nothing is typed.
template<typename Alvo>
void TeclaCaracteres(MVTecladoIncCtrl *teclado, Alvo alvo)
{
    QObject::connect(teclado, &MVTecladoIncCtrl::OnCaracter, teclado, [alvo](const QString &c) {
        GuardaHandler(QStringLiteral("TECLADO"), [&] {
            if (alvo())
                TecladoVirtual().PressString(c, true);
        });
    });
}

} // namespace

QSizeF TamanhoTeclado()
{
    return MVTecladoIncCtrl::OuterSize(QSizeF(60, 60));
}

MVTecladoIncCtrl *TecladoParaCampos(QWidget *parent, const QList<QLineEdit *> &campos, std::function<void()> aoEnter)
{
    auto *teclado = new MVTecladoIncCtrl(parent);
    teclado->setObjectName(QStringLiteral("Teclado"));
    teclado->setNumerico(false);
    teclado->ConfiguraBotoes();
    teclado->setFixedSize(Twips::ToPixels(TamanhoTeclado()));
    if (campos.isEmpty())
        return teclado;
    // The keys never take the focus: the field last touched keeps being the one typed into,
    // also after a touch on a list or a key elsewhere in the dialog.
    auto actual = std::make_shared<QPointer<QLineEdit>>(campos.first());
    QObject::connect(qApp, &QApplication::focusChanged, teclado, [actual, campos](QWidget *, QWidget *agora) {
        if (auto *campo = qobject_cast<QLineEdit *>(agora); campo && campos.contains(campo))
            *actual = campo;
    });
    const auto foco = [actual]() -> QLineEdit * {
        QLineEdit *campo = *actual;
        if (campo && !campo->hasFocus())
            campo->setFocus(Qt::OtherFocusReason);
        return campo;
    };
    TeclaCaracteres(teclado, foco);
    QObject::connect(teclado, &MVTecladoIncCtrl::OnKeyDown, teclado, [foco, aoEnter](int keyCode, int) {
        GuardaHandler(QStringLiteral("TECLADO"), [&] {
            if (!foco())
                return;
            // The keyboard's ENTER confirms, once (it also tells OnReturn).
            if (keyCode == cls2004Keyboard::VK_RETURN && aoEnter)
                aoEnter();
            else
                TecladoVirtual().PressKeyVK(keyCode);
        });
    });
    QObject::connect(teclado, &MVTecladoIncCtrl::OnAnula, teclado, [foco] {
        if (QLineEdit *campo = foco())
            campo->clear();
    });
    if (aoEnter)
        for (QLineEdit *campo : campos)
            QObject::connect(campo, &QLineEdit::returnPressed, teclado, [aoEnter] { aoEnter(); });
    return teclado;
}

namespace {

// A field the floating keyboard types into: a text field or text area of `janela` that takes
// typing (a touch on an area lands on its viewport), not the field of a spin box or a combo box
// (those have pads of their own).
QWidget *CampoDeTexto(QWidget *janela, QWidget *w)
{
    if (!w || !w->isEnabled() || !janela->isAncestorOf(w))
        return nullptr;
    if (auto *linha = qobject_cast<QLineEdit *>(w)) {
        if (linha->isReadOnly() || qobject_cast<QAbstractSpinBox *>(w->parentWidget()) ||
            qobject_cast<QComboBox *>(w->parentWidget()))
            return nullptr;
        return linha;
    }
    QWidget *area = w;
    if (auto *dono = qobject_cast<QAbstractScrollArea *>(w->parentWidget()); dono && dono->viewport() == w)
        area = dono;
    if (auto *p = qobject_cast<QPlainTextEdit *>(area))
        return p->isReadOnly() ? nullptr : p;
    if (auto *t = qobject_cast<QTextEdit *>(area))
        return t->isReadOnly() ? nullptr : t;
    return nullptr;
}

// Shows the keyboard over its window, under the field where there is room, else over it, so
// that the text typed stays in sight; a text area too tall for either has it at the window's
// foot, over the area's lower lines.
void MostraJunto(MVTecladoIncCtrl *teclado, QWidget *janela, const QWidget *campo)
{
    const QRect r(campo->mapTo(janela, QPoint(0, 0)), campo->size());
    const int margem = Twips::ToPixels(60);
    const int x = std::max(0, (janela->width() - teclado->width()) / 2);
    const int fundo = std::max(0, janela->height() - teclado->height() - margem);
    int y = fundo;
    if (y < r.bottom() + margem && r.top() - teclado->height() - margem >= 0)
        y = r.top() - teclado->height() - margem;
    teclado->move(x, y);
    teclado->show();
    teclado->raise();
}

// Watches the touches on the window's text fields; a tap on a field brings the keyboard up.
class ToqueCampos : public QObject
{
public:
    ToqueCampos(MVTecladoIncCtrl *teclado, QWidget *janela)
        : QObject(teclado)
        , m_teclado(teclado)
        , m_janela(janela)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType())
            if (QWidget *campo = CampoDeTexto(m_janela, static_cast<QWidget *>(watched)))
                MostraJunto(m_teclado, m_janela, campo);
        return false;
    }

private:
    MVTecladoIncCtrl *m_teclado;
    QWidget *m_janela;
};

} // namespace

MVTecladoIncCtrl *TecladoAoToque(QWidget *janela)
{
    auto *teclado = TecladoParaCampos(janela, {});
    teclado->setAutoFillBackground(true);
    teclado->hide();
    qApp->installEventFilter(new ToqueCampos(teclado, janela));
    const auto campo = [janela] { return CampoDeTexto(janela, QApplication::focusWidget()); };
    QObject::connect(qApp, &QApplication::focusChanged, teclado, [teclado, janela](QWidget *antes, QWidget *agora) {
        if (!agora || !janela->isAncestorOf(agora) || teclado->isAncestorOf(agora))
            return;
        if (QWidget *novo = CampoDeTexto(janela, agora)) {
            // A cell editor opened by a touch on its table takes the focus from the table.
            if (antes && !CampoDeTexto(janela, antes) && antes->isAncestorOf(novo))
                MostraJunto(teclado, janela, novo);
            return;
        }
        teclado->hide();
    });
    TeclaCaracteres(teclado, campo);
    QObject::connect(teclado, &MVTecladoIncCtrl::OnKeyDown, teclado, [teclado, campo](int keyCode, int) {
        GuardaHandler(QStringLiteral("TECLADO"), [&] {
            QWidget *c = campo();
            if (!c)
                return;
            TecladoVirtual().PressKeyVK(keyCode);
            // In a text area ENTER starts a new line and the typing goes on.
            if (keyCode == cls2004Keyboard::VK_RETURN && qobject_cast<QLineEdit *>(c))
                teclado->hide();
        });
    });
    // The clearing key empties a field; a text area (a listing's script) is never wiped by one
    // touch.
    QObject::connect(teclado, &MVTecladoIncCtrl::OnAnula, teclado, [campo] {
        if (auto *c = qobject_cast<QLineEdit *>(campo()))
            c->clear();
    });
    QObject::connect(teclado, &MVTecladoIncCtrl::OnHide, teclado, &QWidget::hide);
    // A touch on a tab takes no focus: another page puts the keyboard away by itself.
    for (QTabWidget *paginas : janela->findChildren<QTabWidget *>())
        QObject::connect(paginas, &QTabWidget::currentChanged, teclado, &QWidget::hide);
    return teclado;
}
