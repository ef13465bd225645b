// Loading a document type: one row of TipoDocumento with its TipoDocAnexo texts, read
// column by column into the record, and the attributes derived while loading.

#include "Cls2004Numeracao.h"

#include "LeiturasRegisto.h"

#include "base/ComErro.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <exception>

namespace {

// A column the row does not have: a database of an older layout. Found in the row's own
// field list, so nothing fails inside the caller's transaction.
struct FaltaColuna : std::exception
{
    const char *what() const noexcept override { return "missing column"; }
};

// Reads the current row's columns by the conversion rules of the type record. Every read
// throws on a missing column or a value that does not fit its field.
class Leitor
{
public:
    explicit Leitor(const Recordset &rs)
        : m_rs(rs)
    {
    }

    QString texto(const char *coluna) const
    {
        const int i = m_rs.FieldIndex(QString::fromLatin1(coluna));
        if (i < 0)
            throw FaltaColuna();
        return m_rs.Text(i);
    }
    QString aparado(const char *coluna) const { return texto(coluna).trimmed(); }
    QString maiusculas(const char *coluna) const { return aparado(coluna).toUpper(); }
    QString apostrofos(const char *coluna) const { return RepoeApostrofos(aparado(coluna)); }
    qint16 inteiro(const char *coluna) const { return LeadingInteger<qint16>(texto(coluna)); }
    qint32 longo(const char *coluna) const { return LeadingInteger<qint32>(texto(coluna)); }
    Currency valor(const char *coluna) const { return TextoParaValor(texto(coluna)); }
    bool flag(const char *coluna) const { return LeadingNumberIsOne(texto(coluna)); }

private:
    const Recordset &m_rs;
};

// Runs one optional group: a failure ends the group, keeps what it read, clears `completo`
// and runs `falhou`.
template<typename F, typename G>
void grupoOpcional(bool &completo, F ler, G falhou)
{
    try {
        ler();
    } catch (const std::exception &e) {
        PassaLigacaoPerdida(e);
        completo = false;
        falhou();
    }
}

template<typename F>
void grupoOpcional(bool &completo, F ler)
{
    grupoOpcional(completo, ler, [] {});
}

struct CodigoSAFT
{
    const char *sigla;
    bool assinado;
};

constexpr CodigoSAFT CodigosSAFT[] = {
    {"FT", true}, {"ND", true},  {"AA", true},  {"NC", true},  {"TD", true},  {"DA", true},
    {"VD", true}, {"TV", true},  {"AB", false}, {"RE", false}, {"RC", false}, {"GR", true},
    {"GT", true}, {"EC", false}, {"OR", false}, {"AV", false}, {"OB", false}, {"OT", false},
};

} // namespace

void Cls2004Numeracao::falhaLeitura()
{
    m_Erro = -2;
    m_DescErro = QStringLiteral("Ligação à base de dados não foi estabelecida.");
}

// Copies the code so the call can reach the overload taking a non-const reference, which
// consultaTipo needs; the caller's string is left as it was.
bool Cls2004Numeracao::CarregaDocumento(qint32 IdTipoDoc, const QString &CodDoc)
{
    QString codigo = CodDoc;
    return CarregaDocumento(IdTipoDoc, codigo);
}

