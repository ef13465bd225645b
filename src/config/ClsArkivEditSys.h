#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class ClsArkivTabelas;
class Connection;

// Brings stored items of the document store (versions, attachments, documents, drawings,
// templates) to the local disk, unpacks the zipped ones, hands files to the desktop's program,
// and deletes the temporary files it wrote.
//
// Every operation that answers a Boolean answers true on success and false with the reason
// in Mensagem(); nothing throws. A success does not clear Mensagem().
//
// Temporary files (every name registered for deletion, and every file the class names
// itself) must lie directly in a folder inside the program folder; any other name is refused,
// so RemoveAllFiles can never delete outside it. Files are written whole (QSaveFile).
//
// The store's tables are reached through TArkiv's names; GetDocumento makes the store
// reachable on the caller's connection (ClsArkivTabelas::LigaArkiv) when it is not inside
// a transaction. User-interface thread only.
class ClsArkivEditSys
{
public:
    ClsArkivEditSys();

    // Kinds of stored item.
    static constexpr int TipoVersao = 0;
    static constexpr int TipoAnexo = 1;
    static constexpr int TipoDocumento = 2;
    static constexpr int TipoDesenho = 3;
    // any other value: a template

    // The store's table names (not owned; must outlive every call).
    void setTArkiv(const ClsArkivTabelas *tabelas) { m_tarkiv = tabelas; }
    // Folder of the temporary files; the program folder at creation.
    QString DirTmp() const { return m_dirTmp; }
    void setDirTmp(const QString &pasta) { m_dirTmp = pasta; }
    QString Mensagem() const { return m_mensagem; }
    void setMensagem(const QString &texto) { m_mensagem = texto; }

    // Reads the item's bytes, unpacked when zipped (the row's flag is 1, or, with IgnoraZip,
    // when LastStatusZip says so). No row: false, "Documento/Anexo não encontrado".
    bool GetDocumento(Connection &AdoCn, int Tipo, qint32 ID, QByteArray &TmpObj, bool IgnoraZip, bool LastStatusZip);
    // With bCriarFile writes the bytes to the file (with bDelete registered for deletion,
    // with bReadOnly left read-only, an earlier read-only file replaced); with GoViewPrint
    // opens or (bPrint) prints it with the desktop's program.
    bool EditarDocumento(bool bCriarFile, bool bReadOnly, const QString &NomeFicheiro, const QByteArray &TmpObj,
                         bool bPrint, bool bDelete, bool GoViewPrint);
    // Deletes every registered file, read-only ones included; failures are passed over. The
    // names stay registered.
    void RemoveAllFiles();
    // Registers a name for deletion once (names compared without regard to case). Always
    // false; a refused name puts the reason in Mensagem.
    bool AddToDelete(const QString &NomeFicheiro);
    bool ReadFicheiro(const QString &NomeFicheiro, QByteArray &ObjFile);
    // Writes the file, registered for deletion.
    bool WriteFicheiro(const QString &NomeFicheiro, const QByteArray &ObjFile, bool bReadOnly);
    // Writes the stored item, unpacked, to a file of the caller's choice (not registered).
    bool ExportDocumento(Connection &AdoCn, int Tipo, qint32 ID, const QString &NomeFicheiro);
    // Reads a file; with bZip answers a ZIP archive of it instead.
    bool ReadFicheiroZip(bool bZip, qint32 ID, int Tipo, const QString &NomeFicheiro, QByteArray &ObjFile);
    // With bZip replaces the bytes by a ZIP archive of them; without, false and unchanged.
    bool GeraFicheiroZip(bool bZip, qint32 ID, int Tipo, QByteArray &ObjFile);
    // Records the document's current content as its next version in the store's
    // ArkivVersao, numbered one above the document's largest; all in one transaction on
    // AdoCn, rolled back on any failure (packing included).
    bool Versionar(Connection &AdoCn, qint32 ID, bool bZipado, const QString &TipoFile, const QString &Notas);

    // The registered names, in the order first registered.
    QStringList FicheirosTemporarios() const { return m_ficheiros; }

    // The message of a shell result code of 32 or less.
    static QString MensagemShell(int codigo);
    // The prefix of the temporary names of a kind ("TMP_VER_", ...).
    static QString Prefixo(int Tipo);

private:
    bool EscreverDocumento(const QString &NomeFicheiro, const QByteArray &ObjFile);
    // Throws RuntimeError unless the name lies in a folder inside the program folder.
    void VerificaTemporario(const QString &nome) const;
    QString NomeTmp(const QString &base) const;

    const ClsArkivTabelas *m_tarkiv = nullptr;
    QString m_dirTmp;
    QString m_mensagem;
    QStringList m_ficheiros;
};
