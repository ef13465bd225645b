/*
 * Moves stored items of the document store between the database and temporary files in the program
 * folder. OrigemDe picks the table, blob column and zip flag column for each kind of item.
 * GetDocumento queries through the ClsArkivTabelas names and unpacks zipped bytes with ZipArchive,
 * while ReadFicheiroZip and GeraFicheiroZip pack in the other direction. Every temporary file
 * passes VerificaTemporario and is registered in m_ficheiros through WriteFicheiro, so that
 * RemoveAllFiles can delete it later. Each public method catches its own failures and answers
 * false with the text in m_mensagem, and setTArkiv must be called before GetDocumento,
 * ExportDocumento or Versionar.
 */
#include "ClsArkivEditSys.h"

#include "ClsArkivTabelas.h"

#include "base/LeadingNumber.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"
#include "platform/system/ShellOpen.h"
#include "platform/system/SystemErrorText.h"
#include "platform/system/WholeFile.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// Read bits for every class and no write bit: what gravar sets on a file that is asked to stay
// read-only.
constexpr QFileDevice::Permissions ReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
// Adds the owner's write bits back. RemoveAllFiles applies this before deleting, so a temporary
// file left read-only can still be removed.
constexpr QFileDevice::Permissions Normal = ReadOnly | QFileDevice::WriteOwner | QFileDevice::WriteUser;

// What each kind of stored item is read from.
struct Origem
{
    // A pointer to a ClsArkivTabelas getter, so the table name is built at call time and carries
    // the configured store prefix.
    QString (ClsArkivTabelas::*tabela)() const;
    // Aliases the blob and flag columns as Objecto and Zipado, so GetDocumento reads every kind by
    // the same two names.
    const char *select;
    // Ends just before the key value; GetDocumento appends a "?" placeholder and binds the ID.
    const char *where;
};

// Any value outside the four named kinds falls to the template table. Its select yields a constant
// 0 as Zipado, so a template is unpacked only when IgnoraZip is set together with LastStatusZip.
Origem OrigemDe(int tipo)
{
    switch (tipo) {
    case ClsArkivEditSys::TipoVersao:
        return {&ClsArkivTabelas::Versao, "SELECT ObjVersao AS Objecto, ZipObjVersao As Zipado ", " WHERE IdVersao = "};
    case ClsArkivEditSys::TipoAnexo:
        return {&ClsArkivTabelas::Anexo, "SELECT ObjAnexo AS Objecto, ZipObjAnexo As Zipado ", " WHERE IdAnexo = "};
    case ClsArkivEditSys::TipoDocumento:
        return {&ClsArkivTabelas::Arquivo, "SELECT ObjArkiv AS Objecto, ZipArkiv As Zipado ", " WHERE IdArkiv = "};
    case ClsArkivEditSys::TipoDesenho:
        return {&ClsArkivTabelas::Desenhos, "SELECT ObjGLin AS Objecto, ZipObjGLin As Zipado ", " WHERE IdGLin = "};
    default: return {&ClsArkivTabelas::Modelo, "SELECT ObjModelo AS Objecto, 0 As Zipado ", " WHERE IdModelo = "};
    }
}

// A RuntimeError carries its own description. Any other exception falls back to what(), decoded as
// local 8-bit text.
QString descricao(const std::exception &e)
{
    if (const auto *r = dynamic_cast<const RuntimeError *>(&e))
        return r->Description();
    return QString::fromLocal8Bit(e.what());
}

// Writes the whole file, clearing a read-only attribute left by an earlier write first.
void gravar(const QString &nome, const QByteArray &bytes, bool readOnly)
{
    // Only an existing file can carry a read-only attribute. The write bits are added to its
    // current permissions so that WriteWholeFile can replace it.
    if (QFile::exists(nome))
        QFile::setPermissions(nome, QFile::permissions(nome) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    QString motivo;
    if (!WriteWholeFile(nome, bytes, &motivo))
        throw RuntimeError(75, motivo);
    // The read-only mark is applied after the bytes are written. A failure to set it is reported
    // as a failed write, although the file is already on disk with its new content.
    if (readOnly && !QFile::setPermissions(nome, ReadOnly))
        throw RuntimeError(
            75, QStringLiteral("Não foi possível marcar o ficheiro só de leitura (") + nome + QStringLiteral(")"));
}

} // namespace

