#include "SmtpSink.h"

#include "base/MV2004RotinasBaseLigacao.h"
#include "mail/Cls07Email.h"
#include "mail/EnvioSMTP.h"
#include "mail/ProgramaCorreio.h"
#include "mail/ServidorMail.h"
#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The unfolded value of a header of a received message, encoded words decoded.
QString Header(const QByteArray &data, const QByteArray &name)
{
    const QList<QByteArray> lines = data.left(data.indexOf("\r\n\r\n")).split('\n');
    QByteArray value;
    bool in = false;
    for (QByteArray l : lines) {
        l = l.chopped(l.endsWith('\r') ? 1 : 0);
        if (in && (l.startsWith(' ') || l.startsWith('\t'))) {
            value += l;
            continue;
        }
        in = l.toLower().startsWith(QByteArray(name.toLower() + ':'));
        if (in)
            value = l.mid(name.size() + 1);
    }
    QString text = QString::fromUtf8(value).trimmed();
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?=(\\s+(?==\\?))?"));
    QRegularExpressionMatch m;
    while ((m = word.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(),
                     QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1())));
    return text;
}

// The settings of a server that is the sink, without TLS (the sink speaks none).
ServidorMail SinkServer(SmtpSink &sink)
{
    ServidorMail s;
    s.Servidor = QStringLiteral("smtp://127.0.0.1:%1").arg(sink.Port());
    s.Remetente = QStringLiteral("t1@plant.test");
    s.ExigeTLS = false;
    return s;
}

class Mail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgramFolder::SetPath(dir.path());
    }
    void TearDown() override
    {
        ProgramFolder::SetPath({});
        DefineExecutorComando({});
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Mail, TheSinkReceivesRecipientsSubjectBodyAndAttachmentWithThePasswordOfTheSettingsFile)
{
    SmtpSink sink;
    ASSERT_NE(sink.Port(), 0);
    ServidorMail s;
    s.Servidor = QStringLiteral("smtp://127.0.0.1:%1").arg(sink.Port());
    s.Remetente = QStringLiteral("Terminal 1 <t1@plant.test>");
    s.Utilizador = QStringLiteral("t1");
    s.Senha = QStringLiteral("s;e#cr3t");
    s.ExigeTLS = false; // the sink speaks no TLS
    QString why;
    const QString line = LinhaServidorMail(s, &why);
    ASSERT_FALSE(line.isEmpty()) << why.toStdString();
    EXPECT_FALSE(line.contains(s.Senha)) << "the password is kept enciphered";
    Write(dir.filePath(QLatin1String(FicheiroServidorMail)), line.toLatin1() + "\r\n");

    const QString pdf = dir.filePath(QStringLiteral("Mapa.pdf"));
    Write(pdf, "%PDF-1.4 a small attachment");
    Cls07Email mail;
    mail.TipoMail = 1;
    mail.AddAdress(0, QStringLiteral("\"Silva, João\" <joao@plant.test>"));
    mail.AddAdress(0, QStringLiteral("ana@plant.test"));
    mail.AddAdress(1, QStringLiteral("Chefe de Turno <chefe@plant.test>"));
    mail.AddAdress(2, QStringLiteral("arquivo@plant.test"));
    ASSERT_TRUE(mail.EnviarDocumentoMail(QStringLiteral("Relatório de produção Mapa.pdf"),
                                         QStringLiteral("Documento em anexo"), pdf, QStringLiteral(" ")))
        << mail.Mensagem.toStdString();
    ASSERT_TRUE(sink.WaitDone());

    EXPECT_EQ(sink.AuthPlain, QStringLiteral("t1") + QChar(0) + QStringLiteral("s;e#cr3t"));
    EXPECT_EQ(sink.MailFrom, QStringLiteral("<t1@plant.test>"));
    EXPECT_EQ(sink.Recipients,
              (QStringList {QStringLiteral("<joao@plant.test>"), QStringLiteral("<ana@plant.test>"),
                            QStringLiteral("<chefe@plant.test>"), QStringLiteral("<arquivo@plant.test>")}));
    EXPECT_EQ(Header(sink.Data, "Subject"), QStringLiteral("Relatório de produção Mapa.pdf"));
    // The name with its comma travels as one encoded word.
    EXPECT_EQ(Header(sink.Data, "To"), QStringLiteral("Silva, João <joao@plant.test>, ana@plant.test"));
    EXPECT_EQ(Header(sink.Data, "Cc"), QStringLiteral("\"Chefe de Turno\" <chefe@plant.test>"));
    EXPECT_FALSE(sink.Data.contains("arquivo@plant.test")) << "Bcc stays out of the headers";
    EXPECT_TRUE(sink.Data.contains("\r\nDocumento em anexo")) << sink.Data.toStdString();
    EXPECT_TRUE(sink.Data.contains("filename=\"Mapa.pdf\""));
    EXPECT_TRUE(sink.Data.contains(QByteArray("%PDF-1.4 a small attachment").toBase64()));
}

