/*
 * Keeps one hidden, disabled host form on demand. A function-local QPointer holds it, Instancia()
 * builds the form when that pointer is empty, Descarrega() deletes it, and Carregado() reports
 * whether one exists.
 */
#include "frmLogo.h"

#include "platform/ui/OleColor.h"

#include <QLabel>
#include <QPointer>
#include <QTreeView>

namespace {

QPointer<frmLogo> &instancia()
{
    // A QPointer empties itself when the form is destroyed by any route, so the next Instancia()
    // builds a new one.
    static QPointer<frmLogo> form;
    return form;
}

} // namespace

frmLogo::frmLogo()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmLogo"));
    setAttribute(Qt::WA_DontShowOnScreen);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, OleColor::ToColor(OleColor::Rgb(128, 128, 128)));
    setPalette(p);
    setEnabled(false);

    m_grid = new QTreeView(this);
    m_grid->setObjectName(QStringLiteral("GridEX1"));
    m_grid->setVisible(false);
    m_titulo = new QLabel(QStringLiteral("Procedimentos Gerais"), this);
    m_titulo->setObjectName(QStringLiteral("LblTituloSombra"));
    setVisible(false);
}

frmLogo &frmLogo::Instancia()
{
    QPointer<frmLogo> &form = instancia();
    if (!form)
        form = new frmLogo;
    return *form;
}

void frmLogo::Descarrega()
{
    delete instancia().data();
}

bool frmLogo::Carregado()
{
    return !instancia().isNull();
}
