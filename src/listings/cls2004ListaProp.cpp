/*
 * Saves a listing definition into an ArmazemListagem store and loads it back. On save, the header
 * record is laid out in fixed-width fields. The password, the SQL script, an options record and
 * the title are sealed through cls2004Criptar. A security record then joins the options' code with
 * the title's code. On load, the title, options and security records are opened in that order and
 * checked against each other before the script is opened. The script's key includes
 * CodigoSeguranca, which comes from the security record, so sealing the options must come before
 * sealing or opening the script. A definition in the old header layout is read by that layout and
 * saved again at once in the current one.
 */
#include "cls2004ListaProp.h"

#include "ArmazemListagem.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/cls2004Criptar.h"
#include "platform/system/Clock.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

// Texts kept as their character codes shifted by a step, and put together when needed.
QString montar(std::initializer_list<int> codigos, int passo)
{
    // Each character is its code minus the step, so the same codes and step always give the same
    // text.
    QString t;
    for (int c : codigos)
        t += QChar(c - passo);
    return t;
}

QString esquerda(const QString &t, int largura)
{
    // Trims first and then pads or cuts to exactly largura characters. For example, ("  ab ", 4)
    // gives "ab  ".
    return t.trimmed().leftJustified(largura, QLatin1Char(' '), true);
}

QString digitos(qint64 v, int largura)
{
    // The largest value that fits is 10^largura − 1, so a width of 2 allows 0 to 99.
    qint64 maximo = 1;
    for (int i = 0; i < largura; ++i)
        maximo *= 10;
    // A number that does not fit its field is held to it, so the later fields keep their places.
    v = std::clamp<qint64>(v, 0, maximo - 1);
    // Zero-padded on the left. For example, digitos(7, 2) gives "07", digitos(123, 2) gives "99"
    // and digitos(-5, 2) gives "00".
    return QString::number(v).rightJustified(largura, QLatin1Char('0'));
}

// 1-based position and width, from a record completed with blanks.
QString campo(const QString &r, int pos, int largura)
{
    // A position past the end of r gives a shorter or empty text, so callers pad the record first.
    return r.mid(pos - 1, largura);
}

qint64 numero(const QString &t)
{
    try {
        // Only the leading number of the text counts, and the cast drops its fraction, so 12.9
        // reads as 12. Infinite or NaN values give 0.
        const double v = LeadingNumber(t);
        return std::isfinite(v) ? static_cast<qint64>(v) : 0;
    } catch (...) {
        // A header field that is no number reads as 0.
        return 0;
    }
}

QDate dataDefinicao(const QString &t)
{
    QDate d;
    try {
        d = TextoParaData(t);
    } catch (...) {
        // A header date that is no date: today.
        d = Clock::Today();
    }
    // Any date before this one, whether read or the fallback, is raised to it.
    const QDate minimo(2001, 12, 31);
    return d < minimo ? minimo : d;
}

// The result of one seal or open: whether the cipher accepted it, the text it produced, and that
// text's security code.
struct Selo
{
    bool valido = false;
    QString texto;
    QString codigo;
};

Selo selar(const QString &texto, const QString &chave)
{
    // A new cipher object is used for every call, so no state passes from one seal or open to the
    // next.
    cls2004Criptar c;
    c.DoEncrypta(texto, chave);
    return {c.Valido(), c.Texto(), c.CodigoSeguranca()};
}

Selo abrir(const QString &texto, const QString &chave)
{
    cls2004Criptar c;
    c.DoDescrypta(texto, chave);
    return {c.Valido(), c.Texto(), c.CodigoSeguranca()};
}

} // namespace

ChavesListagem ChavesListagem::Padrao()
{
    // Each default text is built by montar from its own codes and step.
    ChavesListagem k;
    k.ChaveSenha = montar({121, 117, 120, 133, 103, 59}, 3);
    k.Sal = montar({84, 77, 80, 87, 81, 72, 78, 72, 85, 71}, 7);
    k.Testemunho = montar({93, 74, 87, 64, 62}, 9);
    k.MarcaData = montar({72, 82}, 4);
    k.MarcaVersao = montar({93, 55}, 5);
    k.MarcaOpcoes = montar({85, 86}, 6);
    k.MarcaTitulo = montar({88, 81}, 4);
    k.MarcaSeguranca = montar({92, 76}, 7);
    k.PrefixoVazio = montar({80, 77, 87, 93}, 8);
    return k;
}