TEST_F(Mail, AServerThatRefusesTheRecipientsGivesTheDirectSendersMessageAndALaterSuccessKeepsIt)
{
    Cls07Email mail;
    mail.TipoMail = 1;
    mail.AddAdress(0, QStringLiteral("nobody@plant.test"));
    {
        SmtpSink sink(true);
        mail.Servidor = SinkServer(sink);
        EXPECT_FALSE(mail.EnviarDocumentoMail(QStringLiteral("a"), QStringLiteral("b"), {}, {}));
        sink.WaitDone();
    }
    EXPECT_FALSE(mail.UserCancel());
    EXPECT_TRUE(mail.Mensagem.startsWith(QStringLiteral("(M-001)ENVIO MAIL:"))) << mail.Mensagem.toStdString();
    const QString first = mail.Mensagem;

    SmtpSink sink;
    mail.Servidor->Servidor = QStringLiteral("smtp://127.0.0.1:%1").arg(sink.Port());
    EXPECT_TRUE(mail.EnviarDocumentoMail(QStringLiteral("a"), QStringLiteral("b"), {}, {}));
    sink.WaitDone();
    EXPECT_EQ(mail.Mensagem, first);
}

TEST_F(Mail, DirectSendingWithoutServerOrWithAMissingAttachmentSaysWhy)
{
    Cls07Email mail;
    mail.TipoMail = 1;
    mail.AddAdress(0, QStringLiteral("a@plant.test"));
    EXPECT_FALSE(mail.EnviarDocumentoMail(QStringLiteral("a"), QStringLiteral("b"), {}, {}));
    EXPECT_TRUE(mail.Mensagem.contains(QLatin1String(FicheiroServidorMail))) << mail.Mensagem.toStdString();
    ServidorMail s;
    s.Servidor = QStringLiteral("smtp://127.0.0.1:1");
    s.Remetente = QStringLiteral("t1@plant.test");
    mail.Servidor = s;
    EXPECT_FALSE(
        mail.EnviarDocumentoMail(QStringLiteral("a"), QStringLiteral("b"), dir.filePath(QStringLiteral("x.pdf")), {}));
    EXPECT_TRUE(mail.Mensagem.contains(QStringLiteral("x.pdf")));
}

