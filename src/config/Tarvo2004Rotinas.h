#pragma once

#include <QString>

// The names of the ERP tables that the shared ERP code joins into its statements ("UPDATE "
// + TbProduto + ...). IniciaNomesTabelas fills them once at start-up, before anything reads
// them; nothing changes them afterwards. Each holds its own table name, except
// TbTabDescontos2, which names "TabDescontos" too.

extern QString TbDocumento;
extern QString TbAutoProcessa;
extern QString TbTipoDocumento;
extern QString TbMapaImpressao;
extern QString TbTipoProduto;
extern QString TbTabDescontos;
extern QString TbTabDescontos2;
extern QString TbFamilia;
extern QString TbProduto;
extern QString TbTipoIva;
extern QString TbTipoBanco;
extern QString TbPaises;
extern QString TbFornecedorProduto;
extern QString TbEncomenda;
extern QString TbLinhaDocumento;
extern QString TbMovimento;
extern QString TbProcessa;
extern QString TbLiquidaCC;
extern QString TbCliente;
extern QString TbClienteContacto;
extern QString TbFornecedor;
extern QString TbFornecedorContacto;
extern QString TbFornecedorCompra;
extern QString TbModoPagamento;
extern QString TbTipoCliente;
extern QString TbPessoa;
extern QString TbCCorrente;
extern QString TbDescViaDoc;
extern QString TbControloVia;
extern QString TbControloLinha;
extern QString TbLayout;
extern QString TbEntidade;
extern QString TbZona;
extern QString TbProdutoLinear;
extern QString TbMoeda;
extern QString TbArmazem;
extern QString TbVendedor;
extern QString TbComissoes;
extern QString TbGrupoVendedores;
extern QString TbArmProd;
extern QString TbFamiliaDesconto;
extern QString TbClienteDesconto;
extern QString TbTipoClienteDesconto;
extern QString TbContabanco;
extern QString TbMovimentoContaB;
extern QString TbTipoPagamento;
extern QString TbTipoConta;
extern QString TbCCusto;
extern QString TbCategoria;
extern QString TbTipoLinhaCC;
extern QString TbLinhaCCorrente;
extern QString TbReservas;
extern QString TbVendedorVendas;
extern QString TbCCorrenteVendedor;
extern QString TbPeriodo;
extern QString TbEncomendaProduto;
extern QString TbFolhaFase;
extern QString TbFolhaFase_Equip;
extern QString TbFolhaFase_In;
extern QString TbFolhaFase_Out;
extern QString TbFolhaFase_Pessoa;
extern QString TbFolhaSaidas_Finais;
extern QString TbFolhaProducao;
extern QString TbOrdemFase;
extern QString TbOrdemFase_Equip;
extern QString TbOrdemFase_In;
extern QString TbOrdemFase_Out;
extern QString TbOrdemFase_Pessoa;
extern QString TbOrdemSaidas_Finais;
extern QString TbOrdemProducao;
extern QString TbTipoEquipamento;
extern QString TbEquipamento;
extern QString TbTipoPessoa;
extern QString TbMercado;
extern QString TbRHumanos;
extern QString TbHumidade;
extern QString TbDescontoDoc;
extern QString TbDocumentoDesconto;
extern QString TbMarca;
extern QString TbHistoria;
extern QString TbTipoHistoria;
extern QString TbTipoContacto;
extern QString TbTipoAssistencia;
extern QString TbConcessionarioAssistencia;
extern QString TbConcessionarioZona;
extern QString TbConcessionarioMarca;

// Gives every variable its table name; calling it again assigns the same values.
void IniciaNomesTabelas();

// Every variable with its table name, in the order IniciaNomesTabelas assigns them (86 entries).
struct NomeTabela
{
    const char *variavel;
    const QString *valor;
};
const NomeTabela *NomesTabelas(int *quantos);