// Iniciar runs here, so a new object already holds the values of a new definition.
cls2004ListaProp::cls2004ListaProp(ContextoListagem contexto, ChavesListagem chaves)
    : m_ctx(std::move(contexto))
    , m_chaves(std::move(chaves))
{
    Iniciar();
}

void cls2004ListaProp::setTabela(const QString &nome)
{
    const QString n = nome.toUpper();
    // The comparison ignores case because the name is upper-cased first. For example, "mapas"
    // gives 2. An unknown name gives 50, and Tabela() turns 50 back into an empty text.
    m_tipoUso = n == QLatin1String("LISTAGENS") ? 1
        : n == QLatin1String("MAPAS")           ? 2
        : n == QLatin1String("LISTAMAPAS")      ? 3
        : n == QLatin1String("LISTACFG")        ? 4
                                                : 50;
}

QString cls2004ListaProp::Tabela() const
{
    switch (m_tipoUso) {
    case 1: return QStringLiteral("LISTAGENS");
    case 2: return QStringLiteral("MAPAS");
    case 3: return QStringLiteral("LISTAMAPAS");
    case 4: return QStringLiteral("LISTACFG");
    default: return QString();
    }
}

bool cls2004ListaProp::Iniciar()
{
    // Numero, Senha, Observacoes, TipoListagem, RegOpcoes, CodigoSeguranca and the sealed texts
    // keep their values here. A load sets them again from the store.
    cmdSQL.clear();
    DATA = Clock::Today();
    Menu = 0;
    NomeMenu.clear();
    Referente.clear();
    SubGrupo.clear();
    Titulo.clear();
    Versao.clear();
    m_reservado.clear();
    OldVersao = false;
    VerListagem = 4;
    AutorBloqueado = false;
    AutorCopyright = m_ctx.NomeEmpresa;
    AutorNome = m_ctx.NomeUtilizador;
    Editavel = EditaSQL = true;
    TemIcon = TemImagem = TemLogotipo = false;
    m_aplicacao = m_ctx.AppIDInterna;
    m_opcoesAbertas.clear();
    m_msg = QStringLiteral("LISTAGEM INICIALIZADA");
    AutoVer = AutoVerDisable = EcraDestino = 0;
    m_tipoUso = 1;
    Mensagem.clear();
    SQLAlerta.clear();
    TipoResultado = 0;
    Resultado = 0;
    Operacao = 0;
    Alerta = false;
    return true;
}

// --- Keys -----------------------------------------------------------------------------------

QString cls2004ListaProp::chaveScript() const
{
    // The version mark is added only for format 4 and later. Because of this, a script sealed
    // while VerListagem was 4 does not open after VerListagem has become 3, and the reverse also
    // holds.
    const QString versao = VerListagem >= 4 ? m_chaves.MarcaVersao : QString();
    // With a password, the key is the trimmed password, the security code and the version mark.
    // Without one, it is built from the definition's date instead. Changing the password, DATA or
    // CodigoSeguranca between sealing and opening therefore makes the script unreadable.
    if (!Senha.trimmed().isEmpty())
        return Senha.trimmed() + CodigoSeguranca + versao;
    return m_chaves.MarcaData + DATA.toString(QStringLiteral("dd-MM-yyyy")) + CodigoSeguranca + versao;
}

QString cls2004ListaProp::chaveOpcoes() const
{
    // The three record keys each combine the definition number and the application with a
    // different mark in a different order. A record sealed for listing 12 therefore does not open
    // as listing 13.
    return QString::number(Numero) + m_chaves.MarcaOpcoes + QString::number(m_aplicacao);
}

QString cls2004ListaProp::chaveTitulo() const
{
    return m_chaves.MarcaTitulo + QString::number(Numero) + QString::number(m_aplicacao);
}

QString cls2004ListaProp::chaveSeguranca() const
{
    return QString::number(m_aplicacao) + m_chaves.MarcaSeguranca + QString::number(Numero);
}

// --- Password and script ----------------------------------------------------------------------