bool Cls2004Numeracao::CarregaDocumento(qint32 IdTipoDoc, QString &CodDoc)
{
    // Set before the query so that the lookups can use it, and later replaced by IdTipoDoc from
    // the row: a type looked up by code (id 0) ends up holding its real id.
    m_IdTipoDoc = IdTipoDoc;

    const QString sql = consultaTipo(IdTipoDoc, CodDoc);
    // Within a registration a type is loaded once for each operator (LeiturasRegisto).
    LeiturasRegisto *leituras = LeiturasRegisto::Activa(*m_adoNum);
    if (leituras != nullptr) {
        // A load kept for this query text and operator is copied in, and the database is not read.
        // Kept loads are only complete ones, so m_Erro arrives as 1 from that load.
        if (const Cls2004Numeracao *carregado = leituras->Tipo(sql, m_Contexto.Operador)) {
            tomaCarga(*carregado);
            return true;
        }
    }
    Recordset rs;
    try {
        // A failed query, like a failed required read below, leaves error -2 through falhaLeitura;
        // a missing row leaves error 3.
        rs = m_adoNum->Query(sql);
    } catch (const std::exception &e) {
        PassaLigacaoPerdida(e);
        falhaLeitura();
        return false;
    }
    if (rs.IsEOF()) {
        m_Erro = 3;
        m_DescErro = QStringLiteral("Tipo de Documento não existe.");
        return false;
    }

    // The reader holds a reference to rs, which lives until the function returns, so every group
    // below reads the same current row.
    const Leitor l(rs);
    QString flagsA, flagsB;
    // No optional group failed: only such a load is kept for the registration, since a
    // failed group leaves what the object held before.
    bool completo = true;

    // Required columns, rows 1 to 48.
    try {
        // Indexes 1 to 3 of the title and note arrays are filled here; index 0 is not set by this
        // load.
        m_TituloTexto[1] = l.aparado("TATipoDoc");
        m_TituloTexto[2] = l.aparado("TBTipoDoc");
        m_TituloTexto[3] = l.aparado("TCTipoDoc");
        m_Notas[1] = l.aparado("TextoA");
        m_Notas[2] = l.aparado("TextoB");
        m_Notas[3] = l.aparado("TextoC");
        m_IdTipoDoc = l.longo("IdTipoDoc");
        m_CODIGO = l.texto("CodTipoDoc");
        m_Designacao = l.texto("DesTipoDoc");
        m_MovStock = l.flag("MovStockDoc");
        m_TipoEntidade = l.inteiro("DestTipoDoc");
        m_TipoMovimento = l.inteiro("TipoMovDoc");
        m_TextoImpressao = l.texto("DescEmiDoc");
        // The Extra3Doc flags are kept as text and unpacked only by desempacotaExtra3, near the
        // end of the second required group.
        flagsA = TextoFlags(l.texto("Extra3Doc"));
        m_IntegraCTB = l.flag("NValor1Doc");
        // The nine accounts are read only when the type integrates; otherwise they are cleared so
        // that accounts from an earlier load on this object do not remain.
        if (m_IntegraCTB) {
            m_ContaCCV = l.maiusculas("IntCCVDoc");
            m_ContaCCVCP = l.maiusculas("IntCCVCPDoc");
            m_ContaEnt = l.maiusculas("IntEntDoc");
            m_ContaIVA = l.maiusculas("IntIVADoc");
            m_ContaMerc = l.maiusculas("IntMercDoc");
            m_ContaPagamento = l.maiusculas("IntPagDoc");
            m_ContaIVADebCEE = l.maiusculas("IntIVACEEDoc");
            m_ContaIVACreCEE = l.maiusculas("IntIVACEECPDoc");
            m_ContaDescFin = l.maiusculas("IntFinCTBDoc");
        } else {
            for (QString *c : {&m_ContaCCV, &m_ContaCCVCP, &m_ContaEnt, &m_ContaIVA, &m_ContaMerc, &m_ContaPagamento,
                               &m_ContaIVADebCEE, &m_ContaIVACreCEE, &m_ContaDescFin})
                c->clear();
        }
        m_NumDigitos = l.inteiro("NDigNumDoc");
        // FormatoNumeroDoc runs only after NDigNumDoc has been stored in m_NumDigitos.
        m_FormatoDoc = FormatoNumeroDoc();
        m_ModeloImpressao = l.texto("ModEmiDoc");
        m_NumVias = l.inteiro("NViasTipoDoc");
        m_NumLinhas = l.inteiro("NLinhasTipoDoc");
        // A stored count of 0 copies or 0 lines becomes 1; any other value, negative ones
        // included, is kept as read.
        const auto pelomenosUm = [](qint16 &v) {
            if (v == 0)
                v = 1;
        };
        pelomenosUm(m_NumVias);
        pelomenosUm(m_NumLinhas);
        m_TipoDocumento = l.inteiro("TipoDoc");
        m_ModeloImpCC = l.texto("ModEmiCCDoc");
        m_NumViasCC = l.inteiro("NViasCCDoc");
        m_NumLinhasCC = l.inteiro("NLinhasCCDoc");
        pelomenosUm(m_NumViasCC);
        pelomenosUm(m_NumLinhasCC);
        m_ModeloMail = l.texto("ModEmiMailDoc");
        m_NumViasMail = l.inteiro("NViasMailDoc");
        m_NumLinhasMail = l.inteiro("NLinhasMailDoc");
        pelomenosUm(m_NumViasMail);
        pelomenosUm(m_NumLinhasMail);
        // An empty or blank mail model falls back to another model: the print model when TipoDoc
        // is 0, and the current-account model for any other value.
        if (m_ModeloMail.trimmed().isEmpty())
            m_ModeloMail = m_TipoDocumento == 0 ? m_ModeloImpressao : m_ModeloImpCC;
        m_MovimentoCC = l.inteiro("TipoCCDoc");
        m_CampoStock = l.inteiro("TipoStockDoc");
        m_LimiteCredito = l.inteiro("CtrLimiteCre");
        m_CtrEncPendentes = l.inteiro("CtrLimitePend");
        m_FazMovTesouraria = l.flag("FazMovTesDoc");
        m_ContaID = l.longo("IdContaDoc");
        m_Natureza = l.inteiro("RespMovDoc");
        // Any non-zero RespMovDoc value turns responsibilities on.
        m_Responsabilidades = m_Natureza != 0;
        m_AceitaLetras = l.flag("PagRespDoc");
        m_DocAssociado = l.longo("IdDocAssDoc");
        m_ActQuantidade = l.flag("ActQuantDoc");
        m_ActValor = l.flag("ActValorDoc");
        m_ActExi = l.flag("ActExiDoc");
        m_Requisicao = l.inteiro("ServicoTipoDoc");
    } catch (const std::exception &e) {
        PassaLigacaoPerdida(e);
        falhaLeitura();
        return false;
    }

    // Orders without stock, row 49.
    grupoOpcional(
        completo, [&] { m_ProcEncSemStock = l.flag("EncTipoDoc"); }, [this] { m_ProcEncSemStock = false; });

    // Required again: the derived stock attributes and rows 50 to 84.
    try {
        // Stock-operation code and processing permissions. The probes take the loaded id,
        // also when the type was looked up by code.
        qint16 codigoStock = 0;
        // -1 stays when neither branch below sets an operation, that is, a type without stock and
        // without orders without stock.
        m_OperacaoStock = -1;
        // Each permission is the column flag confirmed by a probe: it stays true only if an
        // automatic-processing rule names the loaded id as destination (here) or origin (the next
        // lambda).
        const auto lerPodeProcessar = [&] {
            m_PodeProcessar = l.flag("ProcDoc");
            if (m_PodeProcessar)
                m_PodeProcessar = ExisteDestinoAuto(m_IdTipoDoc);
        };
        const auto lerPodeSerProcessado = [&] {
            m_PodeSerProcessado = l.flag("PodeSerProc");
            if (m_PodeSerProcessado)
                m_PodeSerProcessado = ExisteOrigemAuto(m_IdTipoDoc);
        };
        if (m_MovStock) {
            lerPodeProcessar();
            // For example, TipoMovDoc 1 and TipoStockDoc 0 give stock code 10; the code is used
            // only in the derivations below.
            codigoStock = static_cast<qint16>(10 * m_TipoMovimento + m_CampoStock);
            m_OperacaoStock =
                CalculaOperacaoStock(true, m_ProcEncSemStock, m_TipoMovimento, m_CampoStock, m_TipoEntidade);
            // Only operations 0, 10 and 12 can be processed from another type, and only when
            // ActExiDoc is off; any other stock type gets false without reading PodeSerProc.
            if ((m_OperacaoStock == 0 || m_OperacaoStock == 10 || m_OperacaoStock == 12) && !m_ActExi)
                lerPodeSerProcessado();
            else
                m_PodeSerProcessado = false;
        } else {
            m_PodeSerProcessado = false;
            m_PodeProcessar = false;
            // A type without stock reads the two permissions only when it is a document of type 0
            // for entity 2 with a positive ServicoTipoDoc, or when it processes orders without
            // stock; otherwise both stay false.
            if ((m_TipoDocumento == 0 && m_TipoEntidade == 2 && m_Requisicao > 0) || m_ProcEncSemStock) {
                lerPodeProcessar();
                lerPodeSerProcessado();
            }
            if (m_ProcEncSemStock) {
                m_OperacaoStock = 16;
                codigoStock = 16;
            }
        }
        // ServicoTipoDoc counts only for entity type 2. It is cleared only after the permission
        // test above has used it.
        if (m_TipoEntidade != 2)
            m_Requisicao = 0;

        switch (m_MovimentoCC) {
        // Case 0 derives the nature from the stock code: 10 gives 1, 0 gives 2, and anything else
        // gives 0. A type without stock keeps code 0 and therefore gets 2, unless it processes
        // orders without stock, which gives code 16 and therefore 0.
        case 0: m_NaturezaIntegrar = codigoStock == 10 ? 1 : (codigoStock == 0 ? 2 : 0); break;
        case 1: m_NaturezaIntegrar = 1; break;
        case 2: m_NaturezaIntegrar = 2; break;
        case 3: m_NaturezaIntegrar = m_TipoEntidade == 1 ? 1 : 2; break;
        case 4: m_NaturezaIntegrar = m_TipoEntidade == 1 ? 2 : 1; break;
        // Any other TipoCCDoc value leaves m_NaturezaIntegrar as this object held it before the
        // load.
        default: break;
        }

        m_IntDescricao = l.inteiro("IntDescDoc");

        // The first matching test wins. For example, entity 1 with document type 0, TipoCCDoc 0,
        // stock operation 0 and stock on gives 3.
        m_DocAssistencia = 0;
        if (m_TipoEntidade == 0) {
            if (m_OperacaoStock == 0)
                m_DocAssistencia = 2;
            else if (m_OperacaoStock == 10)
                m_DocAssistencia = 4;
        } else if (m_TipoEntidade == 1 && m_TipoDocumento == 0) {
            if (m_MovimentoCC == 1 || m_MovimentoCC == 3 || m_OperacaoStock == 10)
                m_DocAssistencia = 1;
            else if (m_MovimentoCC == 2 || m_MovimentoCC == 4 || m_OperacaoStock == 0)
                m_DocAssistencia = 3;
            else if (!m_MovStock)
                m_DocAssistencia = 6;
        } else if (m_TipoEntidade == 2 && m_TipoDocumento == 1 && m_MovimentoCC == 2) {
            m_DocAssistencia = 5;
        }

        // The external, internal and description defaults go to indexes 1, 0 and 2; indexes 3 to 5
        // are filled by an optional group further down.
        m_TextoDefault[1] = l.aparado("DefRefExtDoc");
        m_TextoDefault[0] = l.aparado("DefRefIntDoc");
        m_TextoDefault[2] = l.aparado("DefRefDescDoc");
        m_Activo = l.flag("ActivoDoc");
        m_TodosUsers = l.flag("TodosUsamDoc");
        // The per-user probe runs only when the type is not open to all users.
        m_UserDoc = m_TodosUsers ? true : UtilizadorUsaDoc(m_IdTipoDoc);
        m_TodasEntidades = l.flag("TodasEntUsamDoc");
        m_FiltroEntSQL = l.apostrofos("FiltroSQLDoc");
        m_ForcaCCusto = l.flag("ForcaCCustoDoc");
        m_ForcaVendedor = l.flag("ForcaVendedorDoc");
        m_CCustoCC = l.longo("IdCCustoDoc");
        m_ContaCusto = l.aparado("Extra1Doc");
        m_ContaCustoCP = l.aparado("Extra2Doc");
        m_Armazem = l.longo("NValor2Doc");
        // With warehouses configured, a type with no warehouse takes the first one ordered by
        // CODARMAZEM, or 0 if the warehouse table is empty.
        if (ConfigGlobal().TemArmazens() && m_Armazem == 0)
            m_Armazem = PrimeiroArmazem();
        // Only treasury types qualify: TipoCCDoc 1 for entity 2, or TipoCCDoc 2 for entity 1.
        m_PagaRecebe = m_FazMovTesouraria &&
            ((m_MovimentoCC == 1 && m_TipoEntidade == 2) || (m_MovimentoCC == 2 && m_TipoEntidade == 1));

        m_NumeracaoSeq = l.flag("CtrNumeracaoDoc");
        m_ControloData = l.inteiro("CtrDataDoc");
        m_ControlaPvpMinimo = l.inteiro("ControloPVPDoc");
        m_ControlaMargemMinima = l.inteiro("ControloMargDoc");
        m_CancelaDescontos = l.flag("IgnoraDescDoc");
        m_ResumoCC = l.flag("UsaResTipoDoc");
        m_IdDocTes = l.longo("IdDocCTB");
        desempacotaExtra3(flagsA);

        m_Agravamento = l.flag("TemAgravDoc");
        // Without a surcharge, the document, rate and kind are zeroed, so that none is left over
        // from an earlier load.
        if (m_Agravamento) {
            m_AgravDoc = l.longo("DocAgravDoc");
            m_AgravTaxa = l.valor("TaxaAgravDoc");
            m_AgravTipo = l.inteiro("TipoAgravDoc");
        } else {
            m_AgravDoc = 0;
            m_AgravTaxa = Currency();
            m_AgravTipo = 0;
        }
        flagsB = TextoFlags(l.texto("OpcoesTipoDoc"));
        desempacotaOpcoes(flagsB);
        m_EntidadeDefault = l.longo("IdEntDoc");
        m_SQLFiltroProdutos = l.apostrofos("CmdSQLMovDoc");
        m_IntCV = l.flag("IntMovCVDoc");
        m_IntCVPorDoc = l.flag("IntCVPorDoc");
        // The counter as it stood when the row was read; numbering reads the column again from the
        // table and drops kept loads before doing so.
        m_UltimoNumero = l.longo("NumUltDoc");
        m_MaximoValorDoc = l.valor("VMaxTipoDoc");
        m_MinimoValorDoc = l.valor("VMinTipoDoc");
    } catch (const std::exception &e) {
        PassaLigacaoPerdida(e);
        falhaLeitura();
        return false;
    }

    // Letters, then printing (skipped when letters failed).
    bool letras = true;
    // If the letters column fails, letras becomes false and the printing group is skipped, so its
    // fields keep what this object held before.
    grupoOpcional(
        completo, [&] { m_LetrasUso = l.inteiro("UsoLetraTipoDoc"); },
        [&] {
            m_LetrasUso = 0;
            letras = false;
        });
    if (letras) {
        grupoOpcional(
            completo,
            [&] {
                m_ListagemNumero = l.longo("ListagemTipoDoc");
                m_TextoImp1 = l.aparado("TextImp1TipoDoc");
                m_TextoImp2 = l.aparado("TextImp2TipoDoc");
                const qint16 preco = l.inteiro("TpPvpTipoDoc");
                // Stored price kinds above 4 are moved up by two, for example 5 becomes 7; kinds 0
                // to 4 are kept as read.
                m_TipoPreco = preco > 4 ? static_cast<qint16>(preco + 2) : preco;
            },
            [this] { m_ListagemNumero = 0; });
    }
    grupoOpcional(completo, [&] {
        m_TextoDefault[3] = l.aparado("DefCargaTipoDoc");
        m_TextoDefault[4] = l.aparado("DefDescargaTipoDoc");
        m_TextoDefault[5] = l.aparado("DefExpTipoDoc");
    });

    // Success is recorded once both required groups have passed; the optional groups after this
    // point only clear completo and never change m_Erro.
    m_Erro = 1;
    m_DescErro.clear();

    grupoOpcional(completo, [&] {
        m_ST_Existencia = l.apostrofos("SQL1TipoDoc");
        m_ST_Disponivel = l.apostrofos("SQL2TipoDoc");
        m_SQL_Descontos = l.apostrofos("SQL3TipoDoc");
        m_Ecra1 = l.longo("Ecra1TipoDoc");
        m_Regra = l.longo("RegraTipoDoc");
        m_RegraEntidade = l.longo("Ecra3TipoDoc");
    });
    grupoOpcional(completo, [&] {
        m_Atalho1 = l.longo("IdAtalho1");
        m_Atalho2 = l.longo("IdAtalho2");
        m_PastaID = l.longo("IdPasta");
        m_SeparadorID = l.longo("IdSp");
        m_RefArkiv = l.aparado("RefArkiv");
    });
    grupoOpcional(completo, [&] {
        m_IdD1 = l.longo("IdD1");
        m_IdD2 = l.longo("IdD2");
        m_IndicePeso = l.inteiro("PesoTipoDoc");
    });
    grupoOpcional(completo, [&] {
        // The two ids read by the previous group are cleared unless m_DescontoFrete is set. This
        // runs even when that group failed, and in that case it clears the ids the object held
        // before.
        if (!m_DescontoFrete) {
            m_IdD1 = 0;
            m_IdD2 = 0;
        }
        m_TipoImpressao = l.inteiro("DImpTipoDoc");
    });
    grupoOpcional(completo, [&] {
        m_CalculoEspecialActivo = l.flag("CEPvpTipoDoc");
        m_Formula = l.aparado("EXPvpTipoDoc");
        // The formula is broken down only after it has been read and trimmed; a failure in either
        // step ends the group.
        DecompoeFormula(m_Formula);
    });
    grupoOpcional(completo, [&] {
        m_PesquisaProdutos = l.longo("Pesq1TipoDoc");
        m_PesquisaEntidade = l.longo("Pesq2TipoDoc");
    });
    grupoOpcional(completo, [&] { m_LotesIsolados = l.inteiro("LoteTipoDoc"); });
    grupoOpcional(completo, [&] {
        // m_Recibo is cleared first, so a missing SAFT column leaves it false.
        m_Recibo = false;
        const qint16 codigo = l.inteiro("SAFTTipoDoc");
        // Codes 1 to 18 index the table from zero, for example 12 gives "GR" and signed. Any other
        // code, 0 included, leaves no prefix and no signing.
        if (codigo >= 1 && codigo <= 18) {
            const CodigoSAFT &c = CodigosSAFT[codigo - 1];
            m_SAFTSigla = QString::fromLatin1(c.sigla);
            m_AssinaSAFT = c.assinado;
        } else {
            m_SAFTSigla.clear();
            m_AssinaSAFT = false;
        }
        // Code 9 marks a receipt whatever the table entry says.
        m_Recibo = codigo == 9;
        m_SAFTSerie = l.aparado("SerieTipoDoc");
    });
    // A type whose documents are made remotely is never signed here.
    m_AssinaSAFT = m_AssinaSAFT && !m_DocumentoRemoto;
    // The load is stored under the text it was queried by and under the text for its loaded id, so
    // a later load by id finds a load that was first made by code. The empty semCodigo makes
    // consultaTipo take the id branch.
    if (leituras != nullptr && completo) {
        QString semCodigo;
        leituras->GuardaTipo({sql, consultaTipo(m_IdTipoDoc, semCodigo)}, m_Contexto.Operador, *this);
    }
    return true;
}

