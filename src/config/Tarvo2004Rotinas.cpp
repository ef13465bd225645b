/*
 * Holds the table names used across the ERP, one global QString per table. IniciaNomesTabelas
 * fills them, and NomesTabelas lists them by name. Each global holds an empty string from program
 * start until IniciaNomesTabelas assigns it. NomesTabelas pairs each variable's own name, as text,
 * with that variable's address, so a caller can walk or search the list without knowing the
 * variables. Every variable appears in three places, its definition, its assignment and its list
 * entry, and all three must change together.
 */
#include "Tarvo2004Rotinas.h"

#include <iterator>

// A variable added here also needs a line in IniciaNomesTabelas and an entry in NomesTabelas.
// Without the first it stays empty, and without the second a lookup by name never finds it.
QString TbDocumento;
QString TbAutoProcessa;
QString TbTipoDocumento;
QString TbMapaImpressao;
QString TbTipoProduto;
QString TbTabDescontos;
QString TbTabDescontos2;
QString TbFamilia;
QString TbProduto;
QString TbTipoIva;
QString TbTipoBanco;
QString TbPaises;
QString TbFornecedorProduto;
QString TbEncomenda;
QString TbLinhaDocumento;
QString TbMovimento;
QString TbProcessa;
QString TbLiquidaCC;
QString TbCliente;
QString TbClienteContacto;
QString TbFornecedor;
QString TbFornecedorContacto;
QString TbFornecedorCompra;
QString TbModoPagamento;
QString TbTipoCliente;
QString TbPessoa;
QString TbCCorrente;
QString TbDescViaDoc;
QString TbControloVia;
QString TbControloLinha;
QString TbLayout;
QString TbEntidade;
QString TbZona;
QString TbProdutoLinear;
QString TbMoeda;
QString TbArmazem;
QString TbVendedor;
QString TbComissoes;
QString TbGrupoVendedores;
QString TbArmProd;
QString TbFamiliaDesconto;
QString TbClienteDesconto;
QString TbTipoClienteDesconto;
QString TbContabanco;
QString TbMovimentoContaB;
QString TbTipoPagamento;
QString TbTipoConta;
QString TbCCusto;
QString TbCategoria;
QString TbTipoLinhaCC;
QString TbLinhaCCorrente;
QString TbReservas;
QString TbVendedorVendas;
QString TbCCorrenteVendedor;
QString TbPeriodo;
QString TbEncomendaProduto;
QString TbFolhaFase;
QString TbFolhaFase_Equip;
QString TbFolhaFase_In;
QString TbFolhaFase_Out;
QString TbFolhaFase_Pessoa;
QString TbFolhaSaidas_Finais;
QString TbFolhaProducao;
QString TbOrdemFase;
QString TbOrdemFase_Equip;
QString TbOrdemFase_In;
QString TbOrdemFase_Out;
QString TbOrdemFase_Pessoa;
QString TbOrdemSaidas_Finais;
QString TbOrdemProducao;
QString TbTipoEquipamento;
QString TbEquipamento;
QString TbTipoPessoa;
QString TbMercado;
QString TbRHumanos;
QString TbHumidade;
QString TbDescontoDoc;
QString TbDocumentoDesconto;
QString TbMarca;
QString TbHistoria;
QString TbTipoHistoria;
QString TbTipoContacto;
QString TbTipoAssistencia;
QString TbConcessionarioAssistencia;
QString TbConcessionarioZona;
QString TbConcessionarioMarca;