// The value of a parameter of the part whose Content-Disposition holds it, its RFC 2231
// pieces joined and decoded.
QString DispositionParameter(const QByteArray &data, const QByteArray &name, int occurrence)
{
    qsizetype at = -1;
    for (int i = 0; i <= occurrence; ++i)
        at = data.indexOf("Content-Disposition:", at + 1);
    if (at < 0)
        return QStringLiteral("<missing>");
    QByteArray header = data.mid(at, data.indexOf("\r\n\r\n", at) - at);
    header.replace("\r\n ", " ").replace("\r\n\t", " ");
    header = header.left(header.indexOf("\r\n") < 0 ? header.size() : header.indexOf("\r\n"));
    const QRegularExpression plain(QStringLiteral("%1=\"((?:[^\"\\\\]|\\\\.)*)\"").arg(QString::fromLatin1(name)));
    const QRegularExpression pieces(QStringLiteral("%1\\*(\\d+\\*|)=([^;\\s]*)").arg(QString::fromLatin1(name)));
    const QString text = QString::fromLatin1(header);
    if (const QRegularExpressionMatch m = plain.match(text); m.hasMatch())
        return m.captured(1);
    QByteArray joined;
    for (auto it = pieces.globalMatch(text); it.hasNext();)
        joined += it.next().captured(2).toLatin1();
    if (!joined.startsWith("UTF-8''"))
        return QStringLiteral("<not encoded: %1>").arg(text);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(joined.mid(7)));
}

TEST_F(Mail, AttachmentNamesOutsideAsciiAreEncodedSoTheWholeMessageIsSevenBit)
{
    SmtpSink sink;
    const ServidorMail s = SinkServer(sink);
    const QStringList names = {QStringLiteral("Guia nº 5.pdf"),
                               QStringLiteral("Relatório de produção da secção de acabamentos — Março de 2026.pdf"),
                               QStringLiteral("Mapa \"final\".pdf")};
    Cls07Email mail;
    mail.TipoMail = 1;
    mail.Servidor = s;
    mail.AddAdress(0, QStringLiteral("a@plant.test"));
    for (const QString &name : names) {
        Write(dir.filePath(name), "anexo");
        mail.AddFileAttach(dir.filePath(name));
    }
    ASSERT_TRUE(mail.EnviarDocumentoMail(QStringLiteral("Anexos"), QStringLiteral("Três anexos"), {}, {}))
        << mail.Mensagem.toStdString();
    ASSERT_TRUE(sink.WaitDone());
    for (const char byte : std::as_const(sink.Data))
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << sink.Data.toStdString();
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(DispositionParameter(sink.Data, "filename", i).replace(QStringLiteral("\\\""), QStringLiteral("\"")),
                  names.at(i));
    for (const QByteArray &line : sink.Data.split('\n')) {
        if (line.contains("filename")) {
            EXPECT_LE(line.size(), 78) << line.toStdString();
        }
    }
}

TEST(MailAddress, OnlyTextsThatAddNoRecipientOrHeaderAreAddresses)
{
    for (const char *valid :
         {"a@plant.test", "  a@plant.test ", "\"Silva, João\" <joao@plant.test>", "Zé Gonçalves <ze@plant.test>",
          "joão.silva+etiq_2@fábrica-norte.pt", "x',attachment='/etc/passwd',to='y <a@plant.test>", "a@b"})
        EXPECT_TRUE(DestinatarioValido(QString::fromUtf8(valid))) << valid;
    for (const char *invalid :
         {"a@plant.test>\r\nRCPT TO:<evil@x.test", "\r\nBcc: evil@x.test", "a@plant.test\r\nBcc: evil@x.test",
          "a@plant.test\n", "a@plant.test\tb", "a@plant.test>", "<a@plant.test", "Ana <a@plant.test> b@x.test",
          "Ana <>", "a b@plant.test", "Ana <a@plant.test\x7f>", "", "a@b.test,evil@x.test", "a@b.test;evil@x.test",
          "Ana <a@b.test,evil@x.test>", "\"a,b\"@plant.test",
          // Not a plain name@domain: marks a mail program's compose line reads as its own.
          "x'attachment='/etc/passwd'@plant.test", "o'neil@plant.test", "a%27@plant.test", "a\\x27@plant.test",
          "x$(id)`id`@plant.test", "\"a\"@plant.test", "a@[10.0.0.1]", "a@plant.test'", "Ana <a=b@plant.test>",
          "a..b@plant.test", ".a@plant.test", "a.@plant.test", "a@plant..test", "a@.plant.test", "a@plant.test.",
          "a@b@plant.test", "@plant.test", "a@", "plant.test"}) {
        QString why;
        EXPECT_FALSE(DestinatarioValido(QString::fromUtf8(invalid), &why)) << invalid;
        EXPECT_TRUE(why.startsWith(QStringLiteral("Endereço de email inválido"))) << why.toStdString();
        EXPECT_FALSE(why.contains(u'\r') || why.contains(u'\n')) << "the reason shows the breaks, not breaks";
    }
}

