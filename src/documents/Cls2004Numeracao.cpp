// The document-type record: construction, computed properties, the flag strings and the
// rules that derive a field from others. Loading and numbering have source files of their
// own.

#include "Cls2004Numeracao.h"

#include "base/LeadingNumber.h"
#include "config/ConfigBase.h"
#include "platform/system/RuntimeError.h"

#include <QDateTime>

namespace {

// This is the only error the indexed getters and setter raise. Being noreturn, it lets them read
// the array straight after the check.
[[noreturn]] void foraDosLimites()
{
    throw RuntimeError(9, QStringLiteral("Subscript out of range"));
}

} // namespace

// Until a load or numbering call replaces them, the code is "[n/a]", Erro is -1 and DescErro
// reports that no number was generated.
Cls2004Numeracao::Cls2004Numeracao(Connection &adoNum)
    : m_CODIGO(QStringLiteral("[n/a]"))
    , m_Erro(-1)
    , m_DescErro(QStringLiteral("Número não gerado"))
    , m_DefaultVer(1)
    , m_adoNum(&adoNum)
{
}

Cls2004Numeracao::~Cls2004Numeracao() = default;

// --- Indexed texts ---------------------------------------------------------------------------

QString Cls2004Numeracao::Notas(qint16 i) const
{
    // The array has four entries, so 0 is accepted even though the load never fills it.
    if (i < 0 || i > 3)
        foraDosLimites();
    return m_Notas[static_cast<size_t>(i)];
}

QString Cls2004Numeracao::TituloTexto(qint16 i) const
{
    if (i < 0 || i > 3)
        foraDosLimites();
    return m_TituloTexto[static_cast<size_t>(i)];
}

QString Cls2004Numeracao::TextoDefault(qint32 i) const
{
    // TextoDefault has six entries, indices 0 to 5.
    if (i < 0 || i > 5)
        foraDosLimites();
    return m_TextoDefault[static_cast<size_t>(i)];
}

void Cls2004Numeracao::setTextoDefault(qint32 i, const QString &v)
{
    if (i < 0 || i > 5)
        foraDosLimites();
    m_TextoDefault[static_cast<size_t>(i)] = v;
}

// --- Computed properties -----------------------------------------------------------------------

bool Cls2004Numeracao::UsaTextosAnexos() const
{
    // Only titles 1 to 3 count, and a title made only of blanks counts as unused.
    for (int i = 1; i <= 3; ++i) {
        if (!m_TituloTexto[static_cast<size_t>(i)].trimmed().isEmpty())
            return true;
    }
    return false;
}

QString Cls2004Numeracao::TextoImp1() const
{
    // A blank stored text reads as the default label, while the setter keeps whatever it is given.
    return m_TextoImp1.trimmed().isEmpty() ? QStringLiteral("2ºModelo") : m_TextoImp1;
}

QString Cls2004Numeracao::TextoImp2() const
{
    return m_TextoImp2.trimmed().isEmpty() ? QStringLiteral("Listagem") : m_TextoImp2;
}

QString Cls2004Numeracao::SQLProdutos() const
{
    // The filter is padded with one space on each side so it can be spliced into a statement. An
    // empty filter gives two spaces.
    return u' ' + m_SQLFiltroProdutos.trimmed() + u' ';
}

QString Cls2004Numeracao::SAFTAssinarProperty() const
{
    return m_AssinaSAFT ? QStringLiteral("True") : QStringLiteral("False");
}

void Cls2004Numeracao::setSAFTAssinarProperty(const QString &v)
{
    // "true" or " FALSE " match in any case once trimmed. Any other number text sets the switch
    // when it is non-zero: "0.0" clears it, "2" sets it, and "yes" throws.
    const QString t = v.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        m_AssinaSAFT = true;
        return;
    }
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        m_AssinaSAFT = false;
        return;
    }
    bool ok = false;
    const double numero = t.toDouble(&ok);
    if (!ok)
        throw RuntimeError(RuntimeError::TypeMismatch, QStringLiteral("Type mismatch"));
    m_AssinaSAFT = numero != 0;
}

bool Cls2004Numeracao::SAFTAssinar(const QDate &DataDoc) const
{
    // Compared as date-time values: an unset certification date is the zero date.
    const QDate certificacao = ConfigGlobal().DtCertificacao();
    // An invalid date compares as this zero date. An unset certification date therefore lets every
    // dated document sign, and an undated document signs only when no certification date is set.
    const QDate zero(1899, 12, 30);
    const QDate doc = DataDoc.isValid() ? DataDoc : zero;
    return m_AssinaSAFT && doc >= (certificacao.isValid() ? certificacao : zero);
}

bool Cls2004Numeracao::ValorValido(Currency vValor) const
{
    if (!m_LimitaValores)
        return true;
    if (vValor < m_MinimoValorDoc)
        return false;
    // A maximum of zero means no upper bound, but the minimum always applies. With both at zero, a
    // value of -1 fails and 1000 passes.
    if (m_MaximoValorDoc != Currency() && vValor > m_MaximoValorDoc)
        return false;
    return true;
}

