/*
 * Implements the listing values: one bounds-checked helper serves both caption arrays, and a
 * function-local static provides the single instance.
 */
#include "cls2004ListaCfg.h"

#include "platform/system/Clock.h"
#include "platform/system/RuntimeError.h"

namespace {

template<std::size_t N>
QString &elemento(std::array<QString, N> &a, qint32 i)
{
    // Negatives are rejected before the cast to size_t on the next line. For example, ProdutoSt(5)
    // throws because N is 5.
    if (i < 0 || i >= qint32(N))
        throw RuntimeError(9, QStringLiteral("Subscript out of range"));
    return a[std::size_t(i)];
}

} // namespace

cls2004ListaCfg::cls2004ListaCfg()
{
    const QDate hoje = Clock::Today();
    m_anoActual = QString::number(hoje.year());
    m_mesActual = QString::number(hoje.month());
}

QString cls2004ListaCfg::ProdutoSt(qint32 i) const
{
    // The const_cast only lets the shared non-const helper serve the getter; the element is read
    // and returned by value, never written.
    return elemento(const_cast<std::array<QString, 5> &>(m_produtoSt), i);
}

void cls2004ListaCfg::setProdutoSt(qint32 i, const QString &v)
{
    elemento(m_produtoSt, i) = v;
}

QString cls2004ListaCfg::ClienteSt(qint32 i) const
{
    return elemento(const_cast<std::array<QString, 6> &>(m_clienteSt), i);
}

void cls2004ListaCfg::setClienteSt(qint32 i, const QString &v)
{
    elemento(m_clienteSt, i) = v;
}

cls2004ListaCfg &ListaCfg()
{
    static cls2004ListaCfg instance;
    return instance;
}