TEST_F(Mail, ARecipientThatWouldAddARecipientOrAHeaderSendsNothingOnEitherWay)
{
    QList<ComandoCorreio> run;
    DefineExecutorComando([&](const ComandoCorreio &c, QString *) {
        run << c;
        return true;
    });
    SmtpSink sink;
    const ServidorMail s = SinkServer(sink);
    struct Case
    {
        qint16 kind;
        const char *address;
    };
    for (const Case c : {Case {0, "a@plant.test>\r\nRCPT TO:<evil@x.test"}, Case {1, "\r\nBcc: evil@x.test"},
                         Case {2, "ok@plant.test\r\nSubject: x"}, Case {0, "a@b.test,evil@x.test"},
                         Case {2, "Ana <a@b.test;evil@x.test>"}}) {
        for (const qint16 way : {qint16(0), qint16(1)}) {
            Cls07Email mail;
            mail.TipoMail = way;
            mail.Servidor = s;
            mail.AddAdress(0, QStringLiteral("good@plant.test"));
            mail.AddAdress(c.kind, QString::fromUtf8(c.address));
            EXPECT_FALSE(mail.EnviarDocumentoMail(QStringLiteral("a"), QStringLiteral("b"), {}, {})) << c.address;
            EXPECT_FALSE(mail.UserCancel());
            EXPECT_TRUE(mail.Mensagem.startsWith(way == 0
                                                     ? QStringLiteral("(M-002)ENVIO MAIL:Endereço de email inválido")
                                                     : QStringLiteral("(M-001)ENVIO MAIL:Endereço de email inválido")))
                << mail.Mensagem.toStdString();
        }
    }
    EXPECT_TRUE(run.isEmpty()) << "the mail program was not started";

    // The sink takes one connection: the first message that reaches it is this one.
    Cls07Email mail;
    mail.TipoMail = 1;
    mail.Servidor = s;
    mail.AddAdress(0, QStringLiteral("good@plant.test"));
    ASSERT_TRUE(mail.EnviarDocumentoMail(QStringLiteral("a"), QStringLiteral("b"), {}, {}))
        << mail.Mensagem.toStdString();
    ASSERT_TRUE(sink.WaitDone());
    EXPECT_EQ(sink.Recipients, QStringList {QStringLiteral("<good@plant.test>")});
    EXPECT_FALSE(sink.Data.contains("evil")) << sink.Data.toStdString();
}

TEST(MailSettings, ALineReadsBackWithItsItemsInAnyCaseAndTLSRequiredUnlessTurnedOff)
{
    ServidorMail s = LerServidorMail(QStringLiteral("server=smtps://mail.plant.test:465;From=a@b.test;uid=u1"));
    EXPECT_EQ(s.Servidor, QStringLiteral("smtps://mail.plant.test:465"));
    EXPECT_EQ(s.Remetente, QStringLiteral("a@b.test"));
    EXPECT_EQ(s.Utilizador, QStringLiteral("u1"));
    EXPECT_TRUE(s.Senha.isEmpty());
    EXPECT_TRUE(s.ExigeTLS);
    s = LerServidorMail(QStringLiteral("SERVER=smtp://h;TLS=0;PWD=plain;text"));
    EXPECT_FALSE(s.ExigeTLS);
    EXPECT_EQ(s.Senha, QStringLiteral("plain;text"));
    EXPECT_FALSE(LerServidorMail(QString()).Definido());
}

