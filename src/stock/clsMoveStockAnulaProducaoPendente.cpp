// The undo of production issues and receipts belongs to the production side of the poster,
// which is not part of this build yet: until it is, such a ledger row is refused with a
// clear text instead of being taken back as something else. The production side replaces
// this file.

#include "clsMoveStock.h"

bool clsMoveStock::AnulaSaidaProducao()
{
    m_MsgErro = QStringLiteral("Anulação da saída para produção do produto [") + m_RefProduto
                + QStringLiteral("] não disponível neste posto.");
    return false;
}

bool clsMoveStock::AnulaEntradaProducao()
{
    m_MsgErro = QStringLiteral("Anulação da entrada de produção do produto [") + m_RefProduto
                + QStringLiteral("] não disponível neste posto.");
    return false;
}