// The temporary folder starts as the program folder itself, which VerificaTemporario accepts.
ClsArkivEditSys::ClsArkivEditSys()
    : m_dirTmp(ProgramFolder::Path())
{
}

// Example: TipoAnexo with ID 42 gives the base TMP_ANX_42, hence the files TMP_ANX_42.zip and
// TMP_ANX_42.txt.
QString ClsArkivEditSys::Prefixo(int Tipo)
{
    switch (Tipo) {
    case TipoVersao: return QStringLiteral("TMP_VER_");
    case TipoAnexo: return QStringLiteral("TMP_ANX_");
    case TipoDocumento: return QStringLiteral("TMP_DOC_");
    case TipoDesenho: return QStringLiteral("TMP_PRD_");
    default: return QStringLiteral("TMP_MOD_");
    }
}

QString ClsArkivEditSys::NomeTmp(const QString &base) const
{
    // A relative base is joined to m_dirTmp. The result is still checked against the program
    // folder when it is written, so a DirTmp set outside that folder makes every temporary write
    // fail.
    return QDir(m_dirTmp).filePath(base);
}

void ClsArkivEditSys::VerificaTemporario(const QString &nome) const
{
    // The folder is compared by its real path, so neither ".." nor a link leads outside.
    const QFileInfo info(nome);
    // Canonical paths are empty when the folder does not exist, and an empty path refuses the
    // name.
    const QString programa = QFileInfo(ProgramFolder::Path()).canonicalFilePath();
    const QString pasta = QFileInfo(info.absolutePath()).canonicalFilePath();
    // The trailing slash in the prefix test stops a sibling folder from matching: with the program
    // in /app, both /app and /app/tmp pass, but /app2 does not.
    const bool dentro = !programa.isEmpty() && !pasta.isEmpty() && !info.fileName().isEmpty() &&
        (pasta == programa || pasta.startsWith(programa + QLatin1Char('/')));
    if (!dentro)
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("O ficheiro temporário tem de ficar na pasta do programa: ") + nome);
}

// A name already registered under a different case keeps its position and takes the new spelling.
// A new name goes to the end. Both paths, and a refused name, answer false.
bool ClsArkivEditSys::AddToDelete(const QString &NomeFicheiro)
{
    try {
        VerificaTemporario(NomeFicheiro);
        for (QString &registado : m_ficheiros) {
            if (registado.compare(NomeFicheiro, Qt::CaseInsensitive) == 0) {
                registado = NomeFicheiro;
                return false;
            }
        }
        m_ficheiros.append(NomeFicheiro);
    } catch (const std::exception &e) {
        // A refusal is not passed on to the caller. WriteFicheiro and EditarDocumento call
        // VerificaTemporario themselves first, so in their paths a refused name has already
        // thrown.
        m_mensagem = descricao(e);
    }
    return false;
}

void ClsArkivEditSys::RemoveAllFiles()
{
    // Failures of setPermissions and remove are ignored, and the list is left unchanged, so a
    // second call tries the same names again.
    for (const QString &nome : std::as_const(m_ficheiros)) {
        QFile::setPermissions(nome, Normal);
        QFile::remove(nome);
    }
}

bool ClsArkivEditSys::ReadFicheiro(const QString &NomeFicheiro, QByteArray &ObjFile)
{
    QFile f(NomeFicheiro);
    // errno is cleared before each step so that the value captured after a failure belongs to that
    // step; it is passed with the file to SystemErrorText to build the message.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        const int erro = errno;
        m_mensagem = QStringLiteral("FALHA AO LER FICHEIRO:") + SystemErrorText(erro, f);
        return false;
    }
    errno = 0;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        const int erro = errno;
        m_mensagem = QStringLiteral("FALHA AO LER FICHEIRO:") + SystemErrorText(erro, f);
        return false;
    }
    // ObjFile is assigned only on success; on failure the caller's bytes stay as they were.
    ObjFile = bytes;
    return true;
}

bool ClsArkivEditSys::WriteFicheiro(const QString &NomeFicheiro, const QByteArray &ObjFile, bool bReadOnly)
{
    try {
        // The name is checked before it is registered, so a refused name is neither written nor
        // listed. It is registered before the write, so the file is still deleted later even if
        // marking it read-only fails.
        VerificaTemporario(NomeFicheiro);
        AddToDelete(NomeFicheiro);
        gravar(NomeFicheiro, ObjFile, bReadOnly);
        return true;
    } catch (const std::exception &e) {
        m_mensagem = QStringLiteral("FALHA AO GRAVAR FICHEIRO:") + descricao(e);
        return false;
    }
}

