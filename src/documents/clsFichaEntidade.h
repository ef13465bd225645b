/*
 * Holds one entity's identity, address and commercial terms as plain values that document code
 * reads and writes; no method works anything out. Where two accessor pairs exist for one value,
 * both reach the same field, so a value set under either name reads back under both. A new object
 * gets its defaults twice: from the member initializers and again from IniciarClass in the
 * constructor. For every field IniciarClass touches, the two give the same value.
 */
#pragma once

#include "base/Currency.h"

#include <QString>
#include <QtGlobal>

// The entity a document is written for: id, code, name, address, locality, postal code,
// tax number and seller, and the commercial terms a priced document would need. It only
// stores values: several are reachable under two names (mName and an alias), both reading
// and writing the same value. A new record holds 0, "" and false everywhere except
// TipoPreco -1.
class clsFichaEntidade
{
public:
    // Runs IniciarClass. The fields it skips (e-mail, locality, entity and seller ids, credit
    // control) start from their member initializers instead: empty, 0 and false.
    clsFichaEntidade();

    // Resets the record for a new entity. The e-mail, the locality, the entity and seller
    // ids and the credit-control switch keep their values.
    void IniciarClass();

    bool ControlaCredito() const { return m_ControlaCredito; }
    void setControlaCredito(bool v) { m_ControlaCredito = v; }
    qint32 IdCondPagamento() const { return m_IdCondPagamento; }
    void setIdCondPagamento(qint32 v) { m_IdCondPagamento = v; }
    // -1 is what both a new and a reset record hold here, while the other integer terms start at
    // 0.
    qint16 TipoPreco() const { return m_TipoPreco; }
    void setTipoPreco(qint16 v) { m_TipoPreco = v; }
    Currency DescontoBaseCliente() const { return m_DescontoBaseCliente; }
    void setDescontoBaseCliente(Currency v) { m_DescontoBaseCliente = v; }
    qint16 ClasseDescontoCliente() const { return m_ClasseDescontoCliente; }
    void setClasseDescontoCliente(qint16 v) { m_ClasseDescontoCliente = v; }
    Currency DescontoBaseClasse() const { return m_DescontoBaseClasse; }
    void setDescontoBaseClasse(Currency v) { m_DescontoBaseClasse = v; }
    qint16 ClasseDescontoClasse() const { return m_ClasseDescontoClasse; }
    void setClasseDescontoClasse(qint16 v) { m_ClasseDescontoClasse = v; }
    bool UsaDescontosClasse() const { return m_UsaDescontosClasse; }
    void setUsaDescontosClasse(bool v) { m_UsaDescontosClasse = v; }
    qint32 TipoClienteID() const { return m_TipoClienteID; }
    void setTipoClienteID(qint32 v) { m_TipoClienteID = v; }
    qint16 Agravamento() const { return m_Agravamento; }
    void setAgravamento(qint16 v) { m_Agravamento = v; }

    // mCCusto and CCustoID read and write the one m_CCusto, which IniciarClass sets back to 0.
    qint32 mCCusto() const { return m_CCusto; }
    void setmCCusto(qint32 v) { m_CCusto = v; }
    qint32 CCustoID() const { return m_CCusto; }
    void setCCustoID(qint32 v) { m_CCusto = v; }
    // The e-mail has just this one accessor pair. Unlike the other text fields, IniciarClass does
    // not clear it, so it carries over to the next entity unless set again.
    QString mEmailEntidade() const { return m_Email; }
    void setmEmailEntidade(const QString &v) { m_Email = v; }
    QString mNCtrEntidade() const { return m_NCtr; }
    void setmNCtrEntidade(const QString &v) { m_NCtr = v; }
    QString EntidadeNCtr() const { return m_NCtr; }
    void setEntidadeNCtr(const QString &v) { m_NCtr = v; }
    QString EntidadeCPostal() const { return m_CPostal; }
    void setEntidadeCPostal(const QString &v) { m_CPostal = v; }
    QString mCPostalEntidade() const { return m_CPostal; }
    void setmCPostalEntidade(const QString &v) { m_CPostal = v; }
    // The locality, under either name, also outlives IniciarClass, while the postal code, address,
    // name, code and tax number are cleared.
    QString mLocaEntidade() const { return m_Localidade; }
    void setmLocaEntidade(const QString &v) { m_Localidade = v; }
    QString EntidadeLocalidade() const { return m_Localidade; }
    void setEntidadeLocalidade(const QString &v) { m_Localidade = v; }
    QString mMoraEntidade() const { return m_Morada; }
    void setmMoraEntidade(const QString &v) { m_Morada = v; }
    QString EntidadeMorada() const { return m_Morada; }
    void setEntidadeMorada(const QString &v) { m_Morada = v; }
    QString mNomeEntidade() const { return m_Nome; }
    void setmNomeEntidade(const QString &v) { m_Nome = v; }
    QString EntidadeNome() const { return m_Nome; }
    void setEntidadeNome(const QString &v) { m_Nome = v; }
    // The entity and seller ids keep their values across IniciarClass, so a record reused for
    // another entity shows the old ids until they are set again.
    qint32 mIdEntidade() const { return m_IdEntidade; }
    void setmIdEntidade(qint32 v) { m_IdEntidade = v; }
    qint32 EntidadeID() const { return m_IdEntidade; }
    void setEntidadeID(qint32 v) { m_IdEntidade = v; }
    qint32 mIdVendedor() const { return m_IdVendedor; }
    void setmIdVendedor(qint32 v) { m_IdVendedor = v; }
    qint32 VendedorID() const { return m_IdVendedor; }
    void setVendedorID(qint32 v) { m_IdVendedor = v; }
    QString mCodEntidade() const { return m_Codigo; }
    void setmCodEntidade(const QString &v) { m_Codigo = v; }
    QString EntidadeCodigo() const { return m_Codigo; }
    void setEntidadeCodigo(const QString &v) { m_Codigo = v; }

private:
    bool m_ControlaCredito = false;
    qint32 m_IdCondPagamento = 0;
    qint16 m_TipoPreco = -1;
    Currency m_DescontoBaseCliente;
    qint16 m_ClasseDescontoCliente = 0;
    Currency m_DescontoBaseClasse;
    qint16 m_ClasseDescontoClasse = 0;
    bool m_UsaDescontosClasse = false;
    qint32 m_TipoClienteID = 0;
    qint16 m_Agravamento = 0;
    qint32 m_CCusto = 0;
    QString m_Email;
    QString m_NCtr;
    QString m_CPostal;
    QString m_Localidade;
    QString m_Morada;
    QString m_Nome;
    qint32 m_IdEntidade = 0;
    qint32 m_IdVendedor = 0;
    QString m_Codigo;
};