// Assigns each global its table name. Every step is a plain assignment, so a second call writes
// these texts back over whatever the globals held by then.
void IniciaNomesTabelas()
{
    // Most texts are the variable's name without the Tb prefix; for example, TbDocumento holds
    // "Documento".
    TbDocumento = QStringLiteral("Documento");
    TbAutoProcessa = QStringLiteral("AutoProcessa");
    TbTipoDocumento = QStringLiteral("TipoDocumento");
    TbMapaImpressao = QStringLiteral("MapaImpressao");
    TbTipoProduto = QStringLiteral("TipoProduto");
    TbTabDescontos = QStringLiteral("TabDescontos");
    TbTabDescontos2 = QStringLiteral("TabDescontos");
    TbFamilia = QStringLiteral("Familia");
    TbProduto = QStringLiteral("Produto");
    TbTipoIva = QStringLiteral("TipoIva");
    TbTipoBanco = QStringLiteral("TipoBanco");
    TbPaises = QStringLiteral("Paises");
    TbFornecedorProduto = QStringLiteral("FornecedorProduto");
    TbEncomenda = QStringLiteral("Encomenda");
    TbLinhaDocumento = QStringLiteral("LinhaDocumento");
    TbMovimento = QStringLiteral("Movimento");
    TbProcessa = QStringLiteral("Processa");
    TbLiquidaCC = QStringLiteral("LiquidaCC");
    TbCliente = QStringLiteral("Cliente");
    TbClienteContacto = QStringLiteral("ClienteContacto");
    TbFornecedor = QStringLiteral("Fornecedor");
    TbFornecedorContacto = QStringLiteral("FornecedorContacto");
    TbFornecedorCompra = QStringLiteral("FornecedorCompra");
    TbModoPagamento = QStringLiteral("ModoPagamento");
    TbTipoCliente = QStringLiteral("TipoCliente");
    TbPessoa = QStringLiteral("Pessoa");
    TbCCorrente = QStringLiteral("CCorrente");
    TbDescViaDoc = QStringLiteral("DescViaDoc");
    TbControloVia = QStringLiteral("ControloVia");
    TbControloLinha = QStringLiteral("ControloLinha");
    TbLayout = QStringLiteral("Layout");
    TbEntidade = QStringLiteral("Entidade");
    TbZona = QStringLiteral("Zona");
    TbProdutoLinear = QStringLiteral("ProdutoLinear");
    TbMoeda = QStringLiteral("Moeda");
    TbArmazem = QStringLiteral("Armazem");
    TbVendedor = QStringLiteral("Vendedor");
    TbComissoes = QStringLiteral("Comissoes");
    TbGrupoVendedores = QStringLiteral("GrupoVendedores");
    TbArmProd = QStringLiteral("ArmProd");
    TbFamiliaDesconto = QStringLiteral("FamiliaDesconto");
    TbClienteDesconto = QStringLiteral("ClienteDesconto");
    TbTipoClienteDesconto = QStringLiteral("TipoClienteDesconto");
    TbContabanco = QStringLiteral("Contabanco");
    TbMovimentoContaB = QStringLiteral("MovimentoContaB");
    TbTipoPagamento = QStringLiteral("TipoPagamento");
    TbTipoConta = QStringLiteral("TipoConta");
    TbCCusto = QStringLiteral("CCusto");
    TbCategoria = QStringLiteral("Categoria");
    TbTipoLinhaCC = QStringLiteral("TipoLinhaCC");
    TbLinhaCCorrente = QStringLiteral("LinhaCCorrente");
    TbReservas = QStringLiteral("Reservas");
    TbVendedorVendas = QStringLiteral("VendedorVendas");
    TbCCorrenteVendedor = QStringLiteral("CCorrenteVendedor");
    TbPeriodo = QStringLiteral("Periodo");
    TbEncomendaProduto = QStringLiteral("EncomendaProduto");
    // The Folha and Ordem groups use the same suffixes (_Equip, _In, _Out, _Pessoa), with one
    // variable per suffix in each group.
    TbFolhaFase = QStringLiteral("FolhaFase");
    TbFolhaFase_Equip = QStringLiteral("FolhaFase_Equip");
    TbFolhaFase_In = QStringLiteral("FolhaFase_In");
    TbFolhaFase_Out = QStringLiteral("FolhaFase_Out");
    TbFolhaFase_Pessoa = QStringLiteral("FolhaFase_Pessoa");
    TbFolhaSaidas_Finais = QStringLiteral("FolhaSaidas_Finais");
    TbFolhaProducao = QStringLiteral("FolhaProducao");
    TbOrdemFase = QStringLiteral("OrdemFase");
    TbOrdemFase_Equip = QStringLiteral("OrdemFase_Equip");
    TbOrdemFase_In = QStringLiteral("OrdemFase_In");
    TbOrdemFase_Out = QStringLiteral("OrdemFase_Out");
    TbOrdemFase_Pessoa = QStringLiteral("OrdemFase_Pessoa");
    TbOrdemSaidas_Finais = QStringLiteral("OrdemSaidas_Finais");
    TbOrdemProducao = QStringLiteral("OrdemProducao");
    TbTipoEquipamento = QStringLiteral("TipoEquipamento");
    TbEquipamento = QStringLiteral("Equipamento");
    TbTipoPessoa = QStringLiteral("TipoPessoa");
    TbMercado = QStringLiteral("Mercado");
    TbRHumanos = QStringLiteral("RHumanos");
    TbHumidade = QStringLiteral("Humidade");
    TbDescontoDoc = QStringLiteral("DescontoDoc");
    TbDocumentoDesconto = QStringLiteral("DocumentoDesconto");
    TbMarca = QStringLiteral("Marca");
    TbHistoria = QStringLiteral("Historia");
    TbTipoHistoria = QStringLiteral("TipoHistoria");
    TbTipoContacto = QStringLiteral("TipoContacto");
    TbTipoAssistencia = QStringLiteral("TipoAssistencia");
    TbConcessionarioAssistencia = QStringLiteral("ConcessionarioAssistencia");
    TbConcessionarioZona = QStringLiteral("ConcessionarioZona");
    TbConcessionarioMarca = QStringLiteral("ConcessionarioMarca");
}

