/*
 * Holds the single scratch grid, created on first use by GrelhaLogo; CarregaTexto copies in a
 * layout only when FromText returns one.
 */
#include "GrelhaRascunho.h"

bool GrelhaRascunho::CarregaTexto(const QString &texto)
{
    auto l = GridLayout::FromText(texto);
    if (!l)
        return false;
    m_layout = *l;
    return true;
}

GrelhaRascunho &GrelhaLogo()
{
    static GrelhaRascunho grelha;
    return grelha;
}