QString cls2004ListaProp::CodificaSenha(const QString &senha) const
{
    // A blank password is stored as an empty text and not sealed.
    if (senha.trimmed().isEmpty())
        return QString();
    // "HH:mm:ss.zzz" already has 12 characters, so the first 8 are the current time's "HH:mm:ss".
    // Sealing the same password twice gives different texts.
    const QString sal = QString(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + m_chaves.Sal).left(8);
    const QString parte = senha.leftJustified(8, QLatin1Char(' '), true);
    QString mistura;
    for (int i = 0; i < 8; ++i)
        mistura += sal.at(i) + QString(parte.at(i));
    return selar(mistura, m_chaves.ChaveSenha).texto;
}

QString cls2004ListaProp::DescodificaSenha(const QString &guardada) const
{
    if (guardada.isEmpty())
        return QString();
    const Selo s = abrir(guardada, m_chaves.ChaveSenha);
    if (!s.valido)
        return QString();
    QString r;
    // The odd positions 1, 3 … 15 hold the password characters that CodificaSenha put there, so at
    // most 8 characters come back.
    for (int i = 1; i < 16 && i < s.texto.size(); i += 2)
        r += s.texto.at(i);
    return r.trimmed();
}

QString cls2004ListaProp::CodificaSQL(const QString &script) const
{
    const QString chave = chaveScript();
    const Selo primeiro = selar(script, chave);
    // The script is sealed once only to get its code. That code is then appended to the script,
    // and the result is sealed again. DescodificaSQL relies on the last 10 characters being that
    // code.
    return selar(script + primeiro.codigo, chave).texto;
}

QString cls2004ListaProp::DescodificaSQL(const QString &guardado) const
{
    QString s = guardado;
    // A stored text under 20 characters gets 20 blanks added, not enough blanks to reach 20.
    if (s.size() < 20)
        s += QString(20, QLatin1Char(' '));
    // An old-format definition with no password keeps its script unsealed, so it is returned as
    // stored.
    if (Senha.trimmed().isEmpty() && OldVersao)
        return s;
    const QString chave = chaveScript();
    const Selo aberto = abrir(s, chave);
    if (!aberto.valido || aberto.texto.size() < 10)
        return QString();
    const QString corpo = aberto.texto.left(aberto.texto.size() - 10);
    const QString cauda = aberto.texto.right(10);
    // The body is sealed again, and its code must equal the stored tail, so a text that opens but
    // has been altered gives an empty script.
    return selar(corpo, chave).codigo == cauda ? corpo : QString();
}

// --- Options, title seal, security record ---------------------------------------------------

QString cls2004ListaProp::registoOpcoes() const
{
    // The reserved positions come from the record the last load opened. Values this class does not
    // read therefore survive a load and a save. A new definition gets the fixed fillers.
    const QString lido = m_opcoesAbertas.leftJustified(250, QLatin1Char(' '), true);
    const bool aberto = !m_opcoesAbertas.isEmpty();
    const auto reservado = [&](int pos, int largura, const QString &fill) {
        return aberto ? campo(lido, pos, largura) : fill;
    };
    QString r;
    r += AutorCopyright.leftJustified(50, QLatin1Char(' '), true);
    r += AutorNome.leftJustified(50, QLatin1Char(' '), true);
    r += reservado(101, 10, QStringLiteral("0000000000"));
    r += AutorBloqueado ? QLatin1Char('X') : QLatin1Char('A');
    r += reservado(112, 1, QStringLiteral(" "));
    r += Editavel ? QLatin1Char('E') : QLatin1Char('X');
    r += reservado(114, 2, QStringLiteral("  "));
    r += TemLogotipo ? QLatin1Char('L') : QLatin1Char('D');
    r += TemImagem ? QLatin1Char('I') : QLatin1Char('X');
    r += TemIcon ? QLatin1Char('1') : QLatin1Char('0');
    r += reservado(119, 1, QStringLiteral(" "));
    r += digitos(VerListagem, 2);
    r += EditaSQL ? QLatin1Char('S') : QLatin1Char('N');
    QString fim = reservado(123, 50, QString(50, QLatin1Char('x')));
    // An opened record shorter than 172 characters has its last reserved block completed with 'x'.
    if (fim.size() < 50)
        fim += QString(50 - fim.size(), QLatin1Char('x'));
    r += fim;
    r += QString::number(Numero);
    return r;
}