// --- Flag strings -----------------------------------------------------------------------------

QString Cls2004Numeracao::TextoFlags(const QString &stored)
{
    // With 50 blanks appended, an empty stored text still has positions 1 to 50. Those positions
    // read as 0.
    return stored.trimmed() + QString(TamanhoFlagsExtra, u' ');
}

int Cls2004Numeracao::ValorPosicao(const QString &flags, int pos)
{
    // A position outside the text, or a character that is not a digit, reads as 0. For "1a3",
    // position 2 gives 0 and position 3 gives 3.
    if (pos < 1 || pos > flags.size())
        return 0;
    const QChar c = flags.at(pos - 1);
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}

void Cls2004Numeracao::desempacotaExtra3(const QString &a)
{
    // um needs exactly the digit 1, so a 2 leaves the switch off. zero is true for 0, a blank or a
    // letter, so the switches read through zero are on by default.
    const auto um = [&a](int p) { return ValorPosicao(a, p) == 1; };
    const auto zero = [&a](int p) { return ValorPosicao(a, p) == 0; };
    m_PodeMudarData = zero(1);
    // This reads m_Armazem, so the warehouse must be loaded before the flags are unpacked. With no
    // warehouse, the warehouse can always be changed.
    m_PodeMudarArmazem = zero(2) || m_Armazem == 0;
    m_NumeraEntidade = um(3);
    m_DadosEntBloqueados = um(4);
    m_PrecosBloqueados = um(5);
    m_ProcessarAuto = um(6);
    m_VariosArmazens = um(7);
    m_Dualidade = um(8);
    m_ValidarCompra = um(9);
    m_DescontosEspeciais = um(10);
    m_EspecialOp = um(11);
    m_OpEspecial1 = um(12) ? 1 : 0;
    m_AvisoCredito = um(13);
    m_OpEspecial2 = um(14) ? 1 : 0;
    m_PMCOnLine = um(15);
    m_PuxaDataDisp = um(16);
    // The associated type is kept only when position 17 is 1 and the loaded id is positive; in
    // every other case it becomes 0.
    if (!(um(17) && m_DocAssociado > 0))
        m_DocAssociado = 0;
    m_ForcaIvaInc = um(18);
    m_MantemIliquido = um(19);
    m_StockData = um(20);
    m_AvisoPMVMMV = um(21);
    m_Bloqueado = um(22);
    m_AnulaComissao = um(23);
    m_GravarAberto = zero(24);
    // Positions 25 and 26 are read as digit values from 0 to 9, not as switches. Position 41 is
    // not read at all.
    m_DefaultImp = static_cast<qint16>(ValorPosicao(a, 25));
    m_DefaultVer = static_cast<qint16>(ValorPosicao(a, 26));
    m_IncluirTaxasPvp = um(27);
    m_AlteraEstado = um(28);
    m_PesqCodBar = um(29);
    m_LinhaDupla = um(30);
    m_LimitaValores = um(31);
    m_UsaCodBarEspeciais = um(32);
    m_UsaDescontosFin = um(33);
    m_DocumentoRemoto = um(34);
    m_TaxasForca = um(35);
    m_TaxasCancela = um(36);
    m_NumeraGT = um(37);
    m_EcraSuplementar = um(38);
    m_DesligaFiltroEnt = um(39);
    m_Periodico = um(40);
    m_DescontoFrete = um(42);
    m_PlanoEnc = um(43);
    m_TruncaDescontos = um(44);
    m_DtEDtV = um(45);
    m_IgnoraLotes = um(46);
    m_LotesPorArmazem = um(47);
    m_DeveAnexar = zero(48);
    m_IgnoraComposto = zero(49);
    m_UsaPUV = um(50);
}

// This must run after desempacotaExtra3, because a DefaultEmail of 1 clears the DefaultImp and
// DefaultVer set there.
void Cls2004Numeracao::desempacotaOpcoes(const QString &b)
{
    const auto um = [&b](int p) { return ValorPosicao(b, p) == 1; };
    m_VerVendedor = um(1);
    m_EcraQualidade = um(2);
    m_UsaNumerosSerie = um(3);
    m_PassaObsProduto = um(4);
    m_DescEspParaCCTes = um(5);
    m_UsaMolduras = um(6);
    m_Adiantamentos = um(7);
    m_ForcaLinhas = um(8);
    m_DefaultEmail = static_cast<qint16>(ValorPosicao(b, 9));
    if (m_DefaultEmail == 1) {
        m_DefaultImp = 0;
        m_DefaultVer = 0;
    }
    m_CreditoArmOFF = ValorPosicao(b, 10) != 0;
}

// --- Derived attributes -------------------------------------------------------------------