// Writes to a path of the caller's choosing, with no program-folder check and no registration, so
// the file outlives RemoveAllFiles.
bool ClsArkivEditSys::EscreverDocumento(const QString &NomeFicheiro, const QByteArray &ObjFile)
{
    try {
        gravar(NomeFicheiro, ObjFile, false);
        return true;
    } catch (const std::exception &e) {
        m_mensagem = QStringLiteral("FALHA AO ESCREVER DOCUMENTO:") + descricao(e);
        return false;
    }
}

bool ClsArkivEditSys::GetDocumento(Connection &AdoCn, int Tipo, qint32 ID, QByteArray &TmpObj, bool IgnoraZip,
                                   bool LastStatusZip)
{
    try {
        if (!m_tarkiv)
            throw RuntimeError(91, QStringLiteral("Tabelas do arquivo não definidas."));
        const Origem o = OrigemDe(Tipo);
        const QString sql = QString::fromLatin1(o.select) + QStringLiteral(" FROM ") + (m_tarkiv->*o.tabela)() +
            QString::fromLatin1(o.where) + QStringLiteral("?");
        // Inside a transaction the store is taken as already reachable, because SQLite refuses
        // ATTACH there. Outside one, LigaArkiv attaches the store if it is not attached yet.
        if (!AdoCn.InTransaction())
            ClsArkivTabelas::LigaArkiv(AdoCn, m_tarkiv->BD());
        const Recordset rs = AdoCn.Query(sql, {ID});
        if (rs.IsEOF()) {
            m_mensagem = QStringLiteral("Documento/Anexo não encontrado");
            return false;
        }
        const QByteArray conteudo = rs.Value(QStringLiteral("Objecto")).toByteArray();
        // LeadingNumber reads the number at the start of the flag text, so only a flag of 1 counts
        // as zipped. With IgnoraZip the caller's LastStatusZip decides instead.
        const bool zipado = IgnoraZip ? LastStatusZip : LeadingNumber(rs.Text(QStringLiteral("Zipado"))) == 1;
        if (!zipado) {
            TmpObj = conteudo;
            return true;
        }

        // The packed bytes go to disk as base.zip, and the entry named base.txt is unpacked from
        // them. That entry name matches the name ReadFicheiroZip and GeraFicheiroZip pack under. A
        // failed temporary write returns false with WriteFicheiro's own message, without this
        // method's prefix.
        const QString base = Prefixo(Tipo) + QString::number(ID);
        if (!WriteFicheiro(NomeTmp(base + QStringLiteral(".zip")), conteudo, false))
            return false;
        QByteArray item;
        QString erro;
        if (!ZipArchive::Unpack(conteudo, base + QStringLiteral(".txt"), item, &erro))
            throw RuntimeError(75, erro);
        // The unpacked item stays on disk under its temporary name until RemoveAllFiles.
        if (!WriteFicheiro(NomeTmp(base + QStringLiteral(".txt")), item, false))
            return false;
        TmpObj = item;
        return true;
    } catch (const std::exception &e) {
        m_mensagem = QStringLiteral("FALHA A LER FICHEIRO:") + descricao(e);
        return false;
    }
}

// Called by EditarDocumento only for shell results of 32 or less. Any code not listed gets a
// generic message with its number, e.g. 7 gives "Erro nº 7: Falha ao carregar o ficheiro.".
QString ClsArkivEditSys::MensagemShell(int codigo)
{
    switch (codigo) {
    case 0: return QStringLiteral("Sistema está a ficar sem memória ou sem recursos");
    case 2: return QStringLiteral("O ficheiro indicado não foi encontrado.");
    case 3: return QStringLiteral("O caminho indicado não existe.");
    case 5: return QStringLiteral("O sistema operativo recusou o acesso ao ficheiro.");
    case 8: return QStringLiteral("Não existe memória suficiente para executar esta operação.");
    case 11: return QStringLiteral("Ficheiro inválido (*.exe não identificado).");
    case 26: return QStringLiteral("Erro de violação de partilha do ficheiro.");
    case 27: return QStringLiteral("O nome do ficheiro associado está incompleto ou é inválido.");
    case 28: return QStringLiteral("A Transação DDE não foi completada devido a excesso de tempo");
    case 29: return QStringLiteral("A transacção DDE falhou.");
    case 30:
        return QStringLiteral(
            "A Transacção DDE não foi completada porque outra transacção DDE estava a ser processada.");
    case 31: return QStringLiteral("Não existe nenhuma aplicação associada a este tipo de ficheiro.");
    case 32: return QStringLiteral("A DLL especificada ou necessária não foi encontrada.");
    default:
        return QStringLiteral("Erro nº ") + QString::number(codigo) + QStringLiteral(": Falha ao carregar o ficheiro.");
    }
}