void cls2004ListaProp::CodificaOpcoes()
{
    const Selo opcoes = selar(registoOpcoes(), chaveOpcoes());
    RegOpcoes = opcoes.texto;
    QString ca;
    if (Titulo.trimmed().isEmpty()) {
        // A blank title is stored as it is. Its place in the security record goes to the
        // empty-title prefix plus the number, for example the prefix followed by "12" for listing
        // 12.
        m_seloTitulo = Titulo;
        ca = m_chaves.PrefixoVazio + QString::number(Numero);
    } else {
        const Selo titulo = selar(Titulo, chaveTitulo());
        m_seloTitulo = titulo.texto;
        ca = titulo.codigo;
    }
    // The security text repeats the options code and the title code. abrirSelados checks that it
    // starts with the first and ends with the second. Its own code becomes CodigoSeguranca and so
    // becomes part of the script key.
    const Selo seguranca = selar(opcoes.codigo + ca + opcoes.codigo + ca, chaveSeguranca());
    m_seguranca = seguranca.texto;
    CodigoSeguranca = seguranca.codigo;
}

bool cls2004ListaProp::DescodificaOpcoes()
{
    const QString r = RegOpcoes.leftJustified(250, QLatin1Char(' '), true);
    AutorCopyright = campo(r, 1, 50).trimmed();
    AutorNome = campo(r, 51, 50).trimmed();
    // Only 'A' means unlocked, and only 'N' turns SQL editing off. Editavel needs exactly 'E', so
    // a blank record leaves it false while EditaSQL stays true.
    AutorBloqueado = campo(r, 111, 1) != QLatin1String("A");
    Editavel = campo(r, 113, 1) == QLatin1String("E");
    TemLogotipo = campo(r, 116, 1) == QLatin1String("L");
    TemImagem = campo(r, 117, 1) == QLatin1String("I");
    TemIcon = campo(r, 118, 1) == QLatin1String("1");
    VerListagem = static_cast<qint16>(numero(campo(r, 120, 2)));
    EditaSQL = campo(r, 122, 1) != QLatin1String("N");
    return true;
}

bool cls2004ListaProp::abrirSelados()
{
    // A definition written with a blank title keeps it blank, unsealed, and its security
    // record carries the empty-title prefix instead of the title's code: it loads with an
    // empty title.
    const Selo titulo = m_seloTitulo.trimmed().isEmpty()
        ? Selo {true, QString(), m_chaves.PrefixoVazio + QString::number(Numero)}
        : abrir(m_seloTitulo, chaveTitulo());
    if (!titulo.valido) {
        m_msg = QStringLiteral("Listagem com título inválido");
        return false;
    }
    // Options are opened only after the title, and security only after both, because the security
    // check needs both codes.
    const Selo opcoes = abrir(RegOpcoes, chaveOpcoes());
    if (!opcoes.valido) {
        m_msg = QStringLiteral("Listagem com opções inválidas");
        return false;
    }
    // The cipher drops the blanks of empty author fields at the start of the record; the
    // record ends in the listing number, so its written length says how many to put back.
    RegOpcoes = opcoes.texto.rightJustified(172 + QString::number(Numero).size(), QLatin1Char(' '));
    const Selo seguranca = abrir(m_seguranca, chaveSeguranca());
    if (!seguranca.valido) {
        m_msg = QStringLiteral("Listagem com validação inválida");
        return false;
    }
    if (!seguranca.texto.startsWith(opcoes.codigo) || !seguranca.texto.endsWith(titulo.codigo)) {
        m_msg = QStringLiteral("Listagem com código de segurança inválido");
        return false;
    }
    // A definition that passes every check takes its security code from the stored record. This is
    // the code the script was sealed under.
    CodigoSeguranca = seguranca.codigo;
    m_opcoesAbertas = RegOpcoes;
    return DescodificaOpcoes();
}

// --- Header record ---------------------------------------------------------------------------