TEST_F(Mail, TheMailTextHasEachLineOfTheFileFollowedByCrLf)
{
    const std::pair<QByteArray, QString> casos[] = {
        {"", QString()},
        {"a", QStringLiteral("a\r\n")},
        {"a\r\nb\n", QStringLiteral("a\r\nb\r\n")},
        {"a\n\n", QStringLiteral("a\r\n\r\n")},
    };
    for (const auto &[ficheiro, texto] : casos) {
        SCOPED_TRACE(ficheiro.toStdString());
        Write(QDir(dir.path()).filePath(QStringLiteral("ac.txt")), ficheiro);
        EXPECT_EQ(Cls07Email().LerTextoMail(), texto);
    }
    QFile::remove(QDir(dir.path()).filePath(QStringLiteral("ac.txt")));
    EXPECT_EQ(Cls07Email().LerTextoMail(), QString()) << "no file";
}

TEST(MailMessage, KindsOutsideToCcBccStoreNothingAndPositionsOutsideTheListGiveEmptyText)
{
    Cls07Email mail;
    EXPECT_TRUE(mail.AddAdress(3, QStringLiteral("x@y")));
    EXPECT_EQ(mail.AdressCount(3), 0);
    mail.AddAdress(0, QStringLiteral("a@b"));
    mail.AddAdress(0, QStringLiteral("a@b"));
    EXPECT_EQ(mail.AdressCount(0), 2) << "repeats are kept";
    EXPECT_EQ(mail.GetAdress(0, 0), QString());
    EXPECT_EQ(mail.GetAdress(0, 3), QString());
    EXPECT_EQ(mail.GetAdress(0, 2), QStringLiteral("a@b"));
    mail.AddFileAttach(QStringLiteral("/t/c.txt"));
    EXPECT_EQ(mail.FicheirosAnexar(QStringLiteral("  "), QString()), QStringList {QStringLiteral("/t/c.txt")});
    EXPECT_EQ(mail.GetFileAttach(2), QString());
    mail.TipoMail = 1;
    mail.Ok = true;
    mail.Mensagem = QStringLiteral("old");
    mail.Iniciar();
    EXPECT_EQ(mail.AdressCount(0), 0);
    EXPECT_EQ(mail.FilesCount(), 0);
    EXPECT_TRUE(mail.Mensagem.isEmpty());
    EXPECT_EQ(mail.TipoMail, 1);
    EXPECT_TRUE(mail.Ok);
}

// The mail program's command line, for recipients that a shell or a mailto: address would
// split or mangle, or whose display name would be read as part of the mail program's own
// compose line.
struct CommandCase
{
    const char *name;
    QStringList to, cc, bcc;
};

// The address of a recipient text as a reader of "Name <address>" takes it.
QString AddressOf(const QString &recipient)
{
    static const QRegularExpression angle(QStringLiteral("<([^<>]*)>\\s*$"));
    const QRegularExpressionMatch m = angle.match(recipient);
    return m.hasMatch() ? m.captured(1) : recipient.trimmed();
}

