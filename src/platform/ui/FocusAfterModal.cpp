#include "FocusAfterModal.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QWidget>
#include <QWindow>

Q_LOGGING_CATEGORY(lcFocusAfterModal, "vorta.ui.focus", QtWarningMsg)

namespace {

class FocusAfterModal : public QObject
{
protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::Hide)
            return false;
        const auto *closed = qobject_cast<QWidget *>(receiver);
        if (!closed || !closed->isWindow() || closed->windowModality() == Qt::NonModal)
            return false;
        // Focus the closed window did not hold (a window manager's choice, another
        // program's window) is left where it is.
        const QWindow *focused = QGuiApplication::focusWindow();
        if (focused && focused != closed->windowHandle())
            return false;
        // Qt has taken the closed window off its modal list before it hides it.
        QWidget *beneath = QApplication::activeModalWidget();
        if (!beneath && closed->parentWidget())
            beneath = closed->parentWidget()->window();
        if (!beneath || beneath == closed || !beneath->isVisible() ||
            beneath->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            return false;
        // Asked now, before any later touch reaches the X server: the focus it gives comes
        // back ahead of that touch.
        qCInfo(lcFocusAfterModal) << closed->metaObject()->className() << "closed: keyboard to"
                                  << beneath->metaObject()->className();
        beneath->activateWindow();
        return false;
    }
};

} // namespace

void ReturnFocusAfterModalWindows()
{
    static auto *filter = new FocusAfterModal;
    qApp->installEventFilter(filter);
}