qint16 Cls2004Numeracao::CalculaOperacaoStock(bool movStock, bool procEncSemStock, qint16 tipoMovimento,
                                              qint16 campoStock, qint16 tipoEntidade)
{
    // Without stock movement, the code is 16 when orders are processed without stock, and -1
    // otherwise.
    if (!movStock)
        return procEncSemStock ? 16 : -1;
    // 16-bit arithmetic, as the stored columns are 16-bit.
    const qint16 codigo = static_cast<qint16>(10 * tipoMovimento + campoStock);
    // For example, movement 1 with field 2 gives 12, which entity kinds 1 and 2 accept. Kind 3
    // accepts only 4, kinds 0, 4 and 5 accept any code, and any other kind gives -1.
    switch (tipoEntidade) {
    case 1:
    case 2: return (codigo == 0 || codigo == 10 || codigo == 12) ? codigo : qint16(-1);
    case 3: return codigo == 4 ? qint16(4) : qint16(-1);
    case 0:
    case 4:
    case 5: return codigo;
    default: return -1;
    }
}

QString Cls2004Numeracao::MascaraNumero(const QString &textoImpressao, qint16 numDigitos, const QString &codigo)
{
    const QString s = textoImpressao.trimmed();
    // A non-positive digit count means 8 digits. The zeros are capped at 28 and the # signs at 35.
    const int digitos = numDigitos <= 0 ? 8 : numDigitos;
    const QString zeros = QString(28, u'0').left(digitos);
    const QString cardinais = QString(35, u'#').left(digitos);
    const QChar aspa = u'"';
    for (const auto &[marca, padrao] :
         {std::pair {QStringLiteral("[0]"), zeros}, std::pair {QStringLiteral("[#]"), cardinais}}) {
        // The markers are looked for only in a trimmed text longer than two characters, "[0]"
        // before "[#]". "FT [0]" with 5 digits gives `"FT "00000""`.
        const qsizetype p = s.size() > 2 ? s.indexOf(marca) : -1;
        if (p >= 0)
            return aspa + s.left(p) + aspa + padrao + aspa + s.mid(p + 3) + aspa;
    }
    // With no marker, code FT and 8 digits give `"FT Nº "00000000`.
    return aspa + codigo.trimmed() + QStringLiteral(" Nº ") + aspa + zeros;
}

QString Cls2004Numeracao::FormatoNumeroDoc()
{
    // This also stores the corrected digit count in the object, not only in the mask.
    if (m_NumDigitos <= 0)
        m_NumDigitos = 8;
    return MascaraNumero(m_TextoImpressao, m_NumDigitos, m_CODIGO);
}

QString Cls2004Numeracao::FormataNumero(qint32 numero, const QString &mascara)
{
    // Quoted text stands for itself; each "0" is a digit shown as 0 when the number is
    // shorter, each "#" a digit left out; a number longer than the pattern is shown whole.
    QString antes, depois;
    int zeros = 0, cardinais = 0;
    bool dentro = false, passouDigitos = false;
    // Text outside quotes before the first placeholder goes to antes, and all later text goes to
    // depois. A 0 or # inside quotes stays literal.
    for (const QChar c : mascara) {
        if (c == u'"') {
            dentro = !dentro;
            continue;
        }
        if (!dentro && (c == u'0' || c == u'#')) {
            (c == u'0' ? zeros : cardinais) += 1;
            passouDigitos = true;
            continue;
        }
        (passouDigitos ? depois : antes) += c;
    }
    // Widening to 64 bits lets the smallest qint32 be negated without overflow.
    const QString absoluto = QString::number(qAbs(static_cast<qint64>(numero)));
    QString digitos = absoluto;
    // With mask `"FT "00000""`, 42 gives "FT 00042" and 1234567 gives "FT 1234567".
    if (digitos.size() < zeros)
        digitos = QString(zeros - digitos.size(), u'0') + digitos;
    // A mask made only of # shows zero as no digits at all, as in "FT ".
    if (numero == 0 && zeros == 0)
        digitos.clear();
    // The sign goes between the prefix and the padded digits, so -42 gives "FT -00042".
    return antes + (numero < 0 ? QStringLiteral("-") : QString()) + digitos + depois;
}

void Cls2004Numeracao::DecompoeFormula(const QString &texto)
{
    // "A|B|f" gives labels A and B with formula f, and "A|f" keeps the default Y label. A text
    // with no bar resets both labels and leaves the formula as it was.
    m_TextoX = QStringLiteral("Valor X");
    m_TextoY = QStringLiteral("Valor Y");
    const qsizetype p1 = texto.indexOf(u'|');
    if (p1 < 0)
        return;
    const qsizetype p2 = texto.indexOf(u'|', p1 + 1);
    m_TextoX = texto.left(p1);
    if (p2 >= 0) {
        m_TextoY = texto.mid(p1 + 1, p2 - p1 - 1);
        m_Formula = texto.mid(p2 + 1);
    } else {
        m_Formula = texto.mid(p1 + 1);
    }
}