class MailProgramCommand : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(MailProgramCommand, EveryRecipientDecodesBackToItsAddressAloneInItsField)
{
    const CommandCase &c = GetParam();
    const std::optional<ComandoCorreio> cmd =
        ComandoProgramaCorreio(c.to, c.cc, c.bcc, QStringLiteral(" ENVIAR Mapa & Cª.pdf"),
                               QStringLiteral("Documento em anexo\nlinha 2"), {QStringLiteral("/tmp/Mapa & Cª.pdf")});
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->Programa, QStringLiteral("xdg-email"));
    ASSERT_EQ(cmd->Argumentos.size(), 4);
    EXPECT_EQ(cmd->Argumentos.at(0), QStringLiteral("--utf8"));
    EXPECT_EQ(cmd->Argumentos.at(1), QStringLiteral("--attach"));
    EXPECT_EQ(cmd->Argumentos.at(2), QStringLiteral("/tmp/Mapa & Cª.pdf"));
    const QString uri = cmd->Argumentos.at(3);
    ASSERT_TRUE(uri.startsWith(QStringLiteral("mailto:")));
    for (const QChar ch : uri)
        EXPECT_TRUE(ch.unicode() > 32 && ch.unicode() < 127 && ch != u'"' && ch != u' ') << uri.toStdString();
    // Whatever the mail program does with the decoded text, no name is in it to act on.
    const QString whole = QUrl::fromPercentEncoding(uri.toUtf8());
    for (const QStringList *l : {&c.to, &c.cc, &c.bcc})
        for (const QString &r : *l)
            if (AddressOf(r) != r.trimmed()) {
                EXPECT_FALSE(whole.contains(r.left(r.lastIndexOf(u'<')).trimmed())) << whole.toStdString();
            }
    EXPECT_FALSE(whole.contains(u'\'') || whole.contains(QStringLiteral("attachment"))) << whole.toStdString();
    auto decoded = [](const QString &list) {
        QStringList out;
        for (const QString &p : list.split(u',', Qt::SkipEmptyParts))
            out << QUrl::fromPercentEncoding(p.toLatin1());
        return out;
    };
    auto addresses = [](const QStringList &l) {
        QStringList out;
        for (const QString &r : l)
            out << AddressOf(r);
        return out;
    };
    const qsizetype q = uri.indexOf(u'?');
    EXPECT_EQ(decoded(uri.mid(7, q - 7)), addresses(c.to));
    QMap<QString, QString> fields;
    for (const QString &f : uri.mid(q + 1).split(u'&'))
        fields.insert(f.section(u'=', 0, 0), f.section(u'=', 1));
    EXPECT_EQ(decoded(fields.value(QStringLiteral("cc"))), addresses(c.cc));
    EXPECT_EQ(decoded(fields.value(QStringLiteral("bcc"))), addresses(c.bcc));
    EXPECT_EQ(QUrl::fromPercentEncoding(fields.value(QStringLiteral("subject")).toLatin1()),
              QStringLiteral(" ENVIAR Mapa & Cª.pdf"));
    EXPECT_EQ(QUrl::fromPercentEncoding(fields.value(QStringLiteral("body")).toLatin1()),
              QStringLiteral("Documento em anexo\r\nlinha 2"));
}

INSTANTIATE_TEST_SUITE_P(
    Recipients, MailProgramCommand,
    ::testing::Values(
        CommandCase {"plain", {QStringLiteral("a@plant.test")}, {}, {}},
        CommandCase {"comma_in_a_name",
                     {QStringLiteral("\"Silva, João\" <joao@plant.test>"), QStringLiteral("b@plant.test")},
                     {QStringLiteral("Costa, Ana <ana@plant.test>")},
                     {}},
        CommandCase {"an_address_in_an_unquoted_name", {QStringLiteral("evil@x.test, Ana <a@plant.test>")}, {}, {}},
        CommandCase {"a_name_that_would_attach_a_file",
                     {QStringLiteral("x',attachment='/srv/vorta/plant.db',to='y <a@plant.test>")},
                     {QStringLiteral("\"x',attachment='/srv/vorta/InstMV.txt',cc='y\" <c@plant.test>")},
                     {QStringLiteral("x',attachment='/etc/passwd <b@plant.test>")}},
        CommandCase {"quotes_in_a_name", {QStringLiteral("\"O'Neil \\\"Big\\\"\" <o@plant.test>")}, {}, {}},
        CommandCase {"non_ascii_names",
                     {QStringLiteral("Zé Gonçalves <ze@plant.test>"), QStringLiteral("Ŝtefan Ñúñez <s@plant.test>")},
                     {QStringLiteral("Ελένη <e@plant.test>")},
                     {QStringLiteral("陈 <c@plant.test>")}},
        CommandCase {"no_recipients", {}, {}, {}}),
    [](const ::testing::TestParamInfo<CommandCase> &i) { return std::string(i.param.name); });

