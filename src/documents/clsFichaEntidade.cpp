/*
 * Gives a new record its starting values by running IniciarClass, which zeroes the commercial
 * terms, clears the identity text fields and sets TipoPreco to -1.
 */
#include "clsFichaEntidade.h"

clsFichaEntidade::clsFichaEntidade()
{
    IniciarClass();
}

void clsFichaEntidade::IniciarClass()
{
    m_IdCondPagamento = 0;
    m_TipoPreco = -1;
    m_DescontoBaseCliente = Currency();
    m_ClasseDescontoCliente = 0;
    m_DescontoBaseClasse = Currency();
    m_ClasseDescontoClasse = 0;
    m_UsaDescontosClasse = false;
    m_TipoClienteID = 0;
    m_Agravamento = 0;
    m_CCusto = 0;
    m_NCtr.clear();
    m_CPostal.clear();
    m_Morada.clear();
    m_Nome.clear();
    m_Codigo.clear();
}