QString cls2004ListaProp::registoCabecalho() const
{
    // The layout is: 1-156 blank, 157-161 a check mark, 162-206 blank, 207 '?', 208-300 blank,
    // 301-325 Referente, 326-350 SubGrupo, 351-352 Menu, 353-402 NomeMenu, 403-412 date, 413-422
    // Versao, 423-447 reserved, 448-456 Numero, 457-506 password, and run fields from 507 on.
    // lerCabecalho reads these positions.
    QString h(156, QLatin1Char(' '));
    // The check mark is five characters of a newly sealed fixed text, so it changes on each save.
    h += CodificaSenha(m_chaves.Testemunho).leftJustified(7, QLatin1Char(' ')).mid(2, 5);
    h += QString(45, QLatin1Char(' '));
    // Position 207 is never blank in this layout. LoadDadosListagem uses it to tell this format
    // from the old one.
    h += QLatin1Char('?');
    h += QString(93, QLatin1Char(' '));
    h += esquerda(Referente, 25);
    h += esquerda(SubGrupo, 25);
    h += digitos(Menu, 2);
    h += esquerda(NomeMenu, 50);
    h += DATA.toString(QStringLiteral("yyyy-MM-dd")).leftJustified(10, QLatin1Char(' '), true);
    h += esquerda(Versao, 10);
    h += esquerda(m_reservado, 25);
    h += digitos(Numero, 9);
    h += CodificaSenha(Senha).leftJustified(50, QLatin1Char(' '), true);
    h += digitos(m_aplicacao, 3);
    h += digitos(EcraDestino, 4);
    h += digitos(AutoVerDisable, 1);
    h += digitos(AutoVer, 1);
    h += digitos(m_tipoUso, 1);
    h += digitos(TipoListagem, 2);
    h += Alerta ? QLatin1Char('1') : QLatin1Char('0');
    h += digitos(TipoResultado, 2);
    h += digitos(Resultado, 9);
    h += digitos(Operacao, 2);
    // The message is written in full, but lerCabecalho reads back only its first 50 characters.
    h += Mensagem;
    return h;
}

void cls2004ListaProp::lerCabecalhoAntigo(const QString &h)
{
    // The old layout starts at position 1 and ends with the password at 157-206.
    Referente = campo(h, 1, 25).trimmed();
    SubGrupo = campo(h, 26, 25).trimmed();
    Menu = static_cast<qint16>(numero(campo(h, 51, 2)));
    NomeMenu = campo(h, 53, 50).trimmed();
    DATA = dataDefinicao(campo(h, 103, 10));
    Versao = campo(h, 113, 10).trimmed();
    m_reservado = campo(h, 123, 25).trimmed();
    const qint64 n = numero(campo(h, 148, 9));
    // A blank or zero number keeps the Numero the object already had.
    if (n > 0)
        Numero = static_cast<qint32>(n);
    Senha = DescodificaSenha(campo(h, 157, 50).trimmed());
}

void cls2004ListaProp::lerCabecalho(const QString &h)
{
    Referente = campo(h, 301, 25).trimmed();
    SubGrupo = campo(h, 326, 25).trimmed();
    Menu = static_cast<qint16>(numero(campo(h, 351, 2)));
    NomeMenu = campo(h, 353, 50).trimmed();
    DATA = dataDefinicao(campo(h, 403, 10));
    Versao = campo(h, 413, 10).trimmed();
    m_reservado = campo(h, 423, 25).trimmed();
    Numero = static_cast<qint32>(numero(campo(h, 448, 9)));
    Senha = DescodificaSenha(campo(h, 457, 50).trimmed());
    m_aplicacao = static_cast<qint32>(numero(campo(h, 507, 3)));
    EcraDestino = static_cast<qint16>(numero(campo(h, 510, 4)));
    AutoVerDisable = static_cast<qint16>(numero(campo(h, 514, 1)));
    AutoVer = static_cast<qint16>(numero(campo(h, 515, 1)));
    // A blank usage or listing type reads as 1. A blank in any other numeric field reads as 0.
    m_tipoUso = campo(h, 516, 1).trimmed().isEmpty() ? 1 : static_cast<qint16>(numero(campo(h, 516, 1)));
    TipoListagem = campo(h, 517, 2).trimmed().isEmpty() ? 1 : static_cast<qint16>(numero(campo(h, 517, 2)));
    Alerta = campo(h, 519, 1) == QLatin1String("1");
    TipoResultado = static_cast<qint16>(numero(campo(h, 520, 2)));
    Resultado = static_cast<qint32>(numero(campo(h, 522, 9)));
    Operacao = static_cast<qint16>(numero(campo(h, 531, 2)));
    Mensagem = campo(h, 533, 50).trimmed();
}

