#include "TecladoCampo.h"

#include "MVTecladoIncCtrl.h"
#include "cls2004Keyboard.h"

#include "base/GuardaHandler.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <memory>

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
    QObject::connect(teclado, &MVTecladoIncCtrl::OnCaracter, teclado, [foco](const QString &c) {
        GuardaHandler(QStringLiteral("TECLADO"), [&] {
            if (foco())
                TecladoVirtual().PressString(c, true);
        });
    });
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