QString Cls2004Numeracao::consultaTipo(qint32 IdTipoDoc, QString &CodDoc)
{
    // The LEFT JOIN still returns a type that has no TipoDocAnexo row. The code is used only when
    // the id is 0 and the code is not empty: id 0 with code "FT" filters on CodTipoDoc, while id 7
    // filters on IdTipoDoc = 7 whatever the code.
    QString sql = QStringLiteral("SELECT T.*, TextoA, TextoB, TextoC ") + QStringLiteral(" FROM TipoDocumento AS T ") +
        QStringLiteral(" LEFT JOIN TipoDocAnexo AS A ON T.IdTipoDoc = A.IdTipoDoc ");
    // The key stays a literal: a statement with bound values is kept prepared, and the
    // prepared form of "T.*" would no longer match a type table of another layout
    // (PostgreSQL refuses a cached plan whose columns changed), which the load accepts.
    if (!CodDoc.isEmpty() && IdTipoDoc == 0)
        sql += QStringLiteral(" WHERE T.CodTipoDoc = ") + TextoSQL(CodDoc);
    else
        sql += QStringLiteral(" WHERE T.IdTipoDoc = ") + QString::number(IdTipoDoc);
    return sql;
}

void Cls2004Numeracao::tomaCarga(const Cls2004Numeracao &carregado)
{
    // What the load does not set stays this object's own: its connection and operator (the
    // same as the kept load's), and what numbering and its callers left here.
    const Cls2004Numeracao proprio = *this;
    *this = carregado;
    m_adoNum = proprio.m_adoNum;
    m_Contexto = proprio.m_Contexto;
    m_EntidadeID = proprio.m_EntidadeID;
    m_NumeroGerado = proprio.m_NumeroGerado;
    m_NumeroGeradoEntidade = proprio.m_NumeroGeradoEntidade;
    m_ProcessamentoGerado = proprio.m_ProcessamentoGerado;
    m_CodDiarioCTB = proprio.m_CodDiarioCTB;
    m_CodDocCTB = proprio.m_CodDocCTB;
}

