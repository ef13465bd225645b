// The production postings of entity kind 4 belong to the production side of the poster,
// which is not part of this build yet: until it is, a production line is refused with a
// clear text instead of being posted as something else. The production side replaces
// this file.

#include "clsMoveStock.h"

bool clsMoveStock::LancaEntradaProducao()
{
    m_MsgErro = QStringLiteral("Entrada de produção do produto [") + m_RefProduto
                + QStringLiteral("] não disponível neste posto.");
    return false;
}

bool clsMoveStock::LancaSaidaProducao()
{
    m_MsgErro = QStringLiteral("Saída para produção do produto [") + m_RefProduto
                + QStringLiteral("] não disponível neste posto.");
    return false;
}
