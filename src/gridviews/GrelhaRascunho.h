#pragma once

#include "platform/grid/GridLayout.h"

// The shared scratch grid through which layout strings and layout files are read (the
// hidden grid of the logo form): a layout value that each user loads before reading it.
// Loading a text that is not a layout of ours leaves it as it was and answers false.
// User-interface thread only.
class GrelhaRascunho
{
public:
    bool CarregaTexto(const QString &texto);
    QString TextoLayout() const { return m_layout.ToText(); }
    const GridLayout &Layout() const { return m_layout; }
    GridLayout &Layout() { return m_layout; }

private:
    GridLayout m_layout;
};

// The one scratch grid of the run.
GrelhaRascunho &GrelhaLogo();