// --- Load and save ---------------------------------------------------------------------------

bool cls2004ListaProp::LoadDadosListagem(ArmazemListagem &armazem)
{
    // These three fields are reset here and again by Iniciar. TipoListagem is set to 1 for the old
    // format, which has no such field.
    EcraDestino = AutoVerDisable = AutoVer = 0;
    Iniciar();
    TipoListagem = 1;
    // The 1600 added blanks make every header position exist. A short header still reads, and its
    // position 207 is blank, so it is taken as old format.
    const QString h = armazem.Rodape[0] + QString(1600, QLatin1Char(' '));
    const QString t = armazem.Rodape[1].trimmed();
    if (h.at(206) == QLatin1Char(' ')) {
        // The old format kept the script where the security record now goes. It is copied into the
        // script's place before the rewrite.
        armazem.Cabecalho[2] = armazem.Cabecalho[0];
        lerCabecalhoAntigo(h);
        OldVersao = true;
        AutorCopyright = QStringLiteral("Definição convertida");
        AutorNome = QStringLiteral("Deptº Desenvolvimento");
        VerListagem = 3;
        // An old title that is empty or "N/D" is replaced by the text in the store's second head
        // field.
        Titulo = (t.isEmpty() || t == QLatin1String("N/D")) ? armazem.Cabecalho[1] : t;
        // With no security code, the old script opens under a key built from the password or date
        // alone.
        CodigoSeguranca.clear();
        cmdSQL = DescodificaSQL(armazem.Cabecalho[0]);
        // The definition is written back in the current format straight away. The next load
        // therefore takes the other branch.
        SaveDadosListagem(armazem, Tabela());
        return true;
    }
    // Cut by position before trimming: a blank title must not take the notes' place.
    const QString titulo = armazem.Rodape[1] + QString(100, QLatin1Char(' '));
    // For example, 50 blanks followed by "notes" give an empty title and the notes "notes".
    Titulo = titulo.left(50).trimmed();
    Observacoes = titulo.mid(50).trimmed();
    OldVersao = false;
    lerCabecalho(h);
    SQLAlerta = armazem.TextoGrelha;
    m_seguranca = armazem.Cabecalho[0];
    m_seloTitulo = armazem.Cabecalho[1];
    RegOpcoes = armazem.Rodape[2];
    if (abrirSelados()) {
        m_msg = QStringLiteral("LISTAGEM CARREGADA");
        // The script opens only after abrirSelados has set CodigoSeguranca, because that code is
        // part of its key.
        cmdSQL = DescodificaSQL(armazem.Cabecalho[2]);
        return true;
    }
    cmdSQL.clear();
    return false;
}

void cls2004ListaProp::SaveDadosListagem(ArmazemListagem &armazem, const QString &tabela)
{
    setTabela(tabela);
    // The header keeps eight characters of the password, and the script key is built from the
    // password a later load gets back: seal under that one, or the script never opens again.
    Senha = Senha.leftJustified(8, QLatin1Char(' '), true).trimmed();
    // The header is built before CodificaOpcoes. It holds no part of the security code.
    const QString cabecalho = registoCabecalho();
    armazem.TextoGrelha = SQLAlerta;
    CodificaOpcoes();
    armazem.Rodape[1] = Titulo.leftJustified(50, QLatin1Char(' '), true) + Observacoes;
    armazem.Rodape[0] = cabecalho;
    // The script is sealed after CodificaOpcoes because the key uses the CodigoSeguranca just
    // computed. If the order were reversed, the script would be sealed under the previous code and
    // the next load could not open it.
    armazem.Cabecalho[2] = CodificaSQL(cmdSQL);
    armazem.Cabecalho[0] = m_seguranca;
    armazem.Cabecalho[1] = m_seloTitulo;
    armazem.Rodape[2] = RegOpcoes;
}
