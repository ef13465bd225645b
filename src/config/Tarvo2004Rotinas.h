/*
 * Declares each ERP table name once as an inline const QString, so every translation unit that
 * includes the header refers to the same object and not to a private copy. It also declares
 * NomesTabelas, which returns an array of NomeTabela entries, each pairing a C string with the
 * address of one of these constants. The array lets all names be walked in a loop instead of being
 * named one by one.
 */
#pragma once

#include <QString>

// The names of the ERP tables that the shared ERP code joins into its statements ("UPDATE "
// + TbProduto + ...): constants, none of them taken from the configuration. Each holds its
// own table name, except TbTabDescontos2, which names "TabDescontos" too.

inline const QString TbDocumento = QStringLiteral("Documento");
// QStringLiteral places each text's data in the binary at compile time, so building these globals
// at start-up needs no heap allocation.
inline const QString TbAutoProcessa = QStringLiteral("AutoProcessa");
// Each value is joined into SQL text as it stands, so it must stay a bare identifier: a space or
// quote in a name would break every statement built from it.
inline const QString TbTipoDocumento = QStringLiteral("TipoDocumento");
inline const QString TbMapaImpressao = QStringLiteral("MapaImpressao");
inline const QString TbTipoProduto = QStringLiteral("TipoProduto");
inline const QString TbTabDescontos = QStringLiteral("TabDescontos");
// Equal to TbTabDescontos by value, so a QString comparison between the two, or a lookup keyed on
// the text, cannot tell them apart; only the two objects' addresses differ.
inline const QString TbTabDescontos2 = QStringLiteral("TabDescontos");
inline const QString TbFamilia = QStringLiteral("Familia");
inline const QString TbProduto = QStringLiteral("Produto");
inline const QString TbTipoIva = QStringLiteral("TipoIva");
inline const QString TbTipoBanco = QStringLiteral("TipoBanco");
inline const QString TbPaises = QStringLiteral("Paises");
inline const QString TbFornecedorProduto = QStringLiteral("FornecedorProduto");
inline const QString TbEncomenda = QStringLiteral("Encomenda");
inline const QString TbLinhaDocumento = QStringLiteral("LinhaDocumento");
inline const QString TbMovimento = QStringLiteral("Movimento");
inline const QString TbProcessa = QStringLiteral("Processa");
inline const QString TbLiquidaCC = QStringLiteral("LiquidaCC");
inline const QString TbCliente = QStringLiteral("Cliente");
inline const QString TbClienteContacto = QStringLiteral("ClienteContacto");
inline const QString TbFornecedor = QStringLiteral("Fornecedor");
inline const QString TbFornecedorContacto = QStringLiteral("FornecedorContacto");
inline const QString TbFornecedorCompra = QStringLiteral("FornecedorCompra");
inline const QString TbModoPagamento = QStringLiteral("ModoPagamento");
inline const QString TbTipoCliente = QStringLiteral("TipoCliente");
inline const QString TbPessoa = QStringLiteral("Pessoa");
inline const QString TbCCorrente = QStringLiteral("CCorrente");
inline const QString TbDescViaDoc = QStringLiteral("DescViaDoc");
inline const QString TbControloVia = QStringLiteral("ControloVia");
inline const QString TbControloLinha = QStringLiteral("ControloLinha");
inline const QString TbLayout = QStringLiteral("Layout");
inline const QString TbEntidade = QStringLiteral("Entidade");
inline const QString TbZona = QStringLiteral("Zona");
inline const QString TbProdutoLinear = QStringLiteral("ProdutoLinear");
inline const QString TbMoeda = QStringLiteral("Moeda");
inline const QString TbArmazem = QStringLiteral("Armazem");
inline const QString TbVendedor = QStringLiteral("Vendedor");
inline const QString TbComissoes = QStringLiteral("Comissoes");
inline const QString TbGrupoVendedores = QStringLiteral("GrupoVendedores");
inline const QString TbArmProd = QStringLiteral("ArmProd");
inline const QString TbFamiliaDesconto = QStringLiteral("FamiliaDesconto");
inline const QString TbClienteDesconto = QStringLiteral("ClienteDesconto");
inline const QString TbTipoClienteDesconto = QStringLiteral("TipoClienteDesconto");
inline const QString TbContabanco = QStringLiteral("Contabanco");
inline const QString TbMovimentoContaB = QStringLiteral("MovimentoContaB");
inline const QString TbTipoPagamento = QStringLiteral("TipoPagamento");
inline const QString TbTipoConta = QStringLiteral("TipoConta");
inline const QString TbCCusto = QStringLiteral("CCusto");
inline const QString TbCategoria = QStringLiteral("Categoria");
inline const QString TbTipoLinhaCC = QStringLiteral("TipoLinhaCC");
inline const QString TbLinhaCCorrente = QStringLiteral("LinhaCCorrente");
inline const QString TbReservas = QStringLiteral("Reservas");
inline const QString TbVendedorVendas = QStringLiteral("VendedorVendas");
inline const QString TbCCorrenteVendedor = QStringLiteral("CCorrenteVendedor");
inline const QString TbPeriodo = QStringLiteral("Periodo");
inline const QString TbEncomendaProduto = QStringLiteral("EncomendaProduto");
// The Folha names from here and the Ordem names from OrdemFase onward come in pairs with the same
// suffixes: _Equip, _In, _Out, _Pessoa, Saidas_Finais and Producao.
inline const QString TbFolhaFase = QStringLiteral("FolhaFase");
inline const QString TbFolhaFase_Equip = QStringLiteral("FolhaFase_Equip");
inline const QString TbFolhaFase_In = QStringLiteral("FolhaFase_In");
inline const QString TbFolhaFase_Out = QStringLiteral("FolhaFase_Out");
inline const QString TbFolhaFase_Pessoa = QStringLiteral("FolhaFase_Pessoa");
inline const QString TbFolhaSaidas_Finais = QStringLiteral("FolhaSaidas_Finais");
inline const QString TbFolhaProducao = QStringLiteral("FolhaProducao");
inline const QString TbOrdemFase = QStringLiteral("OrdemFase");
inline const QString TbOrdemFase_Equip = QStringLiteral("OrdemFase_Equip");
inline const QString TbOrdemFase_In = QStringLiteral("OrdemFase_In");
inline const QString TbOrdemFase_Out = QStringLiteral("OrdemFase_Out");
inline const QString TbOrdemFase_Pessoa = QStringLiteral("OrdemFase_Pessoa");
inline const QString TbOrdemSaidas_Finais = QStringLiteral("OrdemSaidas_Finais");
inline const QString TbOrdemProducao = QStringLiteral("OrdemProducao");
inline const QString TbTipoEquipamento = QStringLiteral("TipoEquipamento");
inline const QString TbEquipamento = QStringLiteral("Equipamento");
inline const QString TbTipoPessoa = QStringLiteral("TipoPessoa");
inline const QString TbMercado = QStringLiteral("Mercado");
inline const QString TbRHumanos = QStringLiteral("RHumanos");
inline const QString TbHumidade = QStringLiteral("Humidade");
inline const QString TbDescontoDoc = QStringLiteral("DescontoDoc");
inline const QString TbDocumentoDesconto = QStringLiteral("DocumentoDesconto");
inline const QString TbMarca = QStringLiteral("Marca");
inline const QString TbHistoria = QStringLiteral("Historia");
inline const QString TbTipoHistoria = QStringLiteral("TipoHistoria");
inline const QString TbTipoContacto = QStringLiteral("TipoContacto");
inline const QString TbTipoAssistencia = QStringLiteral("TipoAssistencia");
inline const QString TbConcessionarioAssistencia = QStringLiteral("ConcessionarioAssistencia");
inline const QString TbConcessionarioZona = QStringLiteral("ConcessionarioZona");
inline const QString TbConcessionarioMarca = QStringLiteral("ConcessionarioMarca");

// Every constant with its table name, in the order above (86 entries).
struct NomeTabela
{
    // A plain C string: the entry owns nothing, so the text it points at must outlive the array.
    const char *variavel;
    // Points at one of the inline constants above. They have static storage, so the pointer stays
    // valid for the whole run, and because each constant is one object program-wide, the same
    // constant has the same address in every translation unit.
    const QString *valor;
};
// The result is a bare pointer that carries no length; with the 86 entries above, valid indexes
// run from 0 to 85.
const NomeTabela *NomesTabelas(int *quantos);
