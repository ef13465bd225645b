/*
 * Checks, formats and sends mail over SMTP with libcurl. A recipient text may be a bare address or
 * a display name followed by an address in angle brackets. DestinatarioValido admits only a narrow
 * addr-spec, and EnderecoDoDestinatario extracts the address. DestinatarioCabecalho,
 * CabecalhoCodificado and ParametroCabecalho keep header values in ASCII, using RFC 2047 encoded
 * words or RFC 2231 parameters when the text is not printable ASCII. EnviarSMTP validates
 * everything before any network step. It then builds the envelope, the headers and a MIME body
 * with one quoted-printable text part plus one base-64 part per attachment, and runs a single
 * blocking transfer.
 */
#include "EnvioSMTP.h"

#include <QFileInfo>
#include <QLocale>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

namespace {

void iniciaCurl()
{
    // libcurl's global setup runs once per process, whichever of SMTPDisponivel or EnviarSMTP is
    // called first.
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool soAscii(const QString &t)
{
    // Only printable ASCII, 0x20 to 0x7E, passes. A tab or any non-ASCII letter sends the text
    // down the encoding path.
    for (const QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// A text with its control characters written out (\r, \n, \x..), for a message.
QString visivel(const QString &texto)
{
    QString r;
    for (const QChar c : texto) {
        if (c == u'\r')
            r += QStringLiteral("\\r");
        else if (c == u'\n')
            r += QStringLiteral("\\n");
        else if (c.category() == QChar::Other_Control)
            r += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            r += c;
    }
    return r;
}

// Owns a libcurl string list and frees it at the end of its scope. Setting lista to null
// beforehand hands ownership elsewhere.
struct ListaCurl
{
    curl_slist *lista = nullptr;
    ~ListaCurl() { curl_slist_free_all(lista); }
    void Junta(const QString &texto) { lista = curl_slist_append(lista, texto.toUtf8().constData()); }
};

QString nomeDoDestinatario(const QString &destinatario)
{
    const qsizetype abre = destinatario.lastIndexOf(u'<');
    if (abre < 0 || destinatario.indexOf(u'>', abre) < 0)
        return {};
    QString nome = destinatario.left(abre).trimmed();
    if (nome.size() >= 2 && nome.startsWith(u'"') && nome.endsWith(u'"'))
        nome = nome.mid(1, nome.size() - 2).replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return nome;
}

// A display name as a quoted string.
QString nomeCitado(QString nome)
{
    // Backslashes are doubled before quotes are escaped, because the other order would double the
    // backslashes just added for the quotes. For example, Ana "A" becomes "Ana \"A\"".
    nome.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + nome + u'"';
}

// The Date header in the fixed English form mail wants, whatever the user's locale.
QString dataCabecalho(QDateTime quando)
{
    // An invalid time is replaced by the current time. The C locale gives English day and month
    // abbreviations, and converting to UTC keeps the offset at +0000.
    if (!quando.isValid())
        quando = QDateTime::currentDateTimeUtc();
    return QLocale::c().toString(quando.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) +
        QStringLiteral(" +0000");
}

// A plain addr-spec: a local part of letters, digits and . _ - + (no dot at either end, no
// two together) and a domain of labels of letters, digits and -, parted by single dots. The
// desktop's mail program gets the address inside a quoted compose line, where a quote, a
// backslash or a percent sign of the address would be read as the line's own; the quoted
// local parts and the rarer marks of RFC 5322 are refused rather than passed on.
bool enderecoSimples(const QString &endereco)
{
    const qsizetype arroba = endereco.indexOf(u'@');
    if (arroba <= 0 || arroba != endereco.lastIndexOf(u'@') || arroba == endereco.size() - 1)
        return false;
    const QString local = endereco.left(arroba);
    const QString dominio = endereco.mid(arroba + 1);
    if (local.startsWith(u'.') || local.endsWith(u'.') || local.contains(QStringLiteral("..")))
        return false;
    for (const char32_t c : local.toUcs4())
        if (!QChar::isLetterOrNumber(c) && c != U'.' && c != U'_' && c != U'-' && c != U'+')
            return false;
    for (const QString &rotulo : dominio.split(u'.')) {
        if (rotulo.isEmpty())
            return false;
        for (const char32_t c : rotulo.toUcs4())
            if (!QChar::isLetterOrNumber(c) && c != U'-')
                return false;
    }
    return true;
}

} // namespace

QString EnderecoDoDestinatario(const QString &destinatario)
{
    const qsizetype abre = destinatario.lastIndexOf(u'<');
    const qsizetype fecha = abre < 0 ? -1 : destinatario.indexOf(u'>', abre);
    if (fecha > abre)
        return destinatario.mid(abre + 1, fecha - abre - 1).trimmed();
    return destinatario.trimmed();
}

bool DestinatarioValido(const QString &destinatario, QString *porque)
{
    auto recusa = [&](const QString &razao) {
        if (porque)
            *porque = QStringLiteral("Endereço de email inválido (%1): %2").arg(razao, visivel(destinatario));
        return false;
    };
    // Control characters are checked before trimming, so a trailing newline is refused rather than
    // trimmed away.
    for (const QChar c : destinatario)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return recusa(QStringLiteral("caracteres de controlo"));
    const QString t = destinatario.trimmed();
    QString endereco = t;
    const qsizetype abre = t.lastIndexOf(u'<');
    if (abre >= 0 || t.contains(u'>')) {
        // In the angle form, the trimmed text must end with '>', and the address is what lies
        // between the last '<' and that final '>'.
        if (abre < 0 || !t.endsWith(u'>'))
            return recusa(QStringLiteral("\"<\" e \">\" fora do lugar"));
        endereco = t.mid(abre + 1, t.size() - abre - 2).trimmed();
    }
    if (endereco.isEmpty())
        return recusa(QStringLiteral("sem endereço"));
    for (const QChar c : std::as_const(endereco))
        if (c == u'<' || c == u'>' || c.isSpace())
            return recusa(QStringLiteral("\"<\", \">\" ou espaços no endereço"));
    // Mail programs and mailto: lists part addresses at "," and ";": one text, one recipient.
    if (endereco.contains(u',') || endereco.contains(u';'))
        return recusa(QStringLiteral("mais de um endereço"));
    if (!enderecoSimples(endereco))
        return recusa(QStringLiteral("só nome@domínio, com letras, algarismos e . _ - + antes da @ e letras, "
                                     "algarismos, - e . depois"));
    return true;
}

QString CabecalhoCodificado(const QString &texto)
{
    // Printable ASCII, including the empty text, is returned unchanged. Otherwise the whole text
    // is encoded, ASCII parts included.
    if (soAscii(texto))
        return texto;
    // Whole characters per encoded word: 45 bytes make 60 base-64 characters, and with the
    // word's frame a folded line stays under 76.
    QStringList palavras;
    QByteArray bloco;
    for (qsizetype i = 0; i < texto.size();) {
        // A surrogate pair is taken as one character, so its four UTF-8 bytes are never split
        // across two words.
        const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QByteArray c = texto.mid(i, n).toUtf8();
        // A continuation line is a space, a 12-character frame and 60 base-64 characters, 73 in
        // all. For example, fifty two-byte characters give words of 44, 44 and 12 bytes, because a
        // 23rd character in a word would make 46.
        if (bloco.size() + c.size() > 45) {
            palavras << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(bloco.toBase64()) + QStringLiteral("?=");
            bloco.clear();
        }
        bloco += c;
        i += n;
    }
    if (!bloco.isEmpty())
        palavras << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(bloco.toBase64()) + QStringLiteral("?=");
    return palavras.join(QStringLiteral("\r\n "));
}

QString DestinatarioCabecalho(const QString &destinatario)
{
    const QString endereco = EnderecoDoDestinatario(destinatario);
    const QString nome = nomeDoDestinatario(destinatario);
    if (nome.isEmpty())
        return endereco;
    QString escrito;
    if (!soAscii(nome)) {
        escrito = CabecalhoCodificado(nome);
    } else {
        escrito = nomeCitado(nome);
    }
    return escrito + QStringLiteral(" <") + endereco + u'>';
}

QString ParametroCabecalho(const QString &nome, const QString &valor)
{
    if (soAscii(valor)) {
        QString v = valor;
        v.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        return nome + QStringLiteral("=\"") + v + u'"';
    }
    // The attribute characters of RFC 2231 stay; every other byte of the UTF-8 is %XX.
    const QString codificado = QString::fromLatin1(valor.toUtf8().toPercentEncoding("!#$&+^`|"));
    // With "name*N*=" and the charset in front, a piece keeps its folded line under 78.
    constexpr qsizetype Pedaco = 50;
    if (codificado.size() <= Pedaco)
        return nome + QStringLiteral("*=UTF-8''") + codificado;
    QStringList pedacos;
    for (qsizetype i = 0; i < codificado.size();) {
        qsizetype n = std::min(Pedaco, codificado.size() - i);
        // A %XX stays whole in one piece.
        if (const qsizetype pct = codificado.lastIndexOf(u'%', i + n - 1); pct >= i && pct > i + n - 3)
            n = pct - i;
        // Pieces are numbered from 0, and only the first one carries UTF-8''.
        pedacos << nome + QStringLiteral("*%1*=").arg(pedacos.size()) +
                (pedacos.isEmpty() ? QStringLiteral("UTF-8''") : QString()) + codificado.mid(i, n);
        i += n;
    }
    return pedacos.join(QStringLiteral(";\r\n "));
}

bool SMTPDisponivel()
{
    iniciaCurl();
    const curl_version_info_data *v = curl_version_info(CURLVERSION_NOW);
    for (const char *const *p = v ? v->protocols : nullptr; p && *p; ++p)
        if (std::strcmp(*p, "smtp") == 0)
            return true;
    return false;
}

bool EnviarSMTP(const ServidorMail &servidor, const MensagemSMTP &mensagem, QString *erro)
{
    auto falha = [erro](const QString &porque) {
        if (erro)
            *erro = porque;
        return false;
    };
    if (!servidor.Definido())
        return falha(QStringLiteral("servidor de correio não definido (%1)").arg(QLatin1String(FicheiroServidorMail)));
    if (EnderecoDoDestinatario(servidor.Remetente).isEmpty())
        return falha(QStringLiteral("remetente não definido (%1)").arg(QLatin1String(FicheiroServidorMail)));
    QStringList todos = mensagem.Para + mensagem.Cc + mensagem.Bcc;
    // Recipients whose address is blank are dropped rather than refused. If none remain, the
    // message is refused.
    todos.removeIf([](const QString &d) { return EnderecoDoDestinatario(d).isEmpty(); });
    if (todos.isEmpty())
        return falha(QStringLiteral("mensagem sem destinatários"));
    // The sender goes through the same check as every recipient.
    const QStringList enderecos = todos + QStringList {servidor.Remetente};
    for (const QString &d : enderecos) {
        QString porque;
        if (!DestinatarioValido(d, &porque))
            return falha(porque);
    }
    for (const QString &anexo : mensagem.Anexos)
        if (!QFileInfo(anexo).isFile())
            return falha(QStringLiteral("%1: o ficheiro não existe").arg(anexo));

    iniciaCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return falha(QStringLiteral("não foi possível iniciar o envio"));
    CURL *c = curl.get();
    const QByteArray url = servidor.Servidor.trimmed().toUtf8();
    const QByteArray de = (u'<' + EnderecoDoDestinatario(servidor.Remetente) + u'>').toUtf8();
    const QByteArray utilizador = servidor.Utilizador.toUtf8();
    const QByteArray senha = servidor.Senha.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    // With ExigeTLS, the transfer fails unless TLS is set up. Otherwise TLS is tried, and the send
    // goes on without it if it cannot be set up.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(servidor.ExigeTLS ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Only smtp and smtps URLs are accepted.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Credentials are set only when a user name is given.
    if (!utilizador.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, utilizador.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }

    ListaCurl rcpt;
    // Every remaining recipient, Bcc included, goes into the envelope. Bcc is never written as a
    // header, so those recipients stay hidden.
    for (const QString &d : std::as_const(todos))
        rcpt.Junta(u'<' + EnderecoDoDestinatario(d) + u'>');
    // The list must stay alive until curl_easy_perform runs. rcpt and cabecalhos are freed only
    // when the function returns.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.lista);

    auto listaCabecalho = [](const QStringList &destinatarios) {
        QStringList escritos;
        for (const QString &d : destinatarios)
            if (!EnderecoDoDestinatario(d).isEmpty())
                escritos << DestinatarioCabecalho(d);
        return escritos.join(QStringLiteral(",\r\n "));
    };
    ListaCurl cabecalhos;
    cabecalhos.Junta(QStringLiteral("Date: ") + dataCabecalho(mensagem.Data));
    cabecalhos.Junta(QStringLiteral("From: ") + DestinatarioCabecalho(servidor.Remetente));
    if (!mensagem.Para.isEmpty())
        cabecalhos.Junta(QStringLiteral("To: ") + listaCabecalho(mensagem.Para));
    if (!mensagem.Cc.isEmpty())
        cabecalhos.Junta(QStringLiteral("Cc: ") + listaCabecalho(mensagem.Cc));
    cabecalhos.Junta(QStringLiteral("Subject: ") + CabecalhoCodificado(mensagem.Assunto));
    // For SMTP, libcurl uses these lines as the message headers. The Subject is always written,
    // even when it is empty.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.lista);

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c), &curl_mime_free);
    curl_mimepart *corpo = curl_mime_addpart(mime.get());
    // CR LF is first reduced to LF and then every LF becomes CR LF, so both line ends come out as
    // CR LF without doubling. For example, "a\r\nb\nc" becomes "a\r\nb\r\nc".
    const QByteArray texto = QString(mensagem.Corpo)
                                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                 .replace(u'\n', QStringLiteral("\r\n"))
                                 .toUtf8();
    curl_mime_data(corpo, texto.constData(), size_t(texto.size()));
    curl_mime_type(corpo, "text/plain; charset=UTF-8");
    curl_mime_encoder(corpo, "quoted-printable");
    for (const QString &anexo : mensagem.Anexos) {
        curl_mimepart *parte = curl_mime_addpart(mime.get());
        curl_mime_filedata(parte, QFile::encodeName(anexo).constData());
        // The name goes in a header of ours, encoded: libcurl would write it as raw 8-bit.
        curl_mime_filename(parte, nullptr);
        ListaCurl disposicao;
        disposicao.Junta(QStringLiteral("Content-Disposition: attachment;\r\n ") +
                         ParametroCabecalho(QStringLiteral("filename"), QFileInfo(anexo).fileName()));
        // The 1 passes ownership of the list to the part. std::exchange sets our pointer to null,
        // so the ListaCurl destructor does not free the list a second time.
        curl_mime_headers(parte, std::exchange(disposicao.lista, nullptr), 1);
        curl_mime_type(parte, "application/octet-stream");
        curl_mime_encoder(parte, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    char detalhe[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalhe);
    const CURLcode r = curl_easy_perform(c);
    if (r != CURLE_OK)
        return falha(QString::fromUtf8(*detalhe ? detalhe : curl_easy_strerror(r)));
    return true;
}