// Returns the first element of a static array, built on the first call, that lasts for the whole
// program. The pointer therefore stays valid after the call returns.
const NomeTabela *NomesTabelas(int *quantos)
{
    // Each entry holds the variable's address, not a copy of its value. Reading through it gives
    // what the global holds at that moment: empty before IniciaNomesTabelas and the table name
    // after it. The entries follow the order of the definitions above.
    static const NomeTabela nomes[] = {
        {"TbDocumento", &TbDocumento},
        {"TbAutoProcessa", &TbAutoProcessa},
        {"TbTipoDocumento", &TbTipoDocumento},
        {"TbMapaImpressao", &TbMapaImpressao},
        {"TbTipoProduto", &TbTipoProduto},
        {"TbTabDescontos", &TbTabDescontos},
        {"TbTabDescontos2", &TbTabDescontos2},
        {"TbFamilia", &TbFamilia},
        {"TbProduto", &TbProduto},
        {"TbTipoIva", &TbTipoIva},
        {"TbTipoBanco", &TbTipoBanco},
        {"TbPaises", &TbPaises},
        {"TbFornecedorProduto", &TbFornecedorProduto},
        {"TbEncomenda", &TbEncomenda},
        {"TbLinhaDocumento", &TbLinhaDocumento},
        {"TbMovimento", &TbMovimento},
        {"TbProcessa", &TbProcessa},
        {"TbLiquidaCC", &TbLiquidaCC},
        {"TbCliente", &TbCliente},
        {"TbClienteContacto", &TbClienteContacto},
        {"TbFornecedor", &TbFornecedor},
        {"TbFornecedorContacto", &TbFornecedorContacto},
        {"TbFornecedorCompra", &TbFornecedorCompra},
        {"TbModoPagamento", &TbModoPagamento},
        {"TbTipoCliente", &TbTipoCliente},
        {"TbPessoa", &TbPessoa},
        {"TbCCorrente", &TbCCorrente},
        {"TbDescViaDoc", &TbDescViaDoc},
        {"TbControloVia", &TbControloVia},
        {"TbControloLinha", &TbControloLinha},
        {"TbLayout", &TbLayout},
        {"TbEntidade", &TbEntidade},
        {"TbZona", &TbZona},
        {"TbProdutoLinear", &TbProdutoLinear},
        {"TbMoeda", &TbMoeda},
        {"TbArmazem", &TbArmazem},
        {"TbVendedor", &TbVendedor},
        {"TbComissoes", &TbComissoes},
        {"TbGrupoVendedores", &TbGrupoVendedores},
        {"TbArmProd", &TbArmProd},
        {"TbFamiliaDesconto", &TbFamiliaDesconto},
        {"TbClienteDesconto", &TbClienteDesconto},
        {"TbTipoClienteDesconto", &TbTipoClienteDesconto},
        {"TbContabanco", &TbContabanco},
        {"TbMovimentoContaB", &TbMovimentoContaB},
        {"TbTipoPagamento", &TbTipoPagamento},
        {"TbTipoConta", &TbTipoConta},
        {"TbCCusto", &TbCCusto},
        {"TbCategoria", &TbCategoria},
        {"TbTipoLinhaCC", &TbTipoLinhaCC},
        {"TbLinhaCCorrente", &TbLinhaCCorrente},
        {"TbReservas", &TbReservas},
        {"TbVendedorVendas", &TbVendedorVendas},
        {"TbCCorrenteVendedor", &TbCCorrenteVendedor},
        {"TbPeriodo", &TbPeriodo},
        {"TbEncomendaProduto", &TbEncomendaProduto},
        {"TbFolhaFase", &TbFolhaFase},
        {"TbFolhaFase_Equip", &TbFolhaFase_Equip},
        {"TbFolhaFase_In", &TbFolhaFase_In},
        {"TbFolhaFase_Out", &TbFolhaFase_Out},
        {"TbFolhaFase_Pessoa", &TbFolhaFase_Pessoa},
        {"TbFolhaSaidas_Finais", &TbFolhaSaidas_Finais},
        {"TbFolhaProducao", &TbFolhaProducao},
        {"TbOrdemFase", &TbOrdemFase},
        {"TbOrdemFase_Equip", &TbOrdemFase_Equip},
        {"TbOrdemFase_In", &TbOrdemFase_In},
        {"TbOrdemFase_Out", &TbOrdemFase_Out},
        {"TbOrdemFase_Pessoa", &TbOrdemFase_Pessoa},
        {"TbOrdemSaidas_Finais", &TbOrdemSaidas_Finais},
        {"TbOrdemProducao", &TbOrdemProducao},
        {"TbTipoEquipamento", &TbTipoEquipamento},
        {"TbEquipamento", &TbEquipamento},
        {"TbTipoPessoa", &TbTipoPessoa},
        {"TbMercado", &TbMercado},
        {"TbRHumanos", &TbRHumanos},
        {"TbHumidade", &TbHumidade},
        {"TbDescontoDoc", &TbDescontoDoc},
        {"TbDocumentoDesconto", &TbDocumentoDesconto},
        {"TbMarca", &TbMarca},
        {"TbHistoria", &TbHistoria},
        {"TbTipoHistoria", &TbTipoHistoria},
        {"TbTipoContacto", &TbTipoContacto},
        {"TbTipoAssistencia", &TbTipoAssistencia},
        {"TbConcessionarioAssistencia", &TbConcessionarioAssistencia},
        {"TbConcessionarioZona", &TbConcessionarioZona},
        {"TbConcessionarioMarca", &TbConcessionarioMarca},
    };
    // quantos may be null when only the array is wanted. The count is taken from the array itself,
    // so it follows any entry added or removed.
    if (quantos)
        *quantos = int(std::size(nomes));
    return nomes;
}
