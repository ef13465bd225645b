/*
 * Holds two caches for one registration on a connection: document types keyed by (statement,
 * operator) and production order identities keyed by id. m_registo ties the object to the
 * connection, and Activa finds it through ActivaNaLigacao.
 */
#include "LeiturasRegisto.h"

#include "Cls2004Numeracao.h"

LeiturasRegisto::LeiturasRegisto(const Connection &db, bool activa)
    : m_registo(db, this, activa)
{
}

LeiturasRegisto::~LeiturasRegisto() = default;

LeiturasRegisto *LeiturasRegisto::Activa(const Connection &db)
{
    return ActivaNaLigacao<LeiturasRegisto>::Na(db);
}

const Cls2004Numeracao *LeiturasRegisto::Tipo(const QString &consulta, const QString &operador) const
{
    const auto it = m_tipos.find({consulta, operador});
    return it == m_tipos.end() ? nullptr : it->second.get();
}

void LeiturasRegisto::GuardaTipo(std::initializer_list<QString> consultas, const QString &operador,
                                 const Cls2004Numeracao &tipo)
{
    // One shared copy is stored under every statement given, so Tipo returns the same pointer for
    // each of them. Once every entry sharing that copy is replaced or EsqueceTipos runs, the copy
    // is destroyed and earlier pointers from Tipo dangle.
    const auto guardado = std::make_shared<const Cls2004Numeracao>(tipo);
    for (const QString &consulta : consultas)
        m_tipos.insert_or_assign({consulta, operador}, guardado);
}

void LeiturasRegisto::EsqueceTipos()
{
    m_tipos.clear();
}

const LeiturasRegisto::Ordem *LeiturasRegisto::OrdemProducao(qint32 idOrdem) const
{
    const auto it = m_ordens.constFind(idOrdem);
    return it == m_ordens.cend() ? nullptr : &it.value();
}

void LeiturasRegisto::GuardaOrdem(qint32 idOrdem, const Ordem &ordem)
{
    // A second GuardaOrdem for the same id replaces the stored order.
    m_ordens.insert(idOrdem, ordem);
}