// --- Probes of the load -----------------------------------------------------------------------

namespace {

// Whether an automatic-processing rule names the type in `coluna` (origin or destination).
bool existeRegraAuto(Connection &db, const QString &coluna, qint32 id)
{
    const cls2004MotorSQL dialecto = cls2004MotorSQL::For(db);
    // SelectTop(1) asks only for whether a row exists: true when at least one rule row has the id
    // in that column.
    return !db.Query(dialecto.SelectTop(1,
                                        coluna + QStringLiteral(" FROM ") + TbAutoProcessa + QStringLiteral(" WHERE ") +
                                            coluna + QStringLiteral(" = ?")),
                     {id})
                .IsEOF();
}

} // namespace

bool Cls2004Numeracao::ExisteOrigemAuto(qint32 id)
{
    return existeRegraAuto(*m_adoNum, QStringLiteral("IdTipoDocOrig"), id);
}

bool Cls2004Numeracao::ExisteDestinoAuto(qint32 id)
{
    return existeRegraAuto(*m_adoNum, QStringLiteral("IdTipoDocDest"), id);
}

bool Cls2004Numeracao::UtilizadorUsaDoc(qint32 id)
{
    // An UPDATE that changes nothing: exactly one row says the operator may use the type.
    const QString codigo = TextoComoGravado(m_Contexto.Operador);
    // The operator code is both the value set and the value matched, so the row stays the same;
    // only the count of affected rows is used.
    return m_adoNum->Execute(QStringLiteral("UPDATE UserDoc SET CodUser = ? WHERE IdTipoDoc = ? AND CodUser = ?"),
                             {codigo, id, codigo}) == 1;
}

qint32 Cls2004Numeracao::PrimeiroArmazem()
{
    const cls2004MotorSQL dialecto = cls2004MotorSQL::For(*m_adoNum);
    const Recordset rs = m_adoNum->Query(
        dialecto.SelectTop(1, QStringLiteral("IdArmazem FROM ") + TbArmazem + QStringLiteral(" ORDER BY CODARMAZEM ")));
    // 0 when the warehouse table has no rows; otherwise the id of the first warehouse by code,
    // read through LeadingInteger.
    return rs.IsEOF() ? 0 : LeadingInteger<qint32>(rs.Text(QStringLiteral("IdArmazem")));
}