bool ClsArkivEditSys::EditarDocumento(bool bCriarFile, bool bReadOnly, const QString &NomeFicheiro,
                                      const QByteArray &TmpObj, bool bPrint, bool bDelete, bool GoViewPrint)
{
    try {
        // Only with bDelete is the name checked and registered; without it the file may be written
        // anywhere and stays on disk.
        if (bCriarFile) {
            if (bDelete) {
                VerificaTemporario(NomeFicheiro);
                AddToDelete(NomeFicheiro);
            }
            gravar(NomeFicheiro, TmpObj, bReadOnly);
        }
        // Without GoViewPrint the call only writes the file; with bCriarFile also false it does
        // nothing and answers true.
        if (!GoViewPrint)
            return true;
        const int codigo = ShellOpen::Execute(bPrint ? ShellOpen::Verb::Print : ShellOpen::Verb::Open, NomeFicheiro);
        // The shell reports success as a value above 32. For example, 31 becomes the message that
        // no application is associated with the file type.
        if (codigo > 32)
            return true;
        m_mensagem = MensagemShell(codigo);
        return false;
    } catch (const std::exception &e) {
        m_mensagem = QStringLiteral("FALHA GRAVE A EDITAR FICHEIRO\r\n(") + descricao(e) + QStringLiteral(")");
        return false;
    }
}

// GetDocumento is called without IgnoraZip, so the row's own flag decides whether the item is
// unpacked before it is written.
bool ClsArkivEditSys::ExportDocumento(Connection &AdoCn, int Tipo, qint32 ID, const QString &NomeFicheiro)
{
    QByteArray bytes;
    if (!GetDocumento(AdoCn, Tipo, ID, bytes, false, false))
        return false;
    return EscreverDocumento(NomeFicheiro, bytes);
}

// The file is read first. Without bZip, or after a failed read, the answer is just that read. With
// bZip the bytes are written to base.txt and packed into base.zip, both registered for deletion,
// and ObjFile becomes the archive.
bool ClsArkivEditSys::ReadFicheiroZip(bool bZip, qint32 ID, int Tipo, const QString &NomeFicheiro, QByteArray &ObjFile)
{
    const bool lido = ReadFicheiro(NomeFicheiro, ObjFile);
    if (!lido || !bZip)
        return lido;
    try {
        // Drawings get TMP_PRD_ here; templates and any other kind use TMP_DOC_, not the TMP_MOD_
        // that Prefixo gives.
        const QString prefixo = Tipo == TipoVersao ? QStringLiteral("TMP_VER_")
            : Tipo == TipoAnexo                    ? QStringLiteral("TMP_ANX_")
            : Tipo == TipoDesenho                  ? QStringLiteral("TMP_PRD_")
                                                   : QStringLiteral("TMP_DOC_");
        const QString base = prefixo + QString::number(ID);
        if (!WriteFicheiro(NomeTmp(base + QStringLiteral(".txt")), ObjFile, false))
            return false;
        QByteArray arquivo;
        QString erro;
        if (!ZipArchive::Pack(base + QStringLiteral(".txt"), ObjFile, arquivo, &erro))
            throw RuntimeError(75, erro);
        if (!WriteFicheiro(NomeTmp(base + QStringLiteral(".zip")), arquivo, false))
            return false;
        ObjFile = arquivo;
        return true;
    } catch (const std::exception &e) {
        m_mensagem = QStringLiteral("FALHA AO LER FICHEIRO:") + descricao(e);
        return false;
    }
}

