/*
 * At each statement start, puts a busy overlay over the modal or active window unless one is
 * already up for the current burst. A zero-delay timer, which fires when the event loop resumes,
 * hides and deletes it.
 */
#include "EsperaServidor.h"

#include "MVFundoStar.h"

#include <QApplication>
#include <QTimer>

EsperaServidor::~EsperaServidor()
{
    // The QPointer is null once the overlay has been deleted, and deleting null does nothing.
    delete m_overlay.data();
}

void EsperaServidor::StatementStarting()
{
    // Later statements of the same burst find the overlay already up. Without a QApplication, such
    // as in a console run, nothing is shown.
    if (m_overlay || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QWidget *frente = QApplication::activeModalWidget();
    if (!frente)
        frente = QApplication::activeWindow();
    if (!frente || !frente->isVisible())
        return;
    auto *overlay = new MVFundoStar(frente);
    overlay->setBackStyle(0);
    overlay->setMensagemWidth(4200);
    overlay->setMensagem(Texto());
    overlay->setMensagemVisible(true);
    overlay->setBarraVisible(false);
    overlay->setGeometry(frente->rect());
    overlay->show();
    overlay->raise();
    // Paints now, because the thread is about to block and no paint event would be delivered.
    overlay->Refresh();
    m_overlay = overlay;
    // The burst is over once the event loop runs again.
    QTimer::singleShot(0, overlay, [this, overlay] {
        // The pointer is cleared only when it still names this overlay.
        if (m_overlay == overlay)
            m_overlay.clear();
        overlay->hide();
        overlay->deleteLater();
    });
}
