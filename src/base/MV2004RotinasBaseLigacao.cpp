/*
 * Handles connection-string texts and their passwords. Key names map to one-line files of the
 * program folder, whose first line LerFicheiroChave returns, with an optional PWD item added.
 * MarkConnectionPassword stores a password marked: it shifts each Windows-1252 byte down, adds a
 * two-digit number and a two-character filler, enciphers the result with Cls2001Criptar under the
 * shared key of ChaveSenhaLigacao and puts MarcadorSenha in front. DescodificaSenhaLigacao
 * reverses this, falling back to cls0000Criptar, so both directions depend on whatever key
 * SetChaveSenhaLigacao last set. The other functions read or replace connection items and probe a
 * Connection, and most of them turn a RuntimeError into false.
 */
#include "MV2004RotinasBaseLigacao.h"

#include "Cls2001Criptar.h"
#include "CriptarComum.h"
#include "LeadingNumber.h"
#include "MV2004RotinasBase.h"
#include "cls0000Criptar.h"
#include "cls2004MotorSQL.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Savepoint.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegularFile.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcLigacao, "vorta.base.connection", QtWarningMsg)

namespace {

// A key name and the file of the program folder that holds its line.
struct KeyFile
{
    const char *key;
    const char *file;
};

// Lookup compares against the upper-cased key, so every key here is written in upper case.
constexpr KeyFile KeyFiles[] = {
    {"OBDC", "InstMV.txt"},     {"BACKUP", "BackupMV.txt"},    {"LIGAR", "ExternalMV.txt"}, {"GRUPO", "GrupoMV.txt"},
    {"OLDCTB", "OldCtbMV.txt"}, {"PATH", "DirEmpMV.txt"},      {"EXPORT", "MasterMV.txt"},  {"QUILDRA", "InfoMV.txt"},
    {"GESTAO", "GestaoMV.txt"}, {"POSTOTARVO", "PostoMV.txt"}, {"SEDETARVO", "SedeMV.txt"}, {"ORIGEM", "OrigemMV.txt"},
    {"IMPORT", "ImportMV.txt"},
};

// A key file holds one line; anything longer than this is not one of ours.
constexpr qint64 MaxLine = 64 * 1024;

// The shared cipher key of marked passwords, replaced by SetChaveSenhaLigacao. Marking and
// decoding must run under the same key.
QString chaveSenha = QStringLiteral("qj");

// The value of a key found without regard to case: from just after the key to the next
// ";" or the end. `found` tells an absent key from an empty value.
QString itemValue(const QString &text, QLatin1StringView key, bool *found = nullptr)
{
    // The key includes its "=", and the value comes back untrimmed.
    const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (found)
        *found = at >= 0;
    if (at < 0)
        return {};
    const qsizetype start = at + key.size();
    const qsizetype end = text.indexOf(u';', start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

// The plain password inside a deciphered marked text, "" when the text does not fit the
// format (too short, or a shifted code outside the code page).
QString unshift(const QString &inner)
{
    // The inner text is laid out as two digits, the shifted body and two filler characters. With
    // fewer than four characters the layout cannot hold.
    if (inner.size() < 4)
        return {};
    // Leading-number rule; VB's Mod rounds a fraction to the even neighbour first.
    const double number = std::nearbyint(LeadingNumber(inner.left(2)));
    // The shift is the leading number modulo MarkedPasswordShiftModulus, the same remainder
    // MarkConnectionPassword used.
    const int shift = static_cast<int>(std::fmod(number, MarkedPasswordShiftModulus));
    const QByteArray body = CriptarComum::ToAnsi(inner.mid(2, inner.size() - 4));
    QByteArray plain;
    plain.reserve(body.size());
    for (const char byte : body) {
        // Adding the shift undoes the subtraction made when marking. A code pushed past 255 means
        // the text was not marked this way.
        const int code = static_cast<unsigned char>(byte) + shift;
        if (code < 0 || code > 255)
            return {};
        plain.append(static_cast<char>(code));
    }
    return CriptarComum::FromAnsi(plain);
}

bool dropObject(Connection &db, QLatin1StringView kind, const QString &name)
{
    // The name is put straight into the SQL text, so only plain names go on. A missing object
    // gives false without running DROP.
    if (!cls2004MotorSQL::IsPlainName(name)) {
        qCWarning(lcLigacao).noquote() << "DROP" << kind << "refused for a name that is not plain:" << name;
        return false;
    }
    try {
        const cls2004MotorSQL dialect = cls2004MotorSQL::For(db);
        if (!dialect.TableExists(db, name))
            return false;
        const QString sql = QStringLiteral("DROP ") + kind + u' ' + name;
        // PostgreSQL aborts the whole transaction on a failed statement (DROP TABLE on a
        // view, a table that a view depends on); a savepoint keeps the caller's work.
        Savepoint guarda(db, QStringLiteral("vorta_drop"));
        try {
            db.Execute(sql);
        } catch (const DbError &) {
            // Errors of the dialect lookup or of the existence check reach the outer catch and
            // also give false.
            guarda.Rollback();
            return false;
        }
        guarda.Release();
        return true;
    } catch (const RuntimeError &) {
        return false;
    }
}

} // namespace

// --- Key files ---------------------------------------------------------------------------

QString FicheiroDaChave(const QString &chave)
{
    // Case is ignored only through toUpper. An unknown key gives the empty name, which
    // LerFicheiroChave treats as no file.
    const QString upper = chave.toUpper();
    for (const KeyFile &k : KeyFiles) {
        if (upper == QLatin1StringView(k.key))
            return QString::fromLatin1(k.file);
    }
    return {};
}

QStringList FicheirosDasChaves()
{
    QStringList nomes;
    for (const KeyFile &k : KeyFiles)
        nomes << QString::fromLatin1(k.file);
    return nomes;
}

QString LerFicheiroChave(const QString &chave, const QString &senha)
{
    const QString name = FicheiroDaChave(chave);
    if (name.isEmpty())
        return {};
    QByteArray bytes;
    // A file that ReadRegularFile does not read, or an empty one, gives the empty text.
    if (!ReadRegularFile(ProgramFolder::File(name), MaxTextFileBytes, bytes) || bytes.isEmpty())
        return {};
    const qsizetype fim = bytes.indexOf('\n');
    // Only the first line counts, cut to MaxLine - 1 bytes. A CR before the LF is dropped, so CR
    // LF files read the same.
    QByteArray raw = bytes.left(std::min<qsizetype>(fim < 0 ? bytes.size() : fim, MaxLine - 1));
    if (raw.endsWith('\r'))
        raw.chop(1);
    auto decode = QStringDecoder("windows-1252");
    QString line = decode(raw);
    // The password is appended as one more item after the line, and then the whole text is trimmed
    // of spaces.
    if (!senha.isEmpty())
        line += QStringLiteral(";PWD=") + senha;
    return CriptarComum::TrimSpaces(line);
}

// --- Marked password ---------------------------------------------------------------------

QString ChaveSenhaLigacao()
{
    return chaveSenha;
}

void SetChaveSenhaLigacao(const QString &chave)
{
    chaveSenha = chave;
}

QString DescodificaSenhaLigacao(const QString &ligacao)
{
    // Only the first PWD= item is examined. A text without one, or whose value does not start with
    // the marker, comes back unchanged.
    const qsizetype at = ligacao.indexOf(QLatin1StringView("PWD="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return ligacao;
    const QString after = ligacao.mid(at + 4);
    const QLatin1StringView marker(MarcadorSenha);
    if (!after.startsWith(marker, Qt::CaseSensitive))
        return ligacao;
    // Everything after the marker, to the end of the text, is taken as cipher. The result ends at
    // the password, so any items after PWD are not kept.
    const QString cipher = after.mid(marker.size());

    QString senha;
    try {
        Cls2001Criptar current;
        current.DoDescrypta(cipher, ChaveSenhaLigacao());
        // The current cipher is tried first, and the older one only when the current one reports
        // the text invalid. If both fail, the password is empty.
        if (current.Valido()) {
            senha = unshift(current.Texto());
        } else {
            cls0000Criptar old;
            old.DoDescrypta(cipher, ChaveSenhaLigacao());
            if (old.Valido())
                senha = unshift(old.Texto());
        }
    } catch (const RuntimeError &) {
        // Only a key of over 128 characters overflows; the password then stays empty.
        senha.clear();
    }
    return ligacao.left(at) + QStringLiteral("PWD=") + senha;
}

QString MarkConnectionPassword(const QString &senha, int numero, const QString &enchimento, QString *erro)
{
    auto fail = [erro](const QString &why) {
        if (erro)
            *erro = why;
        return QString();
    };
    // An empty password, a number outside 0 to 99 or a filler that is not two non-space characters
    // fails before anything is enciphered.
    if (senha.isEmpty())
        return fail(QStringLiteral("the password is empty"));
    if (numero < 0 || numero > 99)
        return fail(QStringLiteral("the shift number must be 0 to 99"));
    if (enchimento.size() != 2 || enchimento.contains(u' '))
        return fail(QStringLiteral("the filler must be two characters other than spaces"));

    auto encode = QStringEncoder("windows-1252");
    const QByteArray plain = encode(senha);
    // The round trip also rejects characters that the encoder replaced instead of reporting.
    if (encode.hasError() || CriptarComum::FromAnsi(plain) != senha)
        return fail(QStringLiteral("the password holds characters that Windows-1252 cannot store"));
    const int shift = numero % MarkedPasswordShiftModulus;
    QByteArray body;
    body.reserve(plain.size());
    for (const char byte : plain) {
        // Each byte goes down by the shift and unshift adds it back: with a shift of 3, "D" (68)
        // is stored as "A" (65).
        const int code = static_cast<unsigned char>(byte) - shift;
        if (code < 0)
            return fail(QStringLiteral("the password holds a character below the shift"));
        body.append(static_cast<char>(code));
    }
    // The number is written in two digits, so 7 becomes "07", which unshift reads back as the
    // leading number.
    const QString inner =
        QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')) + CriptarComum::FromAnsi(body) + enchimento;

    Cls2001Criptar cipher;
    try {
        cipher.DoEncrypta(inner, ChaveSenhaLigacao());
    } catch (const RuntimeError &e) {
        return fail(e.Description());
    }
    if (!cipher.Valido())
        return fail(cipher.Erro());
    // The marker is what lets DescodificaSenhaLigacao recognise a marked value.
    return QLatin1StringView(MarcadorSenha) + cipher.Cripta();
}

QString MarkConnectionPassword(const QString &senha, QString *erro)
{
    // The shift may not take a code below 0: the smallest code bounds it.
    int smallest = 255;
    auto encode = QStringEncoder("windows-1252");
    const QByteArray bytes = encode(senha);
    for (const char byte : bytes)
        smallest = std::min(smallest, static_cast<int>(static_cast<unsigned char>(byte)));
    QRandomGenerator *random = QRandomGenerator::global();
    const int maxShift = std::min(MarkedPasswordShiftModulus - 1, smallest);
    // The first part is a random multiple of the modulus, from 1 to 9, and adds nothing to the
    // shift. numero % modulus is the second part, at most maxShift, so no byte goes below 0. An
    // empty password keeps smallest at 255 and then fails in the other overload.
    const int numero = random->bounded(1, 10) * MarkedPasswordShiftModulus + random->bounded(maxShift + 1);
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QString filler;
    // Two random letters make the filler, which meets the two-character, no-space check of the
    // other overload.
    filler += letters.at(random->bounded(int(letters.size())));
    filler += letters.at(random->bounded(int(letters.size())));
    return MarkConnectionPassword(senha, numero, filler, erro);
}

// --- Connection strings ------------------------------------------------------------------

bool DecompoeLigacao(const QString &ligacao, QString &dataSource, QString &servidor, QString &baseDados,
                     QString &utilizador, QString &senha)
{
    // An absent item gives the empty text. The function only ever returns true.
    servidor = itemValue(ligacao, QLatin1StringView("SERVER="));
    utilizador = itemValue(ligacao, QLatin1StringView("UID="));
    senha = itemValue(ligacao, QLatin1StringView("PWD="));
    baseDados = itemValue(ligacao, QLatin1StringView("DATABASE="));
    dataSource = itemValue(ligacao, QLatin1StringView("Data Source="));
    return true;
}

QString DefineBaseDados(const QString &ligacao, const QString &nomeBaseDados)
{
    if (CriptarComum::TrimSpaces(ligacao).isEmpty())
        return {};
    // A name is one value: a ";" or a brace would add or change other items.
    for (const QChar c : nomeBaseDados) {
        if (c == u';' || c == u'{' || c == u'}')
            return {};
    }
    const QLatin1StringView key("DATABASE=");
    const qsizetype at = ligacao.indexOf(key, 0, Qt::CaseInsensitive);
    // Without a DATABASE item, the trimmed text gets a ";" if it needs one and the item at the
    // end: "DSN=x" gives "DSN=x;DATABASE=name".
    if (at < 0) {
        QString text = CriptarComum::TrimSpaces(ligacao);
        if (!text.endsWith(u';'))
            text += u';';
        return text + key + nomeBaseDados;
    }
    // When the item exists, only its value up to the next ";" is replaced. The key is rewritten in
    // upper case and the rest keeps its spacing.
    const qsizetype semi = ligacao.indexOf(u';', at + key.size());
    return ligacao.left(at) + key + nomeBaseDados + (semi < 0 ? QString() : ligacao.mid(semi));
}

bool FicheiroBaseDados(const QString &ligacao, QString &ficheiro)
{
    ficheiro.clear();
    bool found = false;
    // A DBQ item wins even when its value is empty, since found tells presence apart from value.
    const QString dbq = itemValue(ligacao, QLatin1StringView("DBQ="), &found);
    if (found) {
        ficheiro = dbq;
        return true;
    }
    const QString dsn = itemValue(ligacao, QLatin1StringView("Data Source="), &found);
    if (!found)
        return false;
    try {
        // The data source's default database names the file of a desktop database.
        Connection db(QStringLiteral("DSN=") + dsn, TempoTestaLigacao);
        db.Open();
        const QString name = db.Scalar(QStringLiteral("SELECT DB_NAME()")).toString();
        db.Close();
        if (name.isEmpty())
            return false;
        ficheiro = name + QStringLiteral(".mdb");
        return true;
    } catch (const RuntimeError &) {
        ficheiro.clear();
        return false;
    }
}

bool TestaLigacao(const QString &ligacao, int segundos)
{
    try {
        // Success means only that Open worked within the given seconds. A failure is logged at
        // info level and gives false.
        Connection db(ligacao, segundos);
        db.Open();
        db.Close();
        return true;
    } catch (const RuntimeError &e) {
        qCInfo(lcLigacao).noquote() << "Connection test failed:" << e.Description();
        return false;
    }
}

// --- Probes ------------------------------------------------------------------------------

bool ExisteCampo(const QString &campo, const QString &tabela, Connection &db)
{
    // Empty names give false before any dialect lookup.
    if (campo.isEmpty() || tabela.isEmpty())
        return false;
    try {
        return cls2004MotorSQL::For(db).ColumnExists(db, tabela, campo);
    } catch (const RuntimeError &) {
        return false;
    }
}

bool ApagaTabela(const QString &tabela, Connection &db)
{
    return dropObject(db, QLatin1StringView("TABLE"), tabela);
}

bool ApagaVista(const QString &vista, Connection &db)
{
    return dropObject(db, QLatin1StringView("VIEW"), vista);
}

QDate DataServidor(Connection &db)
{
    // Unlike the other probes, a failing query is not caught here. No row gives TextoParaData of
    // the empty text.
    const Recordset rs =
        db.Query(QStringLiteral("SELECT ") + cls2004MotorSQL::For(db).ServerDateText() + QStringLiteral(" AS DataSys"));
    return TextoParaData(rs.IsEOF() ? QString() : rs.Text(QStringLiteral("DataSys")));
}