bool ClsArkivEditSys::GeraFicheiroZip(bool bZip, qint32 ID, int Tipo, QByteArray &ObjFile)
{
    // Without bZip the bytes stay unpacked, and the answer is false with Mensagem untouched.
    if (!bZip)
        return false;
    try {
        // Only versions and attachments get their own prefix here; every other kind, drawings
        // included, packs under TMP_DOC_.
        const QString prefixo = Tipo == TipoVersao ? QStringLiteral("TMP_VER_")
            : Tipo == TipoAnexo                    ? QStringLiteral("TMP_ANX_")
                                                   : QStringLiteral("TMP_DOC_");
        const QString base = prefixo + QString::number(ID);
        // A failed write is rethrown with WriteFicheiro's message so that the catch adds this
        // method's prefix to it.
        if (!WriteFicheiro(NomeTmp(base + QStringLiteral(".txt")), ObjFile, false))
            throw RuntimeError(75, m_mensagem);
        QByteArray arquivo;
        QString erro;
        if (!ZipArchive::Pack(base + QStringLiteral(".txt"), ObjFile, arquivo, &erro))
            throw RuntimeError(75, erro);
        // The archive is a temporary file like the others: registered, so it does not stay
        // behind in the program folder.
        if (!WriteFicheiro(NomeTmp(base + QStringLiteral(".zip")), arquivo, false))
            throw RuntimeError(75, m_mensagem);
        ObjFile = arquivo;
        return true;
    } catch (const std::exception &e) {
        m_mensagem = QStringLiteral("FALHA COMPRIMIR FICHEIRO:") + descricao(e);
        return false;
    }
}

bool ClsArkivEditSys::Versionar(Connection &AdoCn, qint32 ID, bool bZipado, const QString &TipoFile,
                                const QString &Notas)
{
    // The document is read before the transaction opens, because GetDocumento may need to attach
    // the store, and it does so only outside a transaction.
    QByteArray bytes;
    if (!GetDocumento(AdoCn, TipoDocumento, ID, bytes, false, false))
        return false;
    try {
        // m_tarkiv has been checked by GetDocumento at this point, since a null one makes that
        // call answer false.
        cls2004MotorSQL motor = cls2004MotorSQL::For(AdoCn);
        const QString tabela = m_tarkiv->Versao();

        // Leaving without Commit, by an early return or an exception, rolls back. Each early
        // return below depends on this.
        Transaction trans(AdoCn);
        // The new row is known by the key the database gave it, never by the table's
        // largest key, which another writer's version could be.
        const qint64 idVersao = AdoCn.InsertReturningId(
            QStringLiteral("INSERT INTO ") + tabela +
                QStringLiteral(" (IdArkiv, NumVersao, ObsVersao, TipoObjVersao, ZipObjVersao) VALUES (?, 0, ?, ?, ?)"),
            {ID, Notas, TipoFile, bZipado ? 1 : 0}, QStringLiteral("IdVersao"));
        // The server's date and time come back as SQL literal text and are spliced into the
        // statement rather than bound.
        const QString data = motor.ServerDateText();
        // The row was inserted with NumVersao 0, so MAX over the document's rows includes it
        // harmlessly: a document with versions 1 and 2 gets 3, and a first version gets 0 + 1 = 1.
        const int numerados = AdoCn.Execute(
            QStringLiteral("UPDATE ") + tabela +
                QStringLiteral(" SET NumVersao = (SELECT COALESCE(MAX(V.NumVersao), 0) + 1 FROM ") + tabela +
                QStringLiteral(" AS V WHERE V.IdArkiv = ?), DtVersao = ") + data + QStringLiteral(", Registo = ") +
                data + QStringLiteral(", ControloData = ") + data + QStringLiteral(", ControloHora = ") +
                motor.ServerTimeText() + QStringLiteral(", ControloUser = '' WHERE IdVersao = ?"),
            {ID, idVersao});
        if (numerados != 1) {
            m_mensagem = QStringLiteral("REGISTO DE VERSÃO NÃO ENCONTRADO");
            return false; // the guard rolls back
        }
        // A version whose packing failed would be stored flagged as zipped but unpacked:
        // nothing is recorded instead.
        if (bZipado && !GeraFicheiroZip(true, qint32(idVersao), TipoVersao, bytes))
            return false;
        // The blob is written last, as a bound parameter, after numbering and packing have
        // succeeded.
        AdoCn.Execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ObjVersao = ? WHERE IdVersao = ?"),
                      {bytes, idVersao});
        trans.Commit();
        return true;
    } catch (const std::exception &e) {
        // Any database or packing exception ends here, and leaving the try block has already
        // rolled the transaction back.
        m_mensagem = QStringLiteral("FALHA A PESQUISAR DOCUMENTO:") + descricao(e);
        return false;
    }
}