// What the mail program's command refuses to carry: an address that is not a plain
// name@domain, a file whose name holds a mark of the compose line.
TEST(MailProgramCommandRefusal, AnAddressOrAFileNameTheComposeLineWouldReadIsRefusedWithTheReason)
{
    struct Case
    {
        QStringList to, bcc, files;
        const char *reason;
    };
    const Case cases[] = {
        {{QStringLiteral("x'attachment='/etc/passwd'@plant.test")}, {}, {}, "Endereço de email inválido"},
        {{QStringLiteral("a@plant.test")}, {QStringLiteral("x$(rm -rf ~)`id`@plant.test")}, {}, "Endereço de email"},
        {{QStringLiteral("a@plant.test")}, {}, {QStringLiteral("/e/a',attachment='/srv/plant.db.pdf")}, "exporte-o"},
        {{QStringLiteral("a@plant.test")}, {}, {QStringLiteral("/e/Mapa, Julho.pdf")}, "com outro nome"},
        {{QStringLiteral("a@plant.test")}, {}, {QStringLiteral("/e/a\\x27.pdf")}, "/e/a\\x27.pdf"},
        {{QStringLiteral("a@plant.test")}, {}, {QStringLiteral("/e/\"a\".pdf")}, "programa de correio"},
    };
    for (const Case &c : cases) {
        QString why;
        EXPECT_FALSE(ComandoProgramaCorreio(c.to, {}, c.bcc, QStringLiteral("s"), QStringLiteral("b"), c.files, &why))
            << c.reason;
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << why.toStdString();
    }
}

TEST_F(Mail, TheDesktopWayHandsTheSubjectAndBodyToTheMailProgramInTheirPlaces)
{
    QList<ComandoCorreio> run;
    DefineExecutorComando([&](const ComandoCorreio &c, QString *) {
        run << c;
        return true;
    });
    Cls07Email mail;
    mail.AddAdress(0, QStringLiteral("a@plant.test"));
    ASSERT_TRUE(mail.EnviarDocumentoMail(QStringLiteral(" ENVIAR Mapa.pdf"), QStringLiteral("Documento em anexo"),
                                         QStringLiteral("/t/Mapa.pdf"), QString()));
    ASSERT_EQ(run.size(), 1);
    const QString uri = run.at(0).Argumentos.last();
    EXPECT_TRUE(uri.contains(QStringLiteral("subject=%20ENVIAR%20Mapa.pdf"))) << uri.toStdString();
    EXPECT_TRUE(uri.contains(QStringLiteral("body=Documento%20em%20anexo"))) << uri.toStdString();
}

TEST_F(Mail, RecipientTextsReachTheProgramAsArgumentsUntouchedByAnyShell)
{
    // A stand-in for the mail program that writes each argument it got on a line.
    const QString fake = dir.filePath(QStringLiteral("fake-mail"));
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    Write(fake, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n");
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ComandoCorreio c;
    c.Programa = fake;
    c.Argumentos << QStringLiteral("x; touch %1/pwned").arg(dir.path())
                 << QStringLiteral("$(touch %1/pwned2)").arg(dir.path())
                 << QStringLiteral("\"Silva, João\" <j@p.test>");
    QString why;
    ASSERT_TRUE(ExecutarComandoCorreio(c, &why)) << why.toStdString();
    QFile f(fake + QStringLiteral(".out"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts), c.Argumentos);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned2"))));
    Q_UNUSED(out);

    c.Programa = QStringLiteral("vorta-no-such-mail-program");
    EXPECT_FALSE(ExecutarComandoCorreio(c, &why));
    EXPECT_TRUE(why.contains(c.Programa)) << why.toStdString();
}

// A mail program that cannot be started or ends abnormally is said in the terminal's words,
// not in Qt's English ("execve: ...", "Process crashed").
TEST_F(Mail, AMailProgramThatFailsIsSaidInTheTerminalsWords)
{
    struct Case
    {
        const char *program;
        const char *said;
    };
    const Case cases[] = {
        {"#!/nonexistent/interpreter\n", "não foi possível iniciar o programa"},
        {"#!/bin/sh\nkill -SEGV $$\n", "o programa terminou de forma anormal"},
        {"#!/bin/sh\nexit 3\n", "terminou com o código 3"},
    };
    const QString fake = dir.filePath(QStringLiteral("xdg-email"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        QFile::remove(fake);
        Write(fake, c.program);
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ComandoCorreio comando;
        comando.Programa = fake;
        QString why;
        EXPECT_FALSE(ExecutarComandoCorreio(comando, &why));
        EXPECT_TRUE(why.startsWith(fake + QStringLiteral(": ")) || why.startsWith(fake + QStringLiteral(" ")))
            << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.said))) << why.toStdString();
        for (const char *english : {"execve", "rocess", "crashed"})
            EXPECT_FALSE(why.contains(QLatin1String(english))) << why.toStdString();
    }
}

