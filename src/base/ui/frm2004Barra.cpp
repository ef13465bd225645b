/*
 * Builds a fixed-size tool window that holds one progress bar. On its first showing, it applies
 * myCaption and centres itself on its owner's frame. m_loaded makes Carregar run only once, so
 * later showings keep the window where it was.
 */
#include "frm2004Barra.h"

#include "platform/ui/Twips.h"

#include <QProgressBar>

frm2004Barra::frm2004Barra(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_barra(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("Processamento de Comissões"));
    setFixedSize(Twips::ToPixels(QSizeF(5940, 495)));
    m_barra->setGeometry(Twips::ToPixels(QRectF(240, 60, 5565, 285)));
    m_barra->setTextVisible(false);
}

void frm2004Barra::Carregar()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // A caption of blanks only keeps the title set in the constructor.
    if (!myCaption.trimmed().isEmpty())
        setWindowTitle(myCaption);
    if (QWidget *owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        move(o.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void frm2004Barra::showEvent(QShowEvent *event)
{
    Carregar();
    QDialog::showEvent(event);
}