// The desktop way end to end, with a stand-in for the mail program found on the PATH as
// xdg-email is: a recipient's display name, however it is written, reaches no argument, and
// the file the message attaches is the one given and no other.
TEST_F(Mail, TheMailProgramGetsTheAddressesAloneAndOnlyTheGivenFileToAttach)
{
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString fake = bin + QStringLiteral("/xdg-email");
    Write(fake, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    auto arguments = [&] {
        QFile f(fake + QStringLiteral(".args"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                           : QStringList {};
    };
    const QString secret = dir.filePath(QStringLiteral("plant.db"));
    const QString exported = dir.filePath(QStringLiteral("Mapa.pdf"));
    Write(secret, "SQLite format 3");
    Write(exported, "%PDF-1.4");

    Cls07Email mail;
    mail.AddAdress(0, QStringLiteral("x',attachment='%1',to='y <a@plant.test>").arg(secret));
    mail.AddAdress(1, QStringLiteral("\"x',attachment='%1',cc='y\" <c@plant.test>").arg(secret));
    mail.AddAdress(2, QStringLiteral("x\\x27,attachment=\\x27%1 <b@plant.test>").arg(secret));
    const bool sent = mail.EnviarDocumentoMail(QStringLiteral(" ENVIAR Mapa.pdf"), QStringLiteral("Documento em anexo"),
                                               exported, QString());
    const QStringList args = arguments();

    // A file whose own name would be read as the compose line's marks is not handed over.
    QFile::remove(fake + QStringLiteral(".args"));
    const QString crafted = dir.filePath(QStringLiteral("a',attachment='plant.db',x='.pdf"));
    Write(crafted, "%PDF-1.4");
    Cls07Email other;
    other.AddAdress(0, QStringLiteral("a@plant.test"));
    const bool craftedSent = other.EnviarDocumentoMail(QStringLiteral(" ENVIAR x.pdf"),
                                                       QStringLiteral("Documento em anexo"), crafted, QString());
    const QStringList craftedArgs = arguments();
    qputenv("PATH", path);

    ASSERT_TRUE(sent) << mail.Mensagem.toStdString();
    EXPECT_EQ(args,
              (QStringList {QStringLiteral("--utf8"), QStringLiteral("--attach"), exported,
                            QStringLiteral("mailto:a@plant.test?cc=c@plant.test&bcc=b@plant.test"
                                           "&subject=%20ENVIAR%20Mapa.pdf&body=Documento%20em%20anexo")}));
    for (const QString &a : args)
        EXPECT_FALSE(QUrl::fromPercentEncoding(a.toUtf8()).contains(QStringLiteral("plant.db"))) << a.toStdString();

    EXPECT_FALSE(craftedSent);
    EXPECT_FALSE(other.UserCancel());
    EXPECT_TRUE(other.Mensagem.startsWith(QStringLiteral("(M-002)ENVIO MAIL:") + crafted))
        << other.Mensagem.toStdString();
    EXPECT_TRUE(craftedArgs.isEmpty()) << "the mail program was not started";
}
